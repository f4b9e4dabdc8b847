#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <opencv2/core.hpp>

#include "platform/effects/color_stage.h"

namespace drawlume {

// A chain of shaped stages compiled, once per render, into integer tables that map stored 8-bit
// pixels straight to stored 8-bit pixels:
// - stages that work channel by channel become one 256-entry table per channel;
// - a grey of the smallest or largest channel becomes a byte comparison and one table;
// - a channel mix becomes three tables of pre-weighted light in fixed point, whose sums index one
//   table per output channel that holds the curves after the mix and the sRGB encoding;
// - a colour cube becomes a table of its blend already taken along red and green for every pair
//   of input bytes, so a pixel costs two reads and one blend along blue, in fixed point.
// Nothing is kept between renders; the tables belong to this object.
class CompiledChain {
 public:
  // None when a stage has no shape or the chain mixes more than once.
  static std::optional<CompiledChain> compile(const std::vector<ColorStage>& stages);

  // `count` BGRA pixels from `in` to `out`; the two never overlap.
  void runRow(const std::uint8_t* in, std::uint8_t* out, int count) const;

 private:
  enum class Form { PerChannel, Minimum, Maximum, Grey, GreyMix, Mix, Cube, CubeDirect };

  CompiledChain() = default;

  Form form_ = Form::PerChannel;
  std::uint32_t alphaKeep_ = 0xFF000000u;  // mask of the input alpha that is kept
  std::uint32_t alphaSet_ = 0;             // alpha bits set whatever the input
  // PerChannel, Minimum, Maximum: encoded output per input byte, already shifted into place
  // (blue, green, red at bits 0, 8, 16).
  std::vector<std::uint32_t> byteTables_;
  // Mix: per input channel (blue, green, red) 256 sums of three 21-bit fields, one per output
  // channel (red, green, blue at bits 0, 21, 42). Grey, GreyMix: 256 plain 32-bit sums per input
  // channel, the one sum serving every output channel.
  std::vector<std::uint64_t> mixTables_;
  std::vector<std::uint32_t> greyTables_;
  // Cube, CubeDirect: for every red and green byte and every lattice step along blue, the cube's
  // colour blended along red and green, three fields in 4080ths; per blue byte, the lattice step
  // below it (bits 10 and up) and the fraction to the next in 512ths (bits 0 … 9). The blend table
  // is several megabytes: a matrix, so that it gets the huge pages large pictures get.
  cv::Mat cubeTable_;
  std::vector<std::uint32_t> cubeBlue_;
  std::size_t cubeSize_ = 0;
  // Mix, GreyMix: per output channel (red, green, blue) the encoded byte for each quarter of
  // a sum's value; Grey uses the first for all three. Cube: the encoded byte for each 4080th of
  // the cube's value, through the stages after the cube (CubeDirect has none and needs no table).
  std::vector<std::uint8_t> outputTables_[3];
};

}  // namespace drawlume
