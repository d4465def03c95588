// The timeline's builder, shared by the files that tell the session's
// events: the facts it reads, the events told so far (causes are indices
// into them) and what telling them needs. Each Tell* adds the events of
// one kind of fact.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/simulate/simulate_facts.h"

namespace hourvane::simulate_internal {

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
  std::vector<std::size_t> glideOfPass = {};  // by pass: the event of its first glide
};

inline std::uint64_t Ms(const Builder& b, std::uint32_t tick) { return MsAt(b.f, tick); }

inline std::size_t Add(Builder& b, std::uint64_t atMs, EventWhat what,
                       std::size_t cause = kNoEvent) {
  b.events.push_back({atMs, std::move(what), cause});
  return b.events.size() - 1;
}

// ---- the presses (simulate_timeline_presses.cpp) ----

// A release the key table held untested when it was cleared for a new run
// (`at`: Loading) or the session ended.
void TellUntested(Builder& b, const UntestedRelease& release, Circumstance at);
// The pass's tests of the keys and of the combinations, each with its
// fate; `heads`: by action, the event that set it off.
void TellKeyFates(Builder& b, const FramePassReport& r, std::vector<std::size_t>& heads);
void TellButtonFates(Builder& b, const PassFacts& pass, std::vector<std::size_t>& heads);
void TellToggleInGlides(Builder& b, const PassFacts& pass);
// The pad's presses from the game's records of its controls.
void GatherPads(Builder& b, const std::vector<PadChange>& changes, const FramePassReport& report);
// The presses and releases no pass told a fate of: what the game saw.
void TellPadsLeft(Builder& b);
void TellReleasesLeft(Builder& b);

// ---- the game's own doings (simulate_timeline_game.cpp) ----

void TellTheGamesDoings(Builder& b);

}  // namespace hourvane::simulate_internal
