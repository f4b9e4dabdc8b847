/*
 * Turns a list of colour stages into lookup tables, then runs rows of pixels through them. The
 * builder folds the stages ahead of the mix into one light curve per channel, gathers the curves
 * behind it, and picks the form that decides which tables are filled. The row loop branches on
 * that form once; after that a pixel costs only table reads and integer arithmetic. Tables are
 * laid out in stored byte order, blue first, while the curves are held red first.
 */
#include "platform/effects/compiled_chain.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#include "platform/effects/compiled_chain_tables.h"

namespace drawlume {

using namespace chain_tables;

std::optional<CompiledChain> CompiledChain::compile(const std::vector<ColorStage>& stages) {
  // Light per input byte, after every channel-by-channel stage before the mix.
  Planes before{};
  for (int v = 0; v < 256; ++v) before[0][v] = decodeSrgb(v / 255.0);
  before[1] = before[0];
  before[2] = before[0];
  bool plainDecode = true;
  std::optional<Input> mixing;
  const StageShape* mixShape = nullptr;
  std::array<std::array<double, 3>, 3> mix{};
  AfterCurves after;
  bool opaque = false;
  for (const ColorStage& stage : stages) {
    if (!stage.shape) return std::nullopt;
    const StageShape& shape = *stage.shape;
    // Gathered ahead of the curve test, so a stage that has no curve can still force full alpha.
    opaque = opaque || stage.makesOpaque;
    if (shape.input == Input::PerChannel) {
      if (!shape.curve) continue;
      if (mixing) {
        // Once channels are mixed, light no longer depends on a single input byte, so later curves
        // wait and are applied to the result of the mix.
        after.shapes.push_back(&shape);
        continue;
      }
      for (int c = 0; c < 3; ++c) {
        // Nothing is clamped between stages here, so one curve can lift light above 1 and a later
        // one can bring it back.
        for (double& light : before[c]) light = shape.curve(c, light);
      }
      plainDecode = false;
      continue;
    }
    if (mixing) return std::nullopt;
    // The smallest or largest channel is taken on the stored bytes, which decoding keeps in order.
    if ((shape.input == Input::Minimum || shape.input == Input::Maximum) && !plainDecode) {
      // A curve may differ between channels or fall as light rises, and then the smallest byte
      // need not be the smallest light.
      return std::nullopt;
    }
    mixing = shape.input;
    mixShape = &shape;
    mix = shape.mix;
    if (shape.curve) after.shapes.push_back(&shape);
  }

  CompiledChain chain;
  if (opaque) {
    // With these masks the row loop computes (p & 0) | 0xFF000000, which is alpha 255, without a
    // branch.
    chain.alphaKeep_ = 0;
    chain.alphaSet_ = 0xFF000000u;
  }
  if (!mixing) {
    chain.form_ = Form::PerChannel;
    chain.byteTables_.resize(3 * 256);
    for (int v = 0; v < 256; ++v) {
      // Byte 0 of a pixel is blue, so the first 256 entries come from `before[2]`. The shifts let
      // runRow join the three results with OR.
      chain.byteTables_[v] = encodeExact(before[2][v]);
      chain.byteTables_[256 + v] = encodeExact(before[1][v]) << 8;
      chain.byteTables_[512 + v] = encodeExact(before[0][v]) << 16;
    }
    return chain;
  }
  if (*mixing == Input::Cube) {
    std::optional<CubeTables> tables = cubeTables(*mixShape, before, after);
    if (!tables) return std::nullopt;
    chain.form_ = after.shapes.empty() ? Form::CubeDirect : Form::Cube;
    chain.cubeTable_ = std::move(tables->blended);
    chain.cubeBlue_ = std::move(tables->blueSteps);
    chain.cubeSize_ = tables->size;
    for (int c = 0; c < 3; ++c) chain.outputTables_[c] = std::move(tables->output[c]);
    return chain;
  }
  if (*mixing != Input::Mix) {
    chain.form_ = *mixing == Input::Minimum ? Form::Minimum : Form::Maximum;
    chain.byteTables_.resize(256);
    for (int v = 0; v < 256; ++v) {
      // One index yields the whole pixel, yet each channel passes through its own later curves, so
      // the grey can come out tinted. Under Minimum, bytes 10, 20 and 30 read entry 10.
      chain.byteTables_[v] = encodeExact(after(2, before[2][v])) |
                             encodeExact(after(1, before[1][v])) << 8 |
                             encodeExact(after(0, before[0][v])) << 16;
    }
    return chain;
  }
  std::optional<MixTables> tables = mixTables(mix, before, after);
  if (!tables) return std::nullopt;
  if (tables->grey) {
    // A filled output table has at least one entry, so an empty second one means that all channels
    // share the first.
    chain.form_ = tables->output[1].empty() ? Form::Grey : Form::GreyMix;
    chain.greyTables_ = std::move(tables->greySums);
  } else {
    chain.form_ = Form::Mix;
    chain.mixTables_ = std::move(tables->packedSums);
  }
  for (int c = 0; c < 3; ++c) chain.outputTables_[c] = std::move(tables->output[c]);
  return chain;
}

void CompiledChain::runRow(const std::uint8_t* in, std::uint8_t* out, int count) const {
  static_assert(std::endian::native == std::endian::little);
  // Whole pixels as 32-bit words: bytes blue, green, red, alpha.
  const auto load = [in](int i) {
    std::uint32_t pixel;
    std::memcpy(&pixel, in + 4 * i, sizeof pixel);
    return pixel;
  };
  const auto store = [out](int i, std::uint32_t pixel) {
    std::memcpy(out + 4 * i, &pixel, sizeof pixel);
  };
  const std::uint32_t keep = alphaKeep_;
  const std::uint32_t set = alphaSet_;
  switch (form_) {
    case Form::PerChannel: {
      const std::uint32_t* __restrict t = byteTables_.data();
      for (int i = 0; i < count; ++i) {
        const std::uint32_t p = load(i);
        store(i, t[p & 255] | t[256 + ((p >> 8) & 255)] | t[512 + ((p >> 16) & 255)] |
                     (p & keep) | set);
      }
      return;
    }
    case Form::Minimum: {
      const std::uint32_t* __restrict t = byteTables_.data();
      for (int i = 0; i < count; ++i) {
        const std::uint32_t p = load(i);
        const std::uint32_t m = std::min({p & 255, (p >> 8) & 255, (p >> 16) & 255});
        store(i, t[m] | (p & keep) | set);
      }
      return;
    }
    case Form::Maximum: {
      const std::uint32_t* __restrict t = byteTables_.data();
      for (int i = 0; i < count; ++i) {
        const std::uint32_t p = load(i);
        const std::uint32_t m = std::max({p & 255, (p >> 8) & 255, (p >> 16) & 255});
        store(i, t[m] | (p & keep) | set);
      }
      return;
    }
    case Form::Grey: {
      const std::uint32_t* __restrict t = greyTables_.data();
      const std::uint8_t* __restrict grey = outputTables_[0].data();
      for (int i = 0; i < count; ++i) {
        const std::uint32_t p = load(i);
        // Entries have their minimum subtracted, and the table builder rejects a range of 2^21 or
        // more, so the sum cannot overflow and its quarter stays within the output table.
        const std::uint32_t sum = t[p & 255] + t[256 + ((p >> 8) & 255)] + t[512 + ((p >> 16) & 255)];
        // Multiplying by 0x010101 repeats the byte in all three colour places: 0x80 becomes
        // 0x808080.
        store(i, grey[sum >> kIndexShift] * 0x010101u | (p & keep) | set);
      }
      return;
    }
    case Form::GreyMix: {
      const std::uint32_t* __restrict t = greyTables_.data();
      const std::uint8_t* __restrict red = outputTables_[0].data();
      const std::uint8_t* __restrict green = outputTables_[1].data();
      const std::uint8_t* __restrict blue = outputTables_[2].data();
      for (int i = 0; i < count; ++i) {
        const std::uint32_t p = load(i);
        const std::uint32_t sum = t[p & 255] + t[256 + ((p >> 8) & 255)] + t[512 + ((p >> 16) & 255)];
        const std::uint32_t j = sum >> kIndexShift;
        store(i, blue[j] | std::uint32_t{green[j]} << 8 | std::uint32_t{red[j]} << 16 | (p & keep) |
                     set);
      }
      return;
    }
    case Form::CubeDirect: {
      const auto* __restrict t = reinterpret_cast<const std::uint64_t*>(cubeTable_.data);
      const std::uint32_t* __restrict blueSteps = cubeBlue_.data();
      const std::size_t n = cubeSize_;
      for (int i = 0; i < count; ++i) {
        const std::uint32_t p = load(i);
        // Step and fraction share a word. The fraction can be a full 512, so it needs ten bits:
        // with 33 lattice points, full blue gives step 31 and fraction 512, and e is 32256.
        const std::uint32_t e = blueSteps[p & 255];
        // The step is at most n - 2, so entry k + 1 still belongs to the same red and green pair.
        const std::size_t k = ((p >> 8) & 0xFFFF) * n + (e >> 10);
        const std::uint64_t f = e & 1023;
        // Each multiplication scales all three fields at once. A field peaks at 4080 × 512 + 4096
        // = 2093056, below 2^21, so nothing carries into its neighbour, and shifting that peak by
        // 13 gives 255.
        const std::uint64_t s = t[k] * (kFractionOne - f) + t[k + 1] * f + kCubeByteRounding;
        const auto r = static_cast<std::uint32_t>(s >> kCubeByteShift) & 255;
        const auto g = static_cast<std::uint32_t>(s >> (kFieldBits + kCubeByteShift)) & 255;
        const auto b = static_cast<std::uint32_t>(s >> (2 * kFieldBits + kCubeByteShift)) & 255;
        store(i, b | g << 8 | r << 16 | (p & keep) | set);
      }
      return;
    }
    case Form::Cube: {
      const auto* __restrict t = reinterpret_cast<const std::uint64_t*>(cubeTable_.data);
      const std::uint32_t* __restrict blueSteps = cubeBlue_.data();
      const std::size_t n = cubeSize_;
      const std::uint8_t* __restrict red = outputTables_[0].data();
      const std::uint8_t* __restrict green = outputTables_[1].data();
      const std::uint8_t* __restrict blue = outputTables_[2].data();
      for (int i = 0; i < count; ++i) {
        const std::uint32_t p = load(i);
        const std::uint32_t e = blueSteps[p & 255];
        // Bytes 1 and 2 are green and red: together the index red × 256 + green.
        const std::size_t k = ((p >> 8) & 0xFFFF) * n + (e >> 10);
        const std::uint64_t f = e & 1023;
        const std::uint64_t s = t[k] * (kFractionOne - f) + t[k + 1] * f + kCubeRounding;
        // The shift is 9 here, not 13, to keep 4080ths as the table index: 4080 × 512 + 256 shifts
        // back to 4080. The mask removes the fields above.
        const std::uint32_t r = red[(s >> kFractionBits) & kCubeValueMax];
        const std::uint32_t g = green[(s >> (kFieldBits + kFractionBits)) & kCubeValueMax];
        const std::uint32_t b = blue[(s >> (2 * kFieldBits + kFractionBits)) & kCubeValueMax];
        store(i, b | g << 8 | r << 16 | (p & keep) | set);
      }
      return;
    }
    case Form::Mix: {
      const std::uint64_t* __restrict t = mixTables_.data();
      const std::uint8_t* __restrict red = outputTables_[0].data();
      const std::uint8_t* __restrict green = outputTables_[1].data();
      const std::uint8_t* __restrict blue = outputTables_[2].data();
      for (int i = 0; i < count; ++i) {
        const std::uint32_t p = load(i);
        // One 64-bit addition sums all three output channels; each field stays below 2^21, so no
        // carry crosses between them.
        const std::uint64_t sum = t[p & 255] + t[256 + ((p >> 8) & 255)] + t[512 + ((p >> 16) & 255)];
        const std::uint32_t r = red[(sum & kFieldMask) >> kIndexShift];
        const std::uint32_t g = green[((sum >> kFieldBits) & kFieldMask) >> kIndexShift];
        // Blue is the top field with nothing above it, so it needs no mask. A field of 1000 reads
        // entry 250.
        const std::uint32_t b = blue[sum >> (2 * kFieldBits + kIndexShift)];
        store(i, b | g << 8 | r << 16 | (p & keep) | set);
      }
      return;
    }
  }
}

}  // namespace drawlume
