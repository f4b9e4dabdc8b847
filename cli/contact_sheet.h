#pragma once

#include <string>
#include <vector>

#include "platform/imaging/image.h"

namespace drawlume::cli {

struct SheetEntry {
  std::string label;
  ImagePtr image;
};

// A white sheet of labelled thumbnails in rows, each thumbnail keeping its picture's aspect ratio.
ImagePtr makeContactSheet(const std::vector<SheetEntry>& entries);

}  // namespace drawlume::cli
