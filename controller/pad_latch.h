// The pad: which combinations became held at this pass. A combination is
// pressed at the pass at which all its buttons are held and were not at the
// last pass that read them; the latch remembers that last reading.
#pragma once

#include <cstddef>
#include <cstdint>

#include "settings/settings.h"

namespace hourvane {

// The two combinations, the cycle's and the pause's, by their index.
inline constexpr std::size_t kCombinations = 2;

struct PadLatch {
  bool held[kCombinations] = {};
};

// What one reading of the pad found.
struct PadReading {
  bool read = false;           // a combination is set, so the pad was asked
  bool keyboardInUse = false;  // it answered that keyboard and mouse are in use
  bool pressed[kCombinations] = {};
  // Both became held at once and one holds the other's buttons: the larger
  // is the press, the smaller is dropped (at `at`).
  bool dropped[kCombinations] = {};
  std::uint32_t at = 0;
};

// Reads the pad when a combination is set: one device call, then each
// button of each set combination. Nothing is read, and nothing is pressed,
// while keyboard and mouse are in use: the front-end controls are bound to
// keys too.
PadReading ReadSetCombinations(PadLatch& latch, const Settings& settings);
// Inline: without a combination set, a pass makes no pad call at all.
inline PadReading ReadPad(PadLatch& latch, const Settings& settings) {
  if (settings.cycleButton.count == 0 && settings.pauseButton.count == 0) return {};
  return ReadSetCombinations(latch, settings);
}

}  // namespace hourvane
