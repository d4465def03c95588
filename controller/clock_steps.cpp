#include "controller/clock_steps.h"

#include "controller/pad_latch.h"
#include "controller/pass_report.h"
#include "host/host_natives.h"
#include "host/key_state.h"
#include "host/script_hook.h"
#include "host/tick_counter.h"

namespace hourvane {

namespace {

// The clock shown or hidden, noted in the report.
void Toggle(CycleController& c, FramePassReport& report, std::uint32_t at, Trigger trigger,
            bool inGlide, std::uint32_t release = 0) {
  c.clock.shown = !c.clock.shown;
  ClockReport& clock = report.clock;
  clock.noted = true;
  if (clock.toggleCount == kClockTogglesKept) {
    ++clock.togglesNotKept;
    return;
  }
  clock.toggles[clock.toggleCount++] = {at, trigger, c.clock.shown, inGlide, release};
}

// Whether the clock's key was released (less than `windowMs` ago), at
// `now`; the test's finding into `outcome`.
bool ClockKeyReleased(const Settings& settings, std::uint32_t now, KeyOutcome& outcome,
                      std::uint32_t windowMs = kReleaseWindowMs) {
  if (settings.clockKey.value == 0) return false;
  const KeyReleaseTest test = TestKeyRelease(settings.clockKey.value, now, windowMs);
  outcome.key = settings.clockKey;
  outcome.testedAt = now;
  outcome.release = test.release;
  if (test.reported) outcome.fate = PressFate::Acted;
  if (test.stale) {
    // A key no test looked at when it came: a reload made it the clock's since.
    const bool other = test.otherThan.cycle != 0;
    outcome.fate = other ? PressFate::NotABinding : PressFate::TooOld;
    outcome.otherThan = test.otherThan;
  }
  return test.reported;
}

// How old a release of the clock's key a test in a glide's wait counts: any
// since the last test, when the script was not held meanwhile (the pause
// menu: a release made there does nothing, as everywhere); at least the
// usual window.
std::uint32_t WindowSinceLastLook(std::uint32_t now, std::uint32_t lookedAt) {
  const std::uint32_t since = now - lookedAt;
  if (since > kScriptHeldAfterMs || since < kReleaseWindowMs) return kReleaseWindowMs;
  return since + 1;
}

// In a glide's wait: the clock's key, then its combination (the same
// press when both come at once).
void TestInGlide(ClockGlideContext& context) {
  CycleController& c = context.c;
  FramePassReport& report = context.report;
  const std::uint32_t now = ReadTickCount();
  const std::uint32_t window = WindowSinceLastLook(now, context.lookedAt);
  context.lookedAt = now;
  KeyOutcome found;
  if (ClockKeyReleased(c.settings, now, found, window)) {
    if (c.settings.clockButton.count != 0) ReadClockCombination(c.pad, c.settings);
    Toggle(c, report, now, Trigger::Key, true, found.release);
    return;
  }
  if (ReadClockCombination(c.pad, c.settings).pressed[kClockCombination])
    Toggle(c, report, ReadTickCount(), Trigger::Button, true);
}

// The script yields in a glide's wait: the pad's latch learns of it when it
// reads the clock's combination there.
void Yield(CycleController& c, std::uint32_t milliseconds) {
  if (c.settings.clockButton.count != 0) NoteYield(c.pad, ReadTickCount());
  scriptWait(milliseconds);
}

// One frame of a glide with the clock shown: the game's clock as it stands.
void DrawGlideFrame(CycleController& c, FramePassReport& report, std::int32_t hour,
                    std::int32_t minute) {
  DrawClock(c.clock, c.settings, hour, minute, c.clockPaused);
  report.clock.noted = true;
  NoteDrawn(report.clock.drawn, true, c.clock.text);
  ++report.clock.glideFrames;
}

// The frame of a step shows the time the step set (the game's clock is at
// it from the setting on, and nothing else runs before the frame is drawn);
// the frames after it read the clock, which may run on meanwhile.
void AfterGlideStep(void* opaque, std::uint32_t stepTick, std::int32_t hour, std::int32_t minute) {
  auto& context = *static_cast<ClockGlideContext*>(opaque);
  CycleController& c = context.c;
  if (!c.clock.shown) {
    // The glide's own wait, as without the clock; its key at each step.
    Yield(c, kGlideStepMs);
    TestInGlide(context);
    return;
  }
  for (bool stepFrame = true;; stepFrame = false) {
    if (!stepFrame) {
      hour = HourInRange(GetClockHour());
      minute = MinuteInRange(GetClockMinute());
    }
    DrawGlideFrame(c, context.report, hour, minute);
    Yield(c, 0);
    TestInGlide(context);
    const std::uint32_t since = ReadTickCount() - stepTick;
    if (since >= kGlideStepMs) return;
    if (!c.clock.shown) {
      // Hidden on the way: the rest of the step in one wait, as a step of
      // a glide without the clock waits, to the same frame.
      Yield(c, kGlideStepMs - since);
      TestInGlide(context);
      return;
    }
  }
}

}  // namespace

void TestClockToggle(CycleController& c, FramePassReport& report, const PadReading& pad) {
  report.clock.noted = true;
  PressOutcome& press = report.clock.press;
  press.button.combo = c.settings.clockButton;
  if (pad.heldUnseen[kClockCombination]) {
    press.button.fate = pad.firstPass ? PressFate::HeldAtRunStart : PressFate::HeldAfterAHold;
  }
  if (pad.stillHeld[kClockCombination]) press.button.fate = PressFate::StillHeld;
  if (pad.dropped[kClockCombination]) {
    press.button.fate = PressFate::Dropped;
    press.button.testedAt = pad.at;
  }
  const bool buttonPressed = pad.pressed[kClockCombination];
  if (c.settings.clockKey.value != 0) {
    const std::uint32_t now = ReadTickCount();
    if (ClockKeyReleased(c.settings, now, press.key)) {
      // The combination pressed in the same pass is the same press.
      if (buttonPressed) {
        press.button.fate = PressFate::Dropped;
        press.button.testedAt = now;
      }
      Toggle(c, report, now, Trigger::Key, false, press.key.release);
      return;
    }
  }
  if (!buttonPressed) return;
  const std::uint32_t now = ReadTickCount();
  press.button.fate = PressFate::Acted;
  press.button.testedAt = now;
  Toggle(c, report, now, Trigger::Button, false);
}

void DrawClockOfPass(CycleController& c, FramePassReport& report) {
  const PaceReport& pace = report.pace;
  report.clock.noted = true;
  report.clock.hourShared = pace.hourRead;
  const std::int32_t hour = pace.hourRead ? pace.hour : HourInRange(GetClockHour());
  DrawClock(c.clock, c.settings, hour, MinuteInRange(GetClockMinute()), c.clockPaused);
  NoteDrawn(report.clock.drawn, true, c.clock.text);
}

GlideWait ClockGlideWait(ClockGlideContext& context) {
  const CycleController& c = context.c;
  if (!c.clock.shown && !ClockHasAToggle(c.settings)) return {};
  // The pass tested the clock's key a moment ago, before its actions.
  context.lookedAt = ReadTickCount();
  return {AfterGlideStep, &context};
}

}  // namespace hourvane
