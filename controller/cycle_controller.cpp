#include "controller/cycle_controller.h"

#include "controller/announcer.h"
#include "controller/clock_transition.h"
#include "host/host_natives.h"
#include "host/key_state.h"
#include "host/script_hook.h"
#include "host/tick_counter.h"

namespace {

bool DebouncePassed(const CycleController& c, std::uint32_t now) {
  return static_cast<std::uint32_t>(now - c.lastActionTime) > kDebounceMs;
}

const TimePreset& AdvancePreset(CycleController& c) {
  const auto count = static_cast<std::int32_t>(c.settings.presets.size());
  c.presetIndex = (c.presetIndex + 1) % count;
  return c.settings.presets[static_cast<std::size_t>(c.presetIndex)];
}

void BannerStep(CycleController& c) {
  if (!c.bannerActive) return;
  // Elapsed since the start of the run, so the banner also shows when the run
  // starts just before the tick counter wraps.
  const std::uint32_t runStart = c.bannerEndTime - kBannerDurationMs;
  if (TickWithin(ReadTickCount(), runStart, kBannerDurationMs)) {
    DrawBanner(c);
  } else {
    c.bannerActive = false;
  }
}

void F1Step(CycleController& c) {
  if (!WasKeyJustReleased(kKeyF1)) return;
  const std::uint32_t now = ReadTickCount();
  if (!DebouncePassed(c, now)) return;
  c.lastActionTime = now;
  if (!c.cyclingEnabled) {
    c.cyclingEnabled = true;
    const TimePreset& preset = AdvancePreset(c);
    TransitionClockTo(preset.hour, preset.minute);
    Announce(c, ControllerAction::CycleOn, preset);
  } else {
    c.cyclingEnabled = false;
    PauseClock(0);
    Announce(c, ControllerAction::CycleOff, c.settings.presets[static_cast<std::size_t>(c.presetIndex)]);
  }
}

void F2Step(CycleController& c) {
  if (!WasKeyJustReleased(kKeyF2)) return;
  const std::uint32_t now = ReadTickCount();
  if (!DebouncePassed(c, now)) return;
  const bool wasPaused = c.clockPaused;
  c.clockPaused = !wasPaused;
  c.lastActionTime = now;
  const TimePreset& current = c.settings.presets[static_cast<std::size_t>(c.presetIndex)];
  if (!wasPaused) {
    PauseClock(1);
    c.cyclingEnabled = false;
    Announce(c, ControllerAction::Pause, current);
  } else {
    PauseClock(0);
    Announce(c, ControllerAction::Resume, current);
  }
}

void AutoAdvanceStep(CycleController& c) {
  if (!c.cyclingEnabled || c.clockPaused) return;
  if (static_cast<std::uint32_t>(ReadTickCount() - c.lastActionTime) <= c.settings.cycleIntervalMs) return;
  const TimePreset& preset = AdvancePreset(c);
  TransitionClockTo(preset.hour, preset.minute);
  c.lastActionTime = ReadTickCount();
  Announce(c, ControllerAction::AutoAdvance, preset);
}

void NoticeStep(CycleController& c) {
  if (!c.noticeActive) return;
  // Measured from the announcement, so the notice neither reappears nor is
  // cut short when the tick counter wraps.
  const std::uint32_t duration = c.settings.displayDurationMs;
  if (TickWithin(ReadTickCount(), c.noticeEndTime - duration, duration)) {
    DrawNotice(c);
  } else {
    c.noticeActive = false;
  }
}

}  // namespace

void StartController(CycleController& controller) {
  controller = CycleController{};
  controller.bannerEndTime = ReadTickCount() + kBannerDurationMs;
  LoadSettings(controller.settings);
}

void RunFramePass(CycleController& controller) {
  BannerStep(controller);
  F1Step(controller);
  F2Step(controller);
  AutoAdvanceStep(controller);
  NoticeStep(controller);
  scriptWait(0);
}

void Run() {
  CycleController controller;
  StartController(controller);
  for (;;) RunFramePass(controller);
}
