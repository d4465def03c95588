#include "controller/day_pace.h"

#include "host/host_natives.h"

namespace hourvane {

void KeepPace(DayPace& pace, PaceReport& report, std::uint32_t wanted) {
  if (report.found != wanted) {
    SetMsPerGameMinute(static_cast<std::int32_t>(wanted));
    report.set = true;
    report.setTo = wanted;
  }
  // The standard pace is nobody's: once it is in effect, nothing of ours is.
  pace.setLast = wanted == kStandardMsPerGameMinute ? 0 : wanted;
}

}  // namespace hourvane
