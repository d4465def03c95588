/*
 * Picks the clock's pace for a pass and puts it on the game only where it differs from the pace
 * found.
 */
#include "controller/day_pace.h"

#include "controller/clock_transition.h"
#include "host/host_natives.h"

namespace hourvane {

std::uint32_t WantedPace(const Settings& settings, bool missionRuns, PaceReport& report) {
  if (!LengthsOn(settings) || missionRuns) return kStandardMsPerGameMinute;
  // With NightLength off, day and night share one pace, so the hour isn't needed.
  if (settings.nightLengthMinutes.value == 0) return DaysPace(settings);
  report.hourRead = true;
  report.hour = HourInRange(GetClockHour());
  return IsNightHour(report.hour) ? NightsPace(settings) : DaysPace(settings);
}

void KeepPace(DayPace& pace, PaceReport& report, std::uint32_t wanted) {
  // The caller must have filled in report.found first.
  if (report.found != wanted) {
    SetMsPerGameMinute(static_cast<std::int32_t>(wanted));
    report.set = true;
    report.setTo = wanted;
  }
  // The standard pace is nobody's: once it is in effect, nothing of ours is.
  pace.setLast = wanted == kStandardMsPerGameMinute ? 0 : wanted;
}

}  // namespace hourvane
