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

// Whether the combination became held since the last reading: pressed, or
// held unseen when the pass could not see its frames.
void ReadCombination(const ButtonCombo& combo, bool& wasHeld, bool seenSinceLastPass,
                     PadReading& reading, std::size_t i) {
  if (combo.count == 0) return;
  const bool held = ComboHeld(combo);
  reading.pressed[i] = held && !wasHeld && seenSinceLastPass;
  reading.heldUnseen[i] = held && !wasHeld && !seenSinceLastPass;
  reading.stillHeld[i] = held && wasHeld;
  wasHeld = held;
}

// Whether the game's frames since the last pass were the script's too: not
// at a run's first pass, nor after the script was held.
bool SeenSinceLastPass(const PadLatch& latch, std::uint32_t now) {
  return latch.passEnded &&
         static_cast<std::uint32_t>(now - latch.passEndedAt) <= kScriptHeldAfterMs;
}

}  // namespace

PadReading ReadSetCombinations(PadLatch& latch, const Settings& s) {
  PadReading reading;
  reading.read = true;
  if (IsUsingKeyboardAndMouse(kFrontendControls)) {
    reading.keyboardInUse = true;
    return reading;
  }
  const bool seen = SeenSinceLastPass(latch, ReadTickCount());
  reading.firstPass = !latch.passEnded;
  const ButtonCombo* combos[kCombinations] = {&s.cycleButton, &s.pauseButton};
  for (std::size_t i = 0; i < kCombinations; ++i) {
    ReadCombination(*combos[i], latch.held[i], seen, reading, i);
  }
  if (reading.pressed[0] && reading.pressed[1]) {
    for (std::size_t i = 0; i < kCombinations; ++i) {
      if (ButtonsWithin(*combos[i], *combos[1 - i])) {
        reading.pressed[i] = false;
        reading.dropped[i] = true;
        reading.at = ReadTickCount();
      }
    }
  }
  return reading;
}

}  // namespace hourvane
