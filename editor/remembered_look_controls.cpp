/*
 * Writes the look controls to the defaults store and reads them back, distrusting the numbers
 * found there. Reading starts from default controls and replaces detail and strength only with
 * values in range.
 */
#include "editor/remembered_look_controls.h"

#include <QString>

#include "platform/system/defaults.h"

namespace drawlume {

namespace {

constexpr const char* kDetailKey = "DetailLevel";
constexpr const char* kStrengthKey = "LookStrength";
constexpr const char* kKeepColoursKey = "KeepPhotoColours";

}  // namespace

LookControls rememberedLookControls(const system::Defaults& store) {
  LookControls controls;
  const long long detail = store.integer(QLatin1String(kDetailKey));
  // The range is checked before the cast, since a negative number would turn into a huge index.
  // Saving stores the enum's own value, so each level's value has to equal its position in
  // kDetailLevels.
  if (detail >= 0 && detail < static_cast<long long>(kDetailLevels.size())) {
    controls.detail = kDetailLevels[static_cast<std::size_t>(detail)];
  }
  // Presence is tested first so that a strength never stored keeps its default, whatever number
  // the store gives for a missing key.
  if (store.contains(QLatin1String(kStrengthKey))) {
    const long long strength = store.integer(QLatin1String(kStrengthKey));
    if (strength >= kMinLookStrength && strength <= kMaxLookStrength) {
      controls.mix.strength = static_cast<int>(strength);
    }
  }
  controls.mix.keepPhotoColours = store.boolean(QLatin1String(kKeepColoursKey));
  return controls;
}

void rememberLookControls(system::Defaults& store, const LookControls& controls) {
  store.setInteger(QLatin1String(kDetailKey), static_cast<long long>(controls.detail));
  store.setInteger(QLatin1String(kStrengthKey), controls.mix.strength);
  store.setBoolean(QLatin1String(kKeepColoursKey), controls.mix.keepPhotoColours);
}

}  // namespace drawlume
