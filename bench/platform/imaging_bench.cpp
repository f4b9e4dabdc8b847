// The imaging layer's hot paths on a 12-megapixel photo: decoding the file and drawing it into a
// model-sized pixel buffer.

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <opencv2/core.hpp>

#include "bench/common/phone_photo.h"
#include "platform/imaging/codec.h"
#include "platform/imaging/drawing.h"

namespace drawlume {
namespace {

QByteArray photoJpeg() {
  const cv::Mat pixels = bench::phonePhotoPixels();
  // QImage wraps these pixels without copying them, so `pixels` has to outlive the write below.
  // Passing the matrix's own step keeps the rows right even when they are padded.
  const QImage image(pixels.data, pixels.cols, pixels.rows, static_cast<qsizetype>(pixels.step),
                     QImage::Format_RGB32);
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(90);  // what phones typically write
  writer.write(image);
  return jpeg;
}

// The JPEG is made once before the loop, so only decodeImageData is timed; `bytes` merely points
// into `jpeg`, which must stay alive until the loop ends.
void Decode12MegapixelJpeg(benchmark::State& state) {
  const QByteArray jpeg = photoJpeg();
  const auto bytes = std::as_bytes(std::span(jpeg.constData(), std::size_t(jpeg.size())));
  for (auto _ : state) {
    auto decoded = decodeImageData(bytes);
    if (!decoded) state.SkipWithError(decoded.error().c_str());
    benchmark::DoNotOptimize(decoded);
  }
  state.counters["file_MB"] = static_cast<double>(jpeg.size()) / 1e6;
}
BENCHMARK(Decode12MegapixelJpeg)->Unit(benchmark::kMillisecond);

// Argument: the EXIF orientation; 6 is how most phones store a portrait photo.
void Draw12MegapixelsInto512PixelBuffer(benchmark::State& state) {
  const auto orientation = static_cast<Orientation>(state.range(0));
  const Image photo(std::make_shared<const Bitmap>(bench::phonePhotoPixels(), true), 1.0, orientation);
  const auto buffer = PixelBuffer::create(512, 512, PixelFormat::ARGB32);
  // Taken before baseAddress() is read and held until the function returns, so the lock spans
  // every draw.
  PixelBufferLock lock(*buffer);
  const auto context =
      BitmapContext::create(buffer->baseAddress(), 512, 512, 8, buffer->bytesPerRow(),
                            ColorSpace::DeviceRGB, BitmapLayout::NoneSkipFirst);
  for (auto _ : state) {
    benchmark::DoNotOptimize(context->drawImage(photo, context->bounds()));
    // Makes the compiler treat the drawn pixels as observed, so it cannot drop the writes.
    benchmark::ClobberMemory();
  }
}
// Both runs draw the same pixels: 1 is upright and 6 needs a quarter turn, so their difference
// shows what turning costs.
BENCHMARK(Draw12MegapixelsInto512PixelBuffer)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace drawlume

BENCHMARK_MAIN();
