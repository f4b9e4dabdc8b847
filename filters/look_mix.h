#pragma once

#include <expected>
#include <string>

#include "platform/imaging/image.h"

namespace drawlume {

// How much of a look is laid over the photo, in percent, and the range the editor's slider and
// the command line's --strength accept.
inline constexpr int kMinLookStrength = 0;
inline constexpr int kMaxLookStrength = 100;
inline constexpr int kDefaultLookStrength = 100;

// How a look is combined with the photo it was made from. The defaults leave the look as it is.
struct LookMix {
  int strength = kDefaultLookStrength;  // kMinLookStrength … kMaxLookStrength
  // The look's lightness with the photo's colours.
  bool keepPhotoColours = false;

  bool leavesLookAsIs() const { return strength >= kMaxLookStrength && !keepPhotoColours; }
  friend bool operator==(const LookMix&, const LookMix&) = default;
};

// The look carrying the photo's colours: each pixel takes the photo's hue and colourfulness at the
// look's luminance, in linear light (the luminance of Rec. 709). Where the photo's colour at that
// luminance leaves the gamut, its colourfulness is reduced until it fits, so white paper stays
// white and black strokes black. Upright, scale 1, at the look's pixel size; the photo is fitted
// to that size when it differs. The reason instead when memory runs out; never throws.
std::expected<ImagePtr, std::string> keepPhotoColours(const Image& photo, const Image& look);

// The look laid over the photo at `strength` percent, mixed in linear light (alpha mixed as it
// is): 100 gives the look, 0 the photo. Upright, scale 1, at the look's pixel size. Strength is
// clamped to its range. The reason instead when memory runs out; never throws.
std::expected<ImagePtr, std::string> mixLookWithPhoto(const Image& photo, const Image& look,
                                                      int strength);

// Both, as `mix` says: `look` itself when the mix leaves it as it is. With `coloured` given, a
// look in the photo's colours already there is used rather than made again, and one made here is
// left there, so a caller moving only the strength pays for the colours once.
std::expected<ImagePtr, std::string> applyLookMix(const ImagePtr& photo, const ImagePtr& look,
                                                  const LookMix& mix,
                                                  ImagePtr* coloured = nullptr);

}  // namespace drawlume
