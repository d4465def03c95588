// What the timeline's two files share: the record the timeline is built
// in, and the pieces each tells that the other calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/simulate/simulate_facts.h"

namespace hourvane::simulate_internal::timeline {

// A press of the pad, as the game recorded its controls.
struct PadPress {
  std::uint32_t id = 0;
  ButtonCombo combo = {};
  const PadChange* down = nullptr;  // its first control down
  // The plug-in's report taken with that change: of the pass it fell in,
  // or that began after it (the last one's, after the last).
  const FramePassReport* report = nullptr;
  bool up = false;  // let go within the session
  bool told = false;
};

struct Builder {
  const SessionFacts& f;
  std::vector<SimulateEvent> events = {};  // causes: indices here
  SimulateResult result = {};
  std::vector<bool> releaseTold = {};  // by index in f.keys
  std::vector<PadPress> pads = {};     // in the order they first went down
  std::vector<std::pair<std::uint64_t, bool>> pauseChanges = {};  // for the paused spans
};

inline std::uint64_t Ms(const Builder& b, std::uint32_t tick) { return MsAt(b.f, tick); }

inline std::size_t Add(Builder& b, std::uint64_t atMs, EventWhat what,
                       std::size_t cause = kNoEvent) {
  b.events.push_back({atMs, std::move(what), cause});
  return b.events.size() - 1;
}

// The release of the key table's number `number` is told with `told`, once
// (NotABinding: with the keys tested then); its event's index, or kNoEvent.
std::size_t TellRelease(Builder& b, std::uint32_t number, PressTold told,
                        TestedKeys otherThan = {});
// A release the key table held untested when it was cleared for a new run
// (`at`: Loading) or the session ended.
void TellUntested(Builder& b, const UntestedRelease& release, Circumstance at);

// The presses of the pad, told no fate yet, that a pass's reading found
// holding `combo`'s buttons: the one that made it held, when it became held.
std::vector<PadPress*> PadsHolding(Builder& b, const PassFacts& pass, const ButtonCombo& combo,
                                   bool becameHeld);

// A run's start: what its load read and logged, a pause it lifted, and the
// releases it cleared.
void TellRunStart(Builder& b, std::size_t run);

// One frame pass: our pace, a reload, the presses, and what each action
// made, under what set it off.
void TellPass(Builder& b, std::size_t p);

}  // namespace hourvane::simulate_internal::timeline
