#pragma once

#include <expected>
#include <string>
#include <vector>

#include "platform/imaging/image.h"

namespace drawlume::cli {

// One cell of a contact sheet: its thumbnail, made by makeSheetCell, and the label under it.
struct SheetEntry {
  std::string label;
  ImagePtr thumbnail;
};

// `picture` upright and fitted into a `cell` × `cell` square, keeping its aspect ratio. A sheet
// keeps only these, so a run over many large pictures holds one of them at a time. The reason
// instead when the picture cannot be drawn (out of memory, say).
std::expected<ImagePtr, std::string> makeSheetCell(const Image& picture, int cell);

// A white sheet of the entries' thumbnails, `columns` to a row, each centred in its `cell` × `cell`
// square above its label. Every thumbnail must come from makeSheetCell with the same `cell`.
ImagePtr makeContactSheet(const std::vector<SheetEntry>& entries, int columns, int cell);

}  // namespace drawlume::cli
