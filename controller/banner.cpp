#include "controller/banner.h"

#include <cstdio>

#include "controller/text_style.h"
#include "host/tick_counter.h"
#include "settings/button_names.h"
#include "settings/key_names.h"

namespace hourvane {

void FormatBanner(char (&out)[kBannerCapacity], const Settings& settings) {
  char cycleKey[kKeyNameCapacity], pauseKey[kKeyNameCapacity];
  FormatKeyName(settings.cycleKey.value, cycleKey);
  FormatKeyName(settings.pauseKey.value, pauseKey);
  // "F1 or RB+Left": a combination that is set is named after its key.
  char cycleButton[kComboNameCapacity], pauseButton[kComboNameCapacity];
  FormatButtonCombo(settings.cycleButton, cycleButton);
  FormatButtonCombo(settings.pauseButton, pauseButton);
  std::snprintf(out, sizeof out,
                "Hourvane v" HOURVANE_VERSION " loaded! %s%s%s: Cycle, %s%s%s: Pause", cycleKey,
                cycleButton[0] ? " or " : "", cycleButton, pauseKey, pauseButton[0] ? " or " : "",
                pauseButton);
}

bool DrawBannerWhileDue(Banner& banner, const Settings& settings) {
  // Elapsed since the start of the run, so the banner also shows when the run
  // starts just before the tick counter wraps.
  const std::uint32_t runStart = banner.endTime - kBannerDurationMs;
  if (TickWithin(ReadTickCount(), runStart, kBannerDurationMs)) {
    DrawInOwnStyle(settings, banner.text);
    return true;
  }
  banner.active = false;
  return false;
}

}  // namespace hourvane
