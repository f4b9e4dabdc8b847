/*
 * Maps EXIF orientation tags to the flips, turns and transposes that bring stored pixels upright.
 * A tag is first validated into an `Orientation`, which then selects the operation.
 */
#include "platform/imaging/orientation.h"

namespace drawlume {

std::optional<Orientation> orientationFromExif(int tag) {
  // The cast below accepts any int, so this range check is what keeps 0 or 9 from becoming an
  // unnamed enumerator.
  if (tag < 1 || tag > 8) return std::nullopt;
  return static_cast<Orientation>(tag);
}

bool swapsAxes(Orientation orientation) {
  // Relies on the enum order: values 5 to 8 are the quarter turns.
  return static_cast<int>(orientation) >= static_cast<int>(Orientation::LeftMirrored);
}

cv::Mat applyOrientation(const cv::Mat& stored, Orientation orientation) {
  cv::Mat out;
  switch (orientation) {
    case Orientation::Up:
      // Shares its pixels with `stored`; the other cases fill a new matrix.
      return stored;
    case Orientation::UpMirrored:
      cv::flip(stored, out, 1);
      break;
    case Orientation::Down:
      cv::rotate(stored, out, cv::ROTATE_180);
      break;
    case Orientation::DownMirrored:
      cv::flip(stored, out, 0);
      break;
    case Orientation::LeftMirrored:  // transpose: mirror across the main diagonal
      cv::transpose(stored, out);
      break;
    case Orientation::Right:
      cv::rotate(stored, out, cv::ROTATE_90_CLOCKWISE);
      break;
    case Orientation::RightMirrored:  // transverse: mirror across the anti-diagonal
      // In a 2-row, 3-column picture the top-left pixel moves to row 1, column 2, then to row 2,
      // column 1.
      cv::rotate(stored, out, cv::ROTATE_180);
      cv::transpose(out, out);
      break;
    case Orientation::Left:
      cv::rotate(stored, out, cv::ROTATE_90_COUNTERCLOCKWISE);
      break;
  }
  return out;
}

}  // namespace drawlume
