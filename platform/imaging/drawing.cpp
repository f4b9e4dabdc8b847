/*
 * Stretches a picture into pixel memory the caller owns. A BitmapContext checks and remembers the
 * target's shape, and drawImage resamples the stored pixels, turns them upright, cuts out the
 * visible part and converts it to the context's layout. An upright, unclipped picture in a BGRA
 * context skips the intermediate buffers. Resampling relies on the destination having its final
 * size and type beforehand, since OpenCV then writes into that memory instead of allocating.
 */
#include "platform/imaging/drawing.h"

#include <algorithm>

#include <opencv2/imgproc.hpp>

namespace drawlume {

namespace {

// BGRA with straight alpha laid over white; alpha becomes 255.
cv::Mat overWhite(const cv::Mat& bgra) {
  cv::Mat out(bgra.size(), CV_8UC4);
  for (int y = 0; y < bgra.rows; ++y) {
    const cv::Vec4b* in = bgra.ptr<cv::Vec4b>(y);
    cv::Vec4b* o = out.ptr<cv::Vec4b>(y);
    for (int x = 0; x < bgra.cols; ++x) {
      const int a = in[x][3];
      for (int c = 0; c < 3; ++c) {
        // Adding 127 rounds to the nearest value: 10 at alpha 100 gives 40525 / 255 = 158.9,
        // stored as 159 where plain division would give 158.
        o[x][c] = static_cast<uchar>((in[x][c] * a + 255 * (255 - a) + 127) / 255);
      }
      o[x][3] = 255;
    }
  }
  return out;
}

void resampleOpaque(const cv::Mat& source, cv::Mat& destination) {
  const int width = destination.cols;
  const int height = destination.rows;
  if (width == source.cols && height == source.rows) {
    source.copyTo(destination);
    return;
  }
  // Axes that shrink are averaged first, so the bicubic pass only ever enlarges.
  const int shrunkW = std::min(width, source.cols);
  // Taking the smaller side on each axis splits a mixed resize in two: 4000 × 100 to 1000 × 400 is
  // averaged to 1000 × 100, then enlarged to 1000 × 400.
  const int shrunkH = std::min(height, source.rows);
  if (shrunkW == width && shrunkH == height) {
    cv::resize(source, destination, destination.size(), 0, 0, cv::INTER_AREA);
    return;
  }
  // Shares the source's pixels without copying. The resize below runs only when the size differs,
  // so it allocates a new buffer and leaves the source untouched.
  cv::Mat current = source;
  if (shrunkW != source.cols || shrunkH != source.rows) {
    cv::resize(source, current, cv::Size(shrunkW, shrunkH), 0, 0, cv::INTER_AREA);
  }
  cv::resize(current, destination, destination.size(), 0, 0, cv::INTER_CUBIC);
}

}  // namespace

void resampleBGRA(const cv::Mat& source, bool opaque, cv::Mat& destination) {
  // At equal size nothing is blended, so straight alpha is copied as it is; a trip through
  // premultiplied values would lose colour precision where alpha is low.
  if (opaque || destination.size() == source.size()) {
    resampleOpaque(source, destination);
    return;
  }
  cv::Mat premultiplied;
  // The RGBA codes also suit BGRA, because alpha is the fourth channel in both and the three
  // colours are treated alike.
  cv::cvtColor(source, premultiplied, cv::COLOR_RGBA2mRGBA);
  resampleOpaque(premultiplied, destination);
  cv::cvtColor(destination, destination, cv::COLOR_mRGBA2RGBA);
}

std::optional<BitmapContext> BitmapContext::create(void* data, int width, int height,
                                                   int bitsPerComponent, std::size_t bytesPerRow,
                                                   ColorSpace, BitmapLayout layout) {
  if (data == nullptr || width < 1 || height < 1 || bitsPerComponent != 8) return std::nullopt;
  if (bytesPerRow < static_cast<std::size_t>(width) * 4) return std::nullopt;
  if (layout != BitmapLayout::NoneSkipFirst && layout != BitmapLayout::StraightBGRA) {
    return std::nullopt;
  }
  return BitmapContext(static_cast<std::uint8_t*>(data), width, height, bytesPerRow, layout);
}

BitmapContext::BitmapContext(std::uint8_t* data, int width, int height, std::size_t bytesPerRow,
                             BitmapLayout layout)
    : data_(data), width_(width), height_(height), bytesPerRow_(bytesPerRow), layout_(layout) {}

bool BitmapContext::drawImage(const Image& image, PixelRect rect) const {
  const cv::Mat stored = image.storedPixels();
  if (stored.empty()) return false;
  const cv::Rect target(rect.x, rect.y, rect.width, rect.height);
  const cv::Rect clipped = target & cv::Rect(0, 0, width_, height_);
  // A rectangle wholly outside the context leaves nothing to draw, which counts as success.
  if (clipped.empty()) return true;

  // Resample in stored orientation, then turn the (usually much smaller) result upright.
  const bool swap = swapsAxes(image.orientation());
  // A view of the caller's memory, not a copy, so whatever is written to it lands in the bitmap.
  cv::Mat destination = cv::Mat(height_, width_, CV_8UC4, data_, bytesPerRow_)(clipped);
  // The common case, an upright picture filling a bitmap, is resampled straight into its memory.
  if (layout_ == BitmapLayout::StraightBGRA && image.orientation() == Orientation::Up &&
      clipped == target) {
    resampleBGRA(stored, image.isOpaque(), destination);
    return true;
  }
  // Sized for the whole rectangle, not the clipped part, to keep the scale right. For a quarter
  // turn into 300 × 200 it is 200 wide and 300 high, and becomes 300 × 200 once upright.
  cv::Mat resampled(swap ? rect.width : rect.height, swap ? rect.height : rect.width, CV_8UC4);
  resampleBGRA(stored, image.isOpaque(), resampled);
  const cv::Mat upright = applyOrientation(resampled, image.orientation());
  const cv::Mat source =
      upright(cv::Rect(clipped.x - target.x, clipped.y - target.y, clipped.width, clipped.height));

  if (layout_ == BitmapLayout::StraightBGRA) {
    source.copyTo(destination);
    return true;
  }
  const cv::Mat paper = image.isOpaque() ? source : overWhite(source);
  // Pairs of source and destination channel: B to 3, G to 2, R to 1, A to 0. Bytes 10 20 30 255
  // become 255 30 20 10.
  const int fromTo[] = {0, 3, 1, 2, 2, 1, 3, 0};
  cv::mixChannels(&paper, 1, &destination, 1, fromTo, 4);
  return true;
}

}  // namespace drawlume
