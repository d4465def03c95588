// The clock on screen: the game's time of day, drawn on every frame the
// script runs while the player wants it, beside the banner and the notices,
// during missions and through glides. Its key and its combination show and
// hide it; the player's choice holds across save loads and reloads of the
// settings.
#pragma once

#include <cstddef>
#include <cstdint>

#include "settings/settings.h"

namespace hourvane {

// Room for the longest text, "12:59 AM (paused)", with margin.
inline constexpr std::size_t kClockTextCapacity = 24;

struct ClockDisplay {
  bool shown = false;  // the player's choice: from ShowClock at a run's first start
  // The game reads a drawn text after the script yields: the text lives
  // here, never freed or moved while the script runs.
  char text[kClockTextCapacity] = {};
};

// "6:05" or "14:05": the hour without a leading zero, two-digit minutes; with
// `twelveHour` "2:05 PM" (12:00 PM noon, 12:00 AM midnight). " (paused)"
// follows it while the player's pause holds the clock. Hour 0-23, minute
// 0-59.
void FormatClockText(char (&out)[kClockTextCapacity], std::int32_t hour, std::int32_t minute,
                     bool paused, bool twelveHour);

// Draws the text of the game's clock, as read (or as just set), at ClockX,
// ClockY in our own style.
void DrawClock(ClockDisplay& clock, const Settings& settings, std::int32_t hour,
               std::int32_t minute, bool paused);

// The player's choice once the settings file is read again (a save, a
// load): a ShowClock that changed in the file applies; otherwise the choice
// holds, whatever the file says.
constexpr bool ClockShownAfterRead(bool shown, bool showClockBefore, bool showClockNow) {
  return showClockBefore == showClockNow ? shown : showClockNow;
}

// Whether the clock has a key or a combination of its own.
constexpr bool ClockHasAToggle(const Settings& settings) {
  return settings.clockKey.value != 0 || settings.clockButton.count != 0;
}

}  // namespace hourvane
