/*
 * Builds the fallback presets on the first call and shares that list.
 */
#include "settings/settings.h"

namespace hourvane {

const std::vector<TimePreset>& DefaultPresets() {
  static const std::vector<TimePreset> presets{{0, 0}, {6, 0}, {12, 0}, {18, 0}};
  return presets;
}

}  // namespace hourvane
