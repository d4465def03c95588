#include "controller/clock_transition.h"

#include <algorithm>

#include "host/host_natives.h"
#include "host/script_hook.h"
#include "host/tick_counter.h"

namespace hourvane {

namespace {

// The game is expected to report 0-23 and 0-59; anything else is brought
// into range so that every time we set is a valid one.
std::int32_t HourInRange(std::int32_t hour) { return ((hour % 24) + 24) % 24; }
std::int32_t MinuteInRange(std::int32_t minute) { return std::clamp(minute, 0, 59); }

// The step's share of a difference: float product, truncated toward zero.
std::int32_t StepOffset(std::int32_t difference, float fraction) {
  const float product = static_cast<float>(difference) * fraction;
  return static_cast<std::int32_t>(product);
}

}  // namespace

ClockGlide TransitionClockTo(std::int32_t targetHour, std::int32_t targetMinute) {
  const std::int32_t currentHour = HourInRange(GetClockHour());
  const std::int32_t currentMinute = MinuteInRange(GetClockMinute());
  ClockGlide glide{ReadTickCount(), 0, currentHour, currentMinute, targetHour, targetMinute};

  std::int32_t dh = targetHour - currentHour;
  if (dh > 12) dh -= 24;
  if (dh < -12) dh += 24;
  const std::int32_t dm = targetMinute - currentMinute;

  constexpr float kStepFraction = 0.05f;
  for (int step = 0; step < kGlideSteps; ++step) {
    // Rounded to float: step 7 lands a hair below 0.35, which truncation sees.
    const float fraction = static_cast<float>(step) * kStepFraction;
    std::int32_t hour = currentHour + StepOffset(dh, fraction);
    if (hour >= 24) hour -= 24;
    if (hour < 0) hour += 24;
    const std::int32_t minute = currentMinute + StepOffset(dm, fraction);
    SetClockTime(hour, minute, 0);
    scriptWait(kGlideStepMs);
  }
  glide.endTick = ReadTickCount();
  SetClockTime(targetHour, targetMinute, 0);
  return glide;
}

}  // namespace hourvane
