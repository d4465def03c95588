#include "controller/clock_transition.h"

#include <algorithm>

#include "host/host_natives.h"
#include "host/script_hook.h"
#include "host/tick_counter.h"

namespace hourvane {

namespace {

// The step's share of a difference: float product, truncated toward zero.
std::int32_t StepOffset(std::int32_t difference, float fraction) {
  const float product = static_cast<float>(difference) * fraction;
  return static_cast<std::int32_t>(product);
}

// The time step `step` sets, hour and minute apart.
struct StepTime {
  std::int32_t hour, minute;
};

// The hour the shorter way round the dial, the minute plainly; offsets are
// float products truncated toward zero. Rounded to float: step 7 lands a
// hair below 0.35, which truncation sees.
StepTime HourAndMinuteStep(std::int32_t fromHour, std::int32_t fromMinute, std::int32_t dh,
                           std::int32_t dm, int step) {
  constexpr float kStepFraction = 0.05f;
  const float fraction = static_cast<float>(step) * kStepFraction;
  std::int32_t hour = fromHour + StepOffset(dh, fraction);
  if (hour >= 24) hour -= 24;
  if (hour < 0) hour += 24;
  return {hour, fromMinute + StepOffset(dm, fraction)};
}

constexpr std::int32_t kMinutesPerDay = 24 * 60;

// The time of day itself: d minutes the shorter way round the clock, exact
// integer shares truncated toward zero, taken round midnight.
StepTime ByMinutesStep(std::int32_t from, std::int32_t d, int step) {
  const std::int32_t offset = d * step / (kGlideSteps - 1);
  const std::int32_t time = ((from + offset) % kMinutesPerDay + kMinutesPerDay) % kMinutesPerDay;
  return {time / 60, time % 60};
}

}  // namespace

void TransitionClockTo(ClockGlide& glide, std::int32_t targetHour, std::int32_t targetMinute,
                       GlidePath path, GlideWait wait) {
  const std::int32_t currentHour = HourInRange(GetClockHour());
  const std::int32_t currentMinute = MinuteInRange(GetClockMinute());
  glide = {ReadTickCount(), 0,     currentHour, currentMinute, targetHour,
           targetMinute,    false, currentHour, currentMinute};

  std::int32_t dh = targetHour - currentHour;
  if (dh > 12) dh -= 24;
  if (dh < -12) dh += 24;
  const std::int32_t dm = targetMinute - currentMinute;

  // By minutes: 720 stays forward and -720 backward, as 12 hours do above.
  const std::int32_t from = currentHour * 60 + currentMinute;
  std::int32_t d = targetHour * 60 + targetMinute - from;
  if (d > kMinutesPerDay / 2) d -= kMinutesPerDay;
  if (d < -kMinutesPerDay / 2) d += kMinutesPerDay;

  for (int step = 0; step < kGlideSteps; ++step) {
    const StepTime time = path == GlidePath::ByMinutes
                              ? ByMinutesStep(from, d, step)
                              : HourAndMinuteStep(currentHour, currentMinute, dh, dm, step);
    SetClockTime(time.hour, time.minute, 0);
    glide.atHour = time.hour;
    glide.atMinute = time.minute;
    if (wait.afterStep != nullptr) {
      wait.afterStep(wait.context, ReadTickCount(), time.hour, time.minute);
    } else {
      scriptWait(kGlideStepMs);
    }
  }
  glide.endTick = ReadTickCount();
  SetClockTime(targetHour, targetMinute, 0);
  glide.atHour = targetHour;
  glide.atMinute = targetMinute;
  glide.landed = true;
}

}  // namespace hourvane
