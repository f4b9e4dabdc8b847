// Decodes the input bytes the way the app decodes a photo file, with the codec's own checks, and
// reads every pixel of the result so that what the decoder wrote is really looked at.
#include <cstddef>
#include <cstdint>
#include <span>

#include <QImageReader>
#include <opencv2/core.hpp>

#include "platform/imaging/codec.h"
#include "platform/imaging/codec_qt.h"

// A picture near the decode limit costs seconds and gigabytes under the sanitizers and runs the
// same code as a small one (a 10-byte GIF header can ask for 170 megapixels), so Qt's readers are
// held to a smaller allocation here; the limit itself is tested by the decoding tests.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  drawlume::prepareImageIo();
  QImageReader::setAllocationLimit(64);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto image =
      drawlume::decodeImageData(std::as_bytes(std::span<const std::uint8_t>(data, size)));
  if (!image) return 0;
  const cv::Mat pixels = (*image)->storedPixels();
  std::uint32_t checksum = 0;
  for (int row = 0; row < pixels.rows; ++row) {
    const auto* bytes = pixels.ptr<std::uint8_t>(row);
    for (std::size_t i = 0; i < pixels.cols * pixels.elemSize(); ++i) checksum = checksum * 31 + bytes[i];
  }
  // Keeps the loop: the optimiser may not drop reads whose result is observed.
  asm volatile("" : : "r"(checksum));
  return 0;
}
