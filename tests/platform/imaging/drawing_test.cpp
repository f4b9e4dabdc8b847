/*
 * Draws small test pictures through a BitmapContext into pixel buffers and checks which bytes
 * changed and to what colour. A buffer starts out filled with one known byte, a short-lived
 * context is laid over its memory for the drawing, and the result is read back as a BGRA matrix
 * or, for untouched areas, as raw bytes. Parameterised suites vary target size, orientation and
 * alpha; single tests cover resampling, clipping, the moment a wrapped buffer is read, and targets
 * the context must refuse.
 */
#include "platform/imaging/drawing.h"

#include <cstring>

#include <gtest/gtest.h>

#include "test_images.h"
#include "test_names.h"

namespace drawlume {
namespace {

using test::Corners;
using test::kMarkedCorners;
using test::PrintTo;

// 0xA5 is 165, so stray writes of black (0) or white (255) both show up against it.
constexpr std::uint8_t kSentinel = 0xA5;

// An XRGB pixel buffer with every byte, the row padding included, set to the sentinel.
std::shared_ptr<PixelBuffer> sentinelBuffer(int width, int height) {
  auto buffer = PixelBuffer::create(width, height, PixelFormat::ARGB32);
  // Declared after the buffer, so the lock is released first; the pixel buffer itself lives on
  // through the returned pointer.
  PixelBufferLock lock(*buffer);
  std::memset(buffer->baseAddress(), kSentinel,
              buffer->bytesPerRow() * static_cast<std::size_t>(height));
  return buffer;
}

// Gives false both when the context cannot be made and when drawing fails, so one ASSERT_TRUE
// covers both. The context works on the raw base address, so the lock is taken before it and
// outlives it.
bool draw(PixelBuffer& buffer, const Image& image, PixelRect rect) {
  PixelBufferLock lock(buffer);
  const auto context = BitmapContext::create(buffer.baseAddress(), buffer.width(), buffer.height(),
                                             8, buffer.bytesPerRow(), ColorSpace::DeviceRGB,
                                             BitmapLayout::NoneSkipFirst);
  return context && context->drawImage(image, rect);
}

// The rectangle is the whole buffer, so the picture is scaled to the buffer's size without keeping
// its proportions: an 8 × 8 picture in a 3 × 5 buffer is drawn into {0, 0, 3, 5}.
bool drawFilling(PixelBuffer& buffer, const Image& image) {
  return draw(buffer, image, {0, 0, buffer.width(), buffer.height()});
}

::testing::AssertionResult paddingUntouched(PixelBuffer& buffer) {
  PixelBufferLock lock(buffer);
  for (int y = 0; y < buffer.height(); ++y) {
    const std::uint8_t* row = buffer.baseAddress() + buffer.bytesPerRow() * std::size_t(y);
    // Padding starts after width × 4 bytes, at byte 12 for a width of 3. Where a row has no
    // padding the loop runs zero times and the row passes.
    for (std::size_t i = std::size_t(buffer.width()) * 4; i < buffer.bytesPerRow(); ++i) {
      if (row[i] != kSentinel) {
        return ::testing::AssertionFailure() << "row " << y << " padding byte " << i << " written";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

struct TargetSize {
  const char* name;
  int width;
  int height;
};

class DrawingIntoPixelBuffer : public ::testing::TestWithParam<TargetSize> {};

// The corners stay pure even when shrunk: at 3 pixels wide, a target pixel covers 8 / 3, about
// 2.7, source columns, fewer than the 4 of a quadrant. The tolerance of 2 is for rounding in the
// resampling.
TEST_P(DrawingIntoPixelBuffer, LandsTheCornersInPlaceTopRowFirstAndLeavesThePadding) {
  const auto [name, width, height] = GetParam();
  const auto buffer = sentinelBuffer(width, height);
  ASSERT_TRUE(drawFilling(*buffer, *test::imageOf(test::quadrants(8, 8))));
  EXPECT_TRUE(
      test::cornersNear(test::cornersOf(test::bgraOfXrgbBuffer(*buffer)), kMarkedCorners, 2));
  EXPECT_TRUE(paddingUntouched(*buffer));
}

// Widths 3, 5 and 127 need 12, 20 and 508 bytes a row, none a multiple of 8, so rows aligned to 8
// bytes or more have padding to check.
INSTANTIATE_TEST_SUITE_P(
    Sizes, DrawingIntoPixelBuffer,
    ::testing::Values(TargetSize{"halved", 4, 4}, TargetSize{"shrunk to odd sizes", 3, 5},
                      TargetSize{"same size", 8, 8}, TargetSize{"enlarged", 32, 32},
                      TargetSize{"widened, flattened", 127, 5},
                      TargetSize{"narrowed, heightened", 5, 40},
                      TargetSize{"model input", 512, 512}),
    [](const auto& tested) {
      // Named by size, such as 3x5, because GoogleTest allows no spaces or commas in a test name.
      // Names must also be unique, so no two cases may share a size.
      return std::to_string(tested.param.width) + "x" + std::to_string(tested.param.height);
    });

// How a 4 × 3 picture with corners red, green, blue and white (top left, top right, bottom left,
// bottom right as stored) must look upright, read off the EXIF definition of each tag.
struct OrientationCase {
  Orientation orientation;
  Corners upright;
};

class DrawingOrientation : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(DrawingOrientation, DrawsTheStoredPixelsUpright) {
  const auto [orientation, upright] = GetParam();
  // The image's size is the upright one, so tags that swap the axes give a 3 × 4 buffer for the 4
  // × 3 stored pixels. Drawing is then pixel for pixel, which is why the colours are compared with
  // no tolerance.
  const auto image = test::imageOf(test::cornerMarked(4, 3), orientation);
  const int width = static_cast<int>(image->size().width);
  const int height = static_cast<int>(image->size().height);
  EXPECT_EQ(swapsAxes(orientation) ? cv::Size(3, 4) : cv::Size(4, 3), cv::Size(width, height));

  const auto buffer = sentinelBuffer(width, height);
  ASSERT_TRUE(drawFilling(*buffer, *image));
  EXPECT_TRUE(test::cornersNear(test::cornersOf(test::bgraOfXrgbBuffer(*buffer)), upright, 0));
}

using test::kBlue, test::kGreen, test::kRed, test::kWhite;

// Orientation::Right, for example, turns the stored pixels a quarter clockwise: the bottom left
// blue moves to the top left, the top left red to the top right, the bottom right white to the
// bottom left and the top right green to the bottom right.
INSTANTIATE_TEST_SUITE_P(
    ExifTags, DrawingOrientation,
    ::testing::Values(OrientationCase{Orientation::Up, {kRed, kGreen, kBlue, kWhite}},
                      OrientationCase{Orientation::UpMirrored, {kGreen, kRed, kWhite, kBlue}},
                      OrientationCase{Orientation::Down, {kWhite, kBlue, kGreen, kRed}},
                      OrientationCase{Orientation::DownMirrored, {kBlue, kWhite, kRed, kGreen}},
                      OrientationCase{Orientation::LeftMirrored, {kRed, kBlue, kGreen, kWhite}},
                      OrientationCase{Orientation::Right, {kBlue, kRed, kWhite, kGreen}},
                      OrientationCase{Orientation::RightMirrored, {kWhite, kGreen, kBlue, kRed}},
                      OrientationCase{Orientation::Left, {kGreen, kWhite, kRed, kBlue}}),
    [](const auto& tested) {
      return "Exif" + std::to_string(static_cast<int>(tested.param.orientation));
    });

TEST(DrawingResampling, EnlargingInterpolatesRatherThanRepeatingPixels) {
  const cv::Mat checker = test::quadrants(2, 2, {test::kBlack, kWhite, kWhite, test::kBlack});
  const auto buffer = sentinelBuffer(8, 8);
  ASSERT_TRUE(drawFilling(*buffer, *test::imageOf(checker)));
  const cv::Mat drawn = test::bgraOfXrgbBuffer(*buffer);
  int intermediate = 0;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const int green = drawn.at<cv::Vec4b>(y, x)[1];
      // With bilinear sampling, column 3 of row 0 lies at (3 + 0.5) / 4 - 0.5 = 0.375 between the
      // two source pixels, so its green is about 96. The limits leave out values that are merely
      // rounded black or white.
      if (green > 32 && green < 223) ++intermediate;
    }
  }
  EXPECT_GT(intermediate, 8) << "a nearest-neighbour enlargement has only black and white";
}

// Halving 16 columns to 8 puts one black and one white column under each target pixel, a mean of
// 127.5. Picking a single column instead would give pure black or white.
TEST(DrawingResampling, ShrinkingAveragesOnePixelStripesToGrey) {
  cv::Mat stripes(4, 16, CV_8UC4);
  for (int x = 0; x < 16; ++x) stripes.col(x).setTo(x % 2 ? kWhite : test::kBlack);
  const auto buffer = sentinelBuffer(8, 4);
  ASSERT_TRUE(drawFilling(*buffer, *test::imageOf(stripes)));
  const cv::Mat drawn = test::bgraOfXrgbBuffer(*buffer);
  for (int y = 0; y < drawn.rows; ++y) {
    for (int x = 0; x < drawn.cols; ++x) {
      EXPECT_TRUE(test::colourNear(drawn.at<cv::Vec4b>(y, x), test::kGrey, 2)) << x << "," << y;
    }
  }
}

// Pixel buffers have no alpha: what shows through a transparent picture is white paper, whether
// the picture is drawn at its size or resampled.
struct PaperCase {
  const char* name;
  cv::Vec4b colour;
  cv::Vec4b onPaper;
};

class DrawingOverPaper : public ::testing::TestWithParam<PaperCase> {};

TEST_P(DrawingOverPaper, LaysTransparencyOverWhite) {
  const auto [name, colour, onPaper] = GetParam();
  const auto image = test::imageOf(cv::Mat(4, 4, CV_8UC4, colour));
  // Even an alpha of 254 must count as not opaque, or the paper would be left out.
  ASSERT_FALSE(image->isOpaque());
  // Same size, enlarged and shrunk. The picture is a single colour, so resampling must not change
  // it and the centre pixel can stand for the whole.
  for (const int side : {4, 16, 2}) {
    const auto buffer = sentinelBuffer(side, side);
    ASSERT_TRUE(drawFilling(*buffer, *image));
    EXPECT_TRUE(test::colourNear(test::bgraOfXrgbBuffer(*buffer).at<cv::Vec4b>(side / 2, side / 2),
                                 onPaper, 1))
        << name << " drawn at " << side;
  }
}

// Each channel is colour × alpha / 255 plus 255 - alpha of white. Half red has alpha 128, so blue
// and green become 0 + 127 and red 128 + 127 = 255. The clear green case shows that a colour
// hidden under zero alpha must not tint the paper.
INSTANTIATE_TEST_SUITE_P(
    Alphas, DrawingOverPaper,
    ::testing::Values(PaperCase{"clear black", {0, 0, 0, 0}, kWhite},
                      PaperCase{"clear green", {0, 255, 0, 0}, kWhite},
                      PaperCase{"half red", {0, 0, 255, 128}, {127, 127, 255, 255}},
                      PaperCase{"nearly opaque blue", {255, 0, 0, 254}, {255, 1, 1, 255}}),
    test::byName);

TEST(Drawing, ClipsToTheContextAndLeavesTheRestAlone) {
  const auto buffer = sentinelBuffer(8, 8);
  // Half the picture hangs off the left edge: the right half lands in columns 0 to 3.
  ASSERT_TRUE(draw(*buffer, *test::imageOf(test::quadrants(8, 8)), {-4, 0, 8, 8}));
  const cv::Mat drawn = test::bgraOfXrgbBuffer(*buffer);
  // Target column 0 shows picture column 4, the first of the right half, and column 3 shows column
  // 7. The rectangle has the picture's own size, so the colours must match exactly.
  EXPECT_TRUE(test::colourNear(drawn.at<cv::Vec4b>(0, 0), kGreen, 0));
  EXPECT_TRUE(test::colourNear(drawn.at<cv::Vec4b>(7, 3), kWhite, 0));
  PixelBufferLock lock(*buffer);
  for (int y = 0; y < 8; ++y) {
    const std::uint8_t* row = buffer->baseAddress() + buffer->bytesPerRow() * std::size_t(y);
    // Columns 4 to 7 at 4 bytes each are bytes 16 to 31, which the picture does not reach.
    for (int i = 16; i < 32; ++i) ASSERT_EQ(row[i], kSentinel) << "row " << y << " byte " << i;
  }
}

TEST(Drawing, ReadsAWrappedPixelBufferWhenDrawnNotWhenWrapped) {
  const auto source = PixelBuffer::create(4, 4, PixelFormat::ARGB32);
  const auto fill = [&](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    PixelBufferLock lock(*source);
    // The bytes of a pixel lie in the order alpha, red, green, blue. The first is set to 0 and
    // full blue is still expected below, so it must not act as transparency.
    cv::Mat(4, 4, CV_8UC4, source->baseAddress(), source->bytesPerRow())
        .setTo(cv::Scalar(0, r, g, b));
  };
  fill(255, 0, 0);
  const Image wrapped(source);
  // Filled again after wrapping: had the image copied the pixels when it was made, the target
  // would come out red.
  fill(0, 0, 255);

  const auto target = sentinelBuffer(4, 4);
  ASSERT_TRUE(drawFilling(*target, wrapped));
  EXPECT_TRUE(test::colourNear(test::bgraOfXrgbBuffer(*target).at<cv::Vec4b>(2, 2), kBlue, 0));
}

TEST(BitmapContext, RefusesTargetsItCannotWrite) {
  std::uint8_t memory[64 * 4] = {};
  struct Case {
    const char* why;
    void* data;
    int width;
    int height;
    int bits;
    std::size_t bytesPerRow;
    BitmapLayout layout;
  };
  // Each case breaks one rule and keeps the others, so a refusal points to that rule. Seventeen
  // pixels need 17 × 4 = 68 bytes, more than the 64 in a row.
  const Case cases[] = {
      {"no memory", nullptr, 4, 4, 8, 64, BitmapLayout::NoneSkipFirst},
      {"zero width", memory, 0, 4, 8, 64, BitmapLayout::NoneSkipFirst},
      {"zero height", memory, 4, 0, 8, 64, BitmapLayout::NoneSkipFirst},
      {"16 bits per component", memory, 4, 4, 16, 64, BitmapLayout::NoneSkipFirst},
      {"rows shorter than width × 4", memory, 17, 4, 8, 64, BitmapLayout::NoneSkipFirst},
      {"unknown layout", memory, 4, 4, 8, 64, static_cast<BitmapLayout>(1)},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(BitmapContext::create(c.data, c.width, c.height, c.bits, c.bytesPerRow,
                                       ColorSpace::DeviceRGB, c.layout))
        << c.why;
  }
  // The largest width that fits, 16 × 4 = 64 bytes, is accepted, and four such rows fill the 256
  // bytes of memory exactly.
  EXPECT_TRUE(BitmapContext::create(memory, 16, 4, 8, 64, ColorSpace::DeviceRGB,
                                    BitmapLayout::StraightBGRA));
}

}  // namespace
}  // namespace drawlume
