// The pad: which combinations became held at this pass. A combination is
// pressed at the pass at which all its buttons are held and were not at the
// last pass that read them; the latch remembers that last reading.
#pragma once

#include <cstddef>
#include <cstdint>

#include "settings/settings.h"

namespace hourvane {

// The combinations, by their index: the cycle's and the pause's (in the
// player actions' order), then the clock's.
inline constexpr std::size_t kCombinations = 3;
inline constexpr std::size_t kClockCombination = 2;

// A gap between the end of one pass and the pad reading of the next that is
// longer than this means the script was held (the pause menu, where the pad
// navigates): no frame runs that slowly.
inline constexpr std::uint32_t kScriptHeldAfterMs = 250;

struct PadLatch {
  bool held[kCombinations] = {};
  // When the script last yielded to the game in this run; not yet at a
  // run's first pass.
  bool yielded = false;
  std::uint32_t yieldedAt = 0;
};

// The script yields to the game until a later frame: at a pass's end, or
// in a glide's wait while the clock's combination is read there.
inline void NoteYield(PadLatch& latch, std::uint32_t now) {
  latch.yielded = true;
  latch.yieldedAt = now;
}

// What one reading of the pad found.
struct PadReading {
  bool read = false;           // a combination is set, so the pad was asked
  bool keyboardInUse = false;  // it answered that keyboard and mouse are in use
  bool pressed[kCombinations] = {};
  // Found held, and not held at the last reading, by a pass that could not
  // see it become held: it waits for a new press. `firstPass`: the run's
  // first (else the script was held).
  bool heldUnseen[kCombinations] = {};
  bool firstPass = false;
  // Held at this reading and at the last: no press.
  bool stillHeld[kCombinations] = {};
  // Two became held at once and one holds the other's buttons: the larger
  // is the press, the smaller is dropped (at `at`).
  bool dropped[kCombinations] = {};
  std::uint32_t at = 0;
};

// Reads the pad when a combination is set: one device call, then each
// button of each set combination. Nothing is read, and nothing is pressed,
// while keyboard and mouse are in use: the front-end controls are bound to
// keys too. At a run's first pass, and after the script was held, a
// combination found held is not pressed: it became held while the script
// could not see it, and acts only when released and pressed again.
PadReading ReadSetCombinations(PadLatch& latch, const Settings& settings);
// Inline: without a combination set, a pass makes no pad call at all.
inline PadReading ReadPad(PadLatch& latch, const Settings& settings) {
  if (settings.cycleButton.count == 0 && settings.pauseButton.count == 0 &&
      settings.clockButton.count == 0)
    return {};
  return ReadSetCombinations(latch, settings);
}

// The clock's combination alone, read as above (a glide's wait reads it,
// and no other): nothing without one.
PadReading ReadClockCombination(PadLatch& latch, const Settings& settings);

}  // namespace hourvane
