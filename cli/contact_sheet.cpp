/*
 * Lays out a grid of labelled thumbnails as one white image. makeSheetCell first scales each
 * picture, up or down, to fit a square; makeContactSheet later pastes those results without
 * scaling them again, so both need the same cell size.
 */
#include "cli/contact_sheet.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "engine/buffer_conversions.h"

namespace drawlume::cli {

namespace {

constexpr int kMargin = 12;
constexpr int kLabelHeight = 26;
constexpr double kFontScale = 0.42;

}  // namespace

std::expected<ImagePtr, std::string> makeSheetCell(const Image& picture, int cell) {
  const Size size = picture.size();
  const double fit = std::min(cell / size.width, cell / size.height);
  // The clamp keeps a very thin picture at least one pixel thick: 4000×4 in a cell of 200 has a
  // fit of 0.05, so its height of 0.2 rounds to 0 and is raised to 1.
  const int w = std::clamp(static_cast<int>(std::lround(size.width * fit)), 1, cell);
  const int h = std::clamp(static_cast<int>(std::lround(size.height * fit)), 1, cell);
  return renderRedrawnImage(picture, Size{double(w), double(h)}, 1.0);
}

ImagePtr makeContactSheet(const std::vector<SheetEntry>& entries, int columns, int cell) {
  const int count = static_cast<int>(entries.size());
  // Rounds up, so 5 entries in 4 columns take 2 rows; no entries still give one blank row.
  // `columns` is a divisor and must be at least 1.
  const int rows = std::max(1, (count + columns - 1) / columns);
  const int cellHeight = cell + kLabelHeight;
  cv::Mat sheet(kMargin + rows * (cellHeight + kMargin), kMargin + columns * (cell + kMargin),
                CV_8UC4, cv::Scalar(255, 255, 255, 255));
  for (int i = 0; i < count; ++i) {
    const cv::Mat thumbnail = entries[i].thumbnail->storedPixels();
    assert(thumbnail.cols <= cell && thumbnail.rows <= cell);
    const int left = kMargin + (i % columns) * (cell + kMargin);
    const int top = kMargin + (i / columns) * (cellHeight + kMargin);
    thumbnail.copyTo(sheet(cv::Rect(left + (cell - thumbnail.cols) / 2,
                                    top + (cell - thumbnail.rows) / 2, thumbnail.cols,
                                    thumbnail.rows)));
    // Long model names get a smaller font rather than spilling into the next cell.
    int baseline = 0;
    const cv::Size text =
        cv::getTextSize(entries[i].label, cv::FONT_HERSHEY_SIMPLEX, kFontScale, 1, &baseline);
    const double fontScale = kFontScale * std::min(1.0, double(cell) / text.width);
    // putText takes the left end of the baseline, so the 8 pixels under it leave room for
    // descenders.
    cv::putText(sheet, entries[i].label, cv::Point(left, top + cell + kLabelHeight - 8),
                cv::FONT_HERSHEY_SIMPLEX, fontScale, cv::Scalar(40, 40, 40, 255), 1, cv::LINE_AA);
  }
  return std::make_shared<const Image>(std::make_shared<const Bitmap>(std::move(sheet), true));
}

}  // namespace drawlume::cli
