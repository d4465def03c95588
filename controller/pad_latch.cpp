#include "controller/pad_latch.h"

#include "host/host_natives.h"
#include "host/pad_controls.h"
#include "host/tick_counter.h"

namespace hourvane {

namespace {

// Whether all buttons of `combo` are held; every button is read.
bool ComboHeld(const ButtonCombo& combo) {
  bool all = true;
  for (std::size_t i = 0; i < combo.count; ++i) {
    all = IsDisabledControlPressed(kFrontendControls, PadButtonOf(combo.buttons[i]).control) && all;
  }
  return all;
}

// Whether every button of `inner` is also one of `outer`.
bool ComboWithin(const ButtonCombo& inner, const ButtonCombo& outer) {
  for (std::size_t i = 0; i < inner.count; ++i) {
    bool found = false;
    for (std::size_t j = 0; j < outer.count; ++j) found = found || inner.buttons[i] == outer.buttons[j];
    if (!found) return false;
  }
  return true;
}

bool Pressed(const ButtonCombo& combo, bool& wasHeld) {
  if (combo.count == 0) return false;
  const bool held = ComboHeld(combo);
  const bool pressed = held && !wasHeld;
  wasHeld = held;
  return pressed;
}

}  // namespace

PadReading ReadSetCombinations(PadLatch& latch, const Settings& s) {
  PadReading reading;
  reading.read = true;
  if (IsUsingKeyboardAndMouse(kFrontendControls)) {
    reading.keyboardInUse = true;
    return reading;
  }
  reading.cyclePressed = Pressed(s.cycleButton, latch.cycleHeld);
  reading.pausePressed = Pressed(s.pauseButton, latch.pauseHeld);
  if (reading.cyclePressed && reading.pausePressed) {
    if (s.cycleButton.count < s.pauseButton.count && ComboWithin(s.cycleButton, s.pauseButton)) {
      reading.cyclePressed = false;
      reading.cycleDropped = true;
    } else if (s.pauseButton.count < s.cycleButton.count && ComboWithin(s.pauseButton, s.cycleButton)) {
      reading.pausePressed = false;
      reading.pauseDropped = true;
    }
    if (reading.cycleDropped || reading.pauseDropped) reading.at = ReadTickCount();
  }
  return reading;
}

}  // namespace hourvane
