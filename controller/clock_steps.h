// The clock on screen in the frame pass: its key and combination tested at
// every pass and at every step of a glide, its drawing after the notice,
// and the glide's waits that draw it on every frame while it is shown.
#pragma once

#include "controller/clock_transition.h"
#include "controller/cycle_controller.h"

namespace hourvane {

// The pass's test of the clock's key, and of its combination as the pad
// reading of the pass found it: a release or a press toggles the clock,
// whatever else the pass does (a mission, the debounce of the actions).
// Inline: without a key or combination of the clock's, a pass spends one
// test on it.
void TestClockToggle(CycleController& c, FramePassReport& report, const PadReading& pad);
inline void ClockToggleStep(CycleController& c, FramePassReport& report, const PadReading& pad) {
  if (ClockHasAToggle(c.settings)) TestClockToggle(c, report, pad);
}

// While the clock is shown: its text, read from the game's clock now (the
// hour the day's pace step read, when it read one), drawn after the notice.
// Inline: while it is hidden, a pass spends one test on it.
void DrawClockOfPass(CycleController& c, FramePassReport& report);
inline void ClockStep(CycleController& c, FramePassReport& report) {
  if (c.clock.shown) DrawClockOfPass(c, report);
}

// What a glide of the pass does after each step. With the clock hidden and
// without a key or combination of its own: nothing of its own, the glide's
// plain wait. Hidden with one: that wait, then a test of its key and
// combination. Shown: a wait frame by frame, the clock drawn on each frame
// and its key and combination tested, up to the first frame at or after
// 100 ms since the step. `context` must outlive the glide.
struct ClockGlideContext {
  CycleController& c;
  FramePassReport& report;
  std::uint32_t lookedAt = 0;  // when the clock's key was last tested
};
GlideWait ClockGlideWait(ClockGlideContext& context);

}  // namespace hourvane
