// The one-line notice of the last action: there is one slot, and every
// announcement replaces it, shown for the display duration from then.
#pragma once

#include <cstddef>
#include <cstdint>

#include "settings/settings.h"

namespace hourvane {

// Room for the longest notice, "Time cycle toggled to 23:59!", with margin.
inline constexpr std::size_t kNoticeCapacity = 48;

struct Notice {
  // The game reads a drawn text after the script yields: the text lives
  // here, never freed or moved while the script runs.
  char text[kNoticeCapacity] = {};
  std::uint32_t endTime = 0;       // announcement tick + displayDurationMs
  bool active = false;             // announced, and its time has not run out
  std::uint64_t announcement = 0;  // the log line of the announcement it tells
};

// Draws the notice while it is due (true).
bool DrawNoticeWhileDue(Notice& notice, const Settings& settings);
// Inline: without a notice, a pass spends one test on it.
// Whether it drew the notice.
inline bool NoticeStep(Notice& notice, const Settings& settings) {
  return notice.active && DrawNoticeWhileDue(notice, settings);
}

}  // namespace hourvane
