#pragma once

namespace drawlume {

// A tone curve on perceptual (sRGB-encoded) values in 0 … 1, described the way a grader sets one.
// The steps run in the order of the fields: input levels, mid-tones, contrast, output levels.
struct ToneShape {
  double blackPoint = 0;  // input at or below this becomes black
  double whitePoint = 1;  // input at or above this becomes white
  double gamma = 1;       // above 1 brightens the mid-tones
  double contrast = 0;    // steepness of an S-curve around the middle; 0 is none, 6 is strong
  double lift = 0;        // output for black: above 0 fades the shadows
  double gain = 1;        // output for white: below 1 dims the highlights
};

double shapeTone(double value, const ToneShape& shape);

}  // namespace drawlume
