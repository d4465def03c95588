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

// Whether the game's frames since the script last yielded were the
// script's too: not at a run's first pass, nor after the script was held.
bool SeenSinceLastYield(const PadLatch& latch, std::uint32_t now) {
  return latch.yielded && static_cast<std::uint32_t>(now - latch.yieldedAt) <= kScriptHeldAfterMs;
}

// The device in use: keyboard and mouse, and nothing is read; else whether
// the frames since the last yield were seen.
bool PadInUse(PadReading& reading, const PadLatch& latch, bool& seen) {
  reading.read = true;
  if (IsUsingKeyboardAndMouse(kFrontendControls)) {
    reading.keyboardInUse = true;
    return false;
  }
  seen = SeenSinceLastYield(latch, ReadTickCount());
  reading.firstPass = !latch.yielded;
  return true;
}

}  // namespace

PadReading ReadSetCombinations(PadLatch& latch, const Settings& s) {
  PadReading reading;
  bool seen = false;
  if (!PadInUse(reading, latch, seen)) return reading;
  const ButtonCombo* combos[kCombinations] = {&s.cycleButton, &s.pauseButton, &s.clockButton};
  for (std::size_t i = 0; i < kCombinations; ++i) {
    ReadCombination(*combos[i], latch.held[i], seen, reading, i);
  }
  // Of two that became held at once, one holding the other's buttons, the
  // player pressed the larger.
  bool pressed[kCombinations];
  for (std::size_t i = 0; i < kCombinations; ++i) pressed[i] = reading.pressed[i];
  for (std::size_t i = 0; i < kCombinations; ++i) {
    for (std::size_t j = 0; j < kCombinations; ++j) {
      if (!pressed[i] || !pressed[j] || !ButtonsWithin(*combos[i], *combos[j])) continue;
      reading.pressed[i] = false;
      reading.dropped[i] = true;
      reading.at = ReadTickCount();
    }
  }
  return reading;
}

PadReading ReadClockCombination(PadLatch& latch, const Settings& s) {
  PadReading reading;
  bool seen = false;
  if (s.clockButton.count == 0 || !PadInUse(reading, latch, seen)) return reading;
  ReadCombination(s.clockButton, latch.held[kClockCombination], seen, reading, kClockCombination);
  return reading;
}

}  // namespace hourvane
