#pragma once

#include <cstddef>
#include <span>

namespace drawlume {

// True when a PNG's colour chunks mean sRGB without an sRGB chunk to say so, as many tools write
// it: gAMA at 1/2.2 (within 1 %), chromaticities that are sRGB's (within 0.001) or none, and no ICC
// profile. Browsers show such a file as stored; Qt takes the gamma for a pure 2.2 power curve and
// converts, darkening the shadows by up to 9 levels.
bool pngMeansSrgbByGamma(std::span<const std::byte> png);

}  // namespace drawlume
