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
    if (ButtonsWithin(s.cycleButton, s.pauseButton)) {
      reading.cyclePressed = false;
      reading.cycleDropped = true;
    } else if (ButtonsWithin(s.pauseButton, s.cycleButton)) {
      reading.pausePressed = false;
      reading.pauseDropped = true;
    }
    if (reading.cycleDropped || reading.pauseDropped) reading.at = ReadTickCount();
  }
  return reading;
}

}  // namespace hourvane
