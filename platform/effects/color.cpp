/*
 * Turns a picked colour into linear light one component at a time; 0 and 1 map to themselves.
 */
#include "platform/effects/color.h"

#include "platform/effects/working_space.h"

namespace drawlume {

std::array<float, 3> workingValues(const Color& color) {
  return {static_cast<float>(decodeSrgb(color.red)), static_cast<float>(decodeSrgb(color.green)),
          static_cast<float>(decodeSrgb(color.blue))};
}

}  // namespace drawlume
