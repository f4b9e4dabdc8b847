#pragma once

#include <string>
#include <vector>

#include "platform/imaging/image.h"

namespace drawlume::cli {

struct SheetEntry {
  std::string label;
  ImagePtr image;
};

// A white sheet of labelled thumbnails, `columns` to a row, each fitted into a `cell` × `cell`
// square keeping its picture's aspect ratio.
ImagePtr makeContactSheet(const std::vector<SheetEntry>& entries, int columns, int cell);

}  // namespace drawlume::cli
