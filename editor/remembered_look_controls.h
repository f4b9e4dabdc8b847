#pragma once

#include "engine/detail_level.h"
#include "filters/look_mix.h"

namespace drawlume {

namespace system {
class Defaults;
}

// The editor's Detail level, Strength and "Keep photo colours" as the user last set them, kept
// across runs in the defaults store.
struct LookControls {
  DetailLevel detail = DetailLevel::Standard;
  LookMix mix;
};

// What was kept, each value within its range; the defaults for anything missing or out of range.
LookControls rememberedLookControls(const system::Defaults& store);
void rememberLookControls(system::Defaults& store, const LookControls& controls);

}  // namespace drawlume
