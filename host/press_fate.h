// What became of a press: a key's release, or a pad combination becoming
// held. The plug-in names each where it takes the branch that decides it:
// the frame pass in its report, the key table for a release no test saw.
#pragma once

#include <cstdint>

namespace hourvane {

enum class PressFate : std::uint8_t {
  None,         // nothing to tell
  Acted,        // it set off its action (a press a mission holds acts by saying so)
  TooSoon,      // within the debounce after the last action
  TooOld,       // a release older than the release window when a test found it
  Replaced,     // a later event of its key came before a test saw it
  NotABinding,  // a release of a key that neither action had when it came
  Untested,     // still untested in the key table when a new run cleared it, or at the end
  Dropped,      // another press acted in the pass, or a larger combination held this one's buttons
  HeldAtRunStart,  // a combination found held at a run's first pass: it waits for a new press
  HeldAfterAHold,  // found held at the first pass after the script was held: it waits too
  StillHeld,       // held at the last reading as well: a press acts when its buttons go down
};

}  // namespace hourvane
