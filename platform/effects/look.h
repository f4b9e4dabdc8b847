#pragma once

#include <array>

#include "platform/effects/color_stage.h"
#include "platform/effects/tone_shape.h"

namespace drawlume {

// A 3 × 3 mix of red, green and blue: row i gives output channel i.
using ChannelMix = std::array<std::array<double, 3>, 3>;

// Rec. 709 weights of red, green and blue in the luminance of linear light.
inline constexpr std::array<double, 3> kLumaWeights{0.2126, 0.7152, 0.0722};

inline constexpr ChannelMix kIdentityMix{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

// Scales the colourfulness around the luminance: 0 gives grey, 1 leaves the colour, above 1
// enriches.
ChannelMix saturationMix(double saturation);
// Every channel becomes the grey weighted by `weights` (red, green, blue).
ChannelMix greyMix(const std::array<double, 3>& weights);

// The shape most looks share: the light is mixed, then each channel goes through its tone curve.
// The curves are described on perceptual values, the way a grader sets them, and sampled once per
// run into tables over light, so a pixel costs a small matrix and three table reads.
struct Look {
  ChannelMix mix = kIdentityMix;
  std::array<ToneShape, 3> tones{};  // red, green, blue
};

// The look as one per-pixel stage; alpha is kept.
ColorStage makeLookStage(const Look& look);

}  // namespace drawlume
