#pragma once

namespace drawlume {

// Backs every large OpenCV matrix (a picture of a few megapixels and up) with transparent huge
// pages. Each look allocates and frees several full-size pictures, and faulting in a fresh
// 12-megapixel picture 4 KiB at a time costs more than the image processing itself; 2 MiB pages
// cut those faults 512-fold. Call once at start-up, before any thread starts.
void backLargePicturesWithHugePages();

}  // namespace drawlume
