// The length of a game day (DayLength). The game sets the clock's pace
// itself, hundreds of times: the standard pace at every session start and
// every mission's cleanup, camps at half speed, chores and minigames their
// own for a while, missions and teleports a stopped clock, and a script that
// steers the clock towards an hour for scripted events. Our pace stretches
// the standard pace only; every pace the game chooses for a reason is left
// as it is, and our own is put back on it once that reason is over.
#pragma once

#include <cstdint>

#include "host/game_paces.h"
#include "settings/settings.h"
#include "settings/value_codecs.h"

namespace hourvane {

struct DayPace {
  // The pace we set last, which may still be in effect; 0: none (what we
  // set last was the standard pace, or nothing). Outlives a restart of the
  // script, as the module does.
  std::uint32_t setLast = 0;
  // A pass of this module has read the game's pace. Until then the pace in
  // effect may be one an earlier load of the module set (a hook's reload of
  // scripts unloads us, and forgets what we set): see PaceIsOurs.
  bool readYet = false;
};

// What a pass did with the pace.
struct PaceReport {
  bool read = false;        // the pass read the game's pace
  std::uint32_t at = 0;     // the tick it read it at
  std::uint32_t found = 0;  // what it read
  bool set = false;         // and set the pace
  std::uint32_t setTo = 0;  // to this
  bool hourRead = false;    // it read the clock's hour for NightLength
  std::int32_t hour = 0;    // the hour it read (0-23)
};

// Night: from 20:00 to 5:59 by the clock's hour (0-23). No native says
// night; players' guides put sunset at 19-20 and sunrise at 5-6.
constexpr bool IsNightHour(std::int32_t hour) { return hour >= 20 || hour < 6; }

// Whether DayLength or NightLength is on.
constexpr bool LengthsOn(const Settings& settings) {
  return settings.dayLengthMinutes.value != 0 || settings.nightLengthMinutes.value != 0;
}

// The day's pace (the standard one with DayLength off), and the night's
// (the day's with NightLength off).
constexpr std::uint32_t DaysPace(const Settings& settings) {
  return settings.dayLengthMinutes.value == 0 ? kStandardMsPerGameMinute
                                              : DayPaceOf(settings.dayLengthMinutes.value);
}
constexpr std::uint32_t NightsPace(const Settings& settings) {
  return settings.nightLengthMinutes.value == 0 ? DaysPace(settings)
                                                : DayPaceOf(settings.nightLengthMinutes.value);
}

// Whether a pass looks at the pace: DayLength or NightLength is on, or a
// pace we set may still be in effect (a reload turned them off or changed
// them). Inline: with both off and nothing of ours left, a pass spends one
// test on it and calls nothing.
inline bool PaceToLookAt(const DayPace& pace, const Settings& settings) {
  return LengthsOn(settings) || pace.setLast != 0;
}

// Whether the pace `found` is ours to keep: the standard pace, or exactly
// the one we set last. Any other is the game's own choice; but at the
// module's first read, our own day's or night's pace is ours too: none of
// the game's own paces is one of them (DayPaceOf), so it is what an earlier
// load of the module left, such as a night's pace left into the day by a
// reload of scripts. A pace an earlier load set from other lengths (the
// file changed before the reload) cannot be told from the game's, and is
// left until the game sets a pace of its own.
constexpr bool PaceIsOurs(const DayPace& pace, const Settings& settings, std::uint32_t found) {
  if (found == kStandardMsPerGameMinute || (pace.setLast != 0 && found == pace.setLast))
    return true;
  return !pace.readYet && LengthsOn(settings) &&
         (found == DaysPace(settings) || found == NightsPace(settings));
}

// The pace we keep: the standard one while a mission runs or with both
// lengths off; else with NightLength on the night's or the day's, by the
// clock's hour (read once, here only, into `report`); with it off the
// day's.
std::uint32_t WantedPace(const Settings& settings, bool missionRuns, PaceReport& report);

// Keeps the pace found (ours to keep) at `wanted`: sets it once when it
// differs, and remembers what is ours now.
void KeepPace(DayPace& pace, PaceReport& report, std::uint32_t wanted);

}  // namespace hourvane
