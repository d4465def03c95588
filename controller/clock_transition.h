// Glides the game clock to a time of day: 21 settings 100 ms apart on the
// way, then one exactly at the target. The hour takes the shorter way round
// the dial (12 hours forward stays forward, 12 back stays back); the minute
// moves plainly. Blocks the frame loop for about 2.1 s.
#pragma once

#include <cstdint>

namespace hourvane {

// The game is expected to report 0-23 and 0-59; anything else is brought
// into range so that every time we set, and every hour we judge, is a
// valid one.
constexpr std::int32_t HourInRange(std::int32_t hour) { return ((hour % 24) + 24) % 24; }
constexpr std::int32_t MinuteInRange(std::int32_t minute) {
  return minute < 0 ? 0 : (minute > 59 ? 59 : minute);
}

inline constexpr int kGlideSteps = 21;
inline constexpr std::uint32_t kGlideStepMs = 100;

// A glide as it happened: the ticks of its first and last clock setting, and
// the times it went from (the clock as read, brought into range), to, and
// where its last setting put the clock; whether it landed (a glide under way
// has not, and a glide the hook stopped with the script never does).
struct ClockGlide {
  std::uint32_t startTick, endTick;
  std::int32_t fromHour, fromMinute, toHour, toMinute;
  bool landed;
  std::int32_t atHour, atMinute;
};

// How the steps move: the hour the shorter way round the dial and the minute
// plainly, each on its own; or the time of day itself, minute by minute, the
// shorter way round the clock (GlideByMinutes).
enum class GlidePath : std::uint8_t { HourAndMinute, ByMinutes };

// What a glide does after each of its steps but the last, given the tick
// of the step's setting and the time it set: by default (no function) one
// wait of 100 ms. The clock on screen waits frame by frame instead,
// drawing itself, until the first frame at or after 100 ms since the step:
// the steps fall on the same frames either way.
struct GlideWait {
  void (*afterStep)(void* context, std::uint32_t stepTick, std::int32_t hour,
                    std::int32_t minute) = nullptr;
  void* context = nullptr;
};

// `glide` says where the glide is from its start on.
void TransitionClockTo(ClockGlide& glide, std::int32_t targetHour, std::int32_t targetMinute,
                       GlidePath path = GlidePath::HourAndMinute, GlideWait wait = {});
inline ClockGlide TransitionClockTo(std::int32_t targetHour, std::int32_t targetMinute,
                                    GlidePath path = GlidePath::HourAndMinute) {
  ClockGlide glide{};
  TransitionClockTo(glide, targetHour, targetMinute, path);
  return glide;
}

}  // namespace hourvane
