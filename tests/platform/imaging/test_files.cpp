/*
 * Makes image files with an exactly known structure, either through Qt's encoder or byte by byte,
 * and moves bytes between memory and disk. The JPEG helpers splice or cut the marker segments of a
 * picture that is already encoded. The PNG helpers write the signature and then pass each chunk
 * through appendPngChunk, which supplies length and checksum. Encoding and file errors are
 * recorded as gtest failures without stopping the helper, which still returns what it has.
 */
#include "test_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <span>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>
#include <zlib.h>

namespace drawlume::test {

namespace {

// The cast keeps the low 8 bits of each value, so callers split wider numbers into bytes first.
void append(Bytes& out, std::initializer_list<unsigned> bytes) {
  for (unsigned b : bytes) out.push_back(static_cast<std::byte>(b));
}

void appendBigEndian32(Bytes& out, std::uint32_t value) {
  append(out, {value >> 24 & 0xFF, value >> 16 & 0xFF, value >> 8 & 0xFF, value & 0xFF});
}

// CRC-32 as PNG defines it, bit by bit.
std::uint32_t crc32(const std::byte* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= std::to_integer<std::uint32_t>(data[i]);
    // `0 - (crc & 1)` wraps to all ones when the lowest bit is set and is 0 otherwise, so the
    // constant is applied only for a 1 bit, without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

void appendPngChunk(Bytes& out, std::string_view type, const Bytes& data) {
  appendBigEndian32(out, static_cast<std::uint32_t>(data.size()));
  // The checksum covers the type and the data but not the length, so its start is noted after the
  // length has been written.
  const std::size_t typeStart = out.size();
  for (char c : type) out.push_back(static_cast<std::byte>(c));
  out.insert(out.end(), data.begin(), data.end());
  appendBigEndian32(out, crc32(out.data() + typeStart, out.size() - typeStart));
}

}  // namespace

QImage qImageOf(const cv::Mat& bgra) {
  // This constructor only refers to the matrix's memory; copy() gives the result its own pixels,
  // so it may outlive `bgra`. Passing the step keeps matrices with padded rows correct.
  return QImage(bgra.data, bgra.cols, bgra.rows, static_cast<qsizetype>(bgra.step),
                QImage::Format_ARGB32)
      .copy();
}

Bytes encodeWithQt(const QImage& image, const char* format, int quality) {
  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setQuality(quality);
  EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
  const auto* begin = reinterpret_cast<const std::byte*>(encoded.constData());
  return Bytes(begin, begin + encoded.size());
}

Bytes withJpegSegment(const Bytes& jpeg, unsigned marker, const Bytes& payload) {
  Bytes out(jpeg.begin(), jpeg.begin() + 2);  // SOI
  // The length field counts its own two bytes but not the marker: a payload of 32 bytes is written
  // as 34, or 0x00 0x22. With 16 bits to hold it, the payload can be at most 65533 bytes.
  const auto length = static_cast<unsigned>(payload.size() + 2);
  append(out, {0xFF, marker, length >> 8, length & 0xFF});
  out.insert(out.end(), payload.begin(), payload.end());
  out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
  return out;
}

// Steps from segment to segment by their length fields until it meets the scan header, marker
// 0xDA. A first segment at 2 with length 16 ends at 2 + 2 + 16 = 20, where the next one starts. If
// no scan header turns up, at() throws std::out_of_range once the walk passes the end, so the loop
// cannot run forever.
Bytes jpegHeaders(const Bytes& jpeg) {
  const auto byteAt = [&](std::size_t pos) { return std::to_integer<std::size_t>(jpeg.at(pos)); };
  std::size_t pos = 2;  // after SOI
  while (true) {
    const std::size_t segmentEnd = pos + 2 + (byteAt(pos + 2) << 8 | byteAt(pos + 3));
    if (byteAt(pos + 1) == 0xDA) return Bytes(jpeg.begin(), jpeg.begin() + segmentEnd);
    pos = segmentEnd;
  }
}

Bytes exifOrientation(int tag) {
  Bytes exif;
  append(exif, {'E', 'x', 'i', 'f', 0, 0});
  // Offsets in the TIFF part count from this 'M', not from the six identifier bytes before it.
  append(exif, {'M', 'M', 0, 42, 0, 0, 0, 8});   // big-endian TIFF header, first IFD at 8
  append(exif, {0, 1});                          // one entry
  append(exif, {0x01, 0x12, 0, 3, 0, 0, 0, 1});  // Orientation, SHORT, count 1
  // The value field is four bytes wide and a SHORT fills it from the left, so orientation 6 is
  // written 0 6 0 0.
  append(exif, {0, static_cast<unsigned>(tag), 0, 0});
  append(exif, {0, 0, 0, 0});  // no next IFD
  return exif;
}

Bytes pngDeclaring(std::uint32_t width, std::uint32_t height) {
  Bytes png;
  append(png, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
  Bytes header;
  appendBigEndian32(header, width);
  appendBigEndian32(header, height);
  append(header, {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, adaptive filter, not interlaced
  appendPngChunk(png, "IHDR", header);
  // Even an empty chunk takes 12 bytes: a zero length, the type and a checksum over the type
  // alone.
  appendPngChunk(png, "IDAT", {});
  appendPngChunk(png, "IEND", {});
  return png;
}

Bytes pngRamp(const std::vector<PngChunk>& chunks) {
  constexpr std::uint32_t kWidth = 256;
  Bytes png;
  append(png, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
  Bytes header;
  appendBigEndian32(header, kWidth);
  appendBigEndian32(header, 1);
  append(header, {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, adaptive filter, not interlaced
  appendPngChunk(png, "IHDR", header);
  for (const PngChunk& chunk : chunks) appendPngChunk(png, chunk.type, chunk.data);
  // Each PNG row starts with its filter byte, so the single row holds 1 + 256 × 3 = 769 bytes
  // before compression.
  Bytes row{std::byte{0}};  // filter: none
  for (unsigned value = 0; value < kWidth; ++value) append(row, {value, value, value});
  // compressBound gives the worst-case size. compress() takes the capacity in `compressedSize` and
  // replaces it with the size used, and the resize below then drops the unused tail.
  Bytes compressed(compressBound(static_cast<uLong>(row.size())));
  uLongf compressedSize = static_cast<uLongf>(compressed.size());
  EXPECT_EQ(compress(reinterpret_cast<Bytef*>(compressed.data()), &compressedSize,
                     reinterpret_cast<const Bytef*>(row.data()), static_cast<uLong>(row.size())),
            Z_OK);
  compressed.resize(compressedSize);
  appendPngChunk(png, "IDAT", compressed);
  appendPngChunk(png, "IEND", {});
  return png;
}

Bytes bigEndian32(std::uint32_t value) {
  Bytes bytes;
  appendBigEndian32(bytes, value);
  return bytes;
}

Bytes bytesOf(std::string_view text) {
  // The view's own length is used, so embedded zero bytes are kept and no terminator is added.
  const auto bytes = std::as_bytes(std::span(text));
  return Bytes(bytes.begin(), bytes.end());
}

Bytes fixture(std::string_view name) {
  return readFile(std::filesystem::path(DRAWLUME_IMAGE_FIXTURES) / name);
}

Bytes readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << file;
  Bytes bytes;
  // istreambuf_iterator hands over raw characters, whereas istream_iterator would skip whitespace
  // bytes. A file that cannot be opened gives an empty result besides the recorded failure.
  std::transform(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(),
                 std::back_inserter(bytes), [](char c) { return static_cast<std::byte>(c); });
  return bytes;
}

void writeFile(const std::filesystem::path& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  EXPECT_TRUE(out) << "cannot write " << file;
}

}  // namespace drawlume::test
