// What the timeline's two files share: the record the timeline is built
// in, and the pieces each tells that the other calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/simulate/simulate_facts.h"

namespace hourvane::simulate_internal::timeline {

// A text on screen, told when it is over: its first and last frame.
struct OpenText {
  bool open = false;
  std::uint64_t announcedMs = 0;
  std::string text;
  std::optional<std::pair<std::uint64_t, std::uint64_t>> drawn;
  std::size_t cause = kNoEvent;
};

struct Builder {
  const SimulateOptions& o;
  const SessionFacts& f;
  PressJudge judge;
  std::vector<SimulateEvent> events = {};  // causes: indices here
  SimulateResult result = {};
  OpenText notice = {};
  std::uint64_t announcements = 0;  // notices so far
  std::size_t nextGame = 0, nextSave = 0, nextStop = 0;
  std::vector<std::pair<std::uint64_t, bool>> pauseChanges = {};  // for the paused spans
};

inline std::uint64_t Ms(const Builder& b, std::uint32_t tick) { return MsAt(b.o, b.f, tick); }
inline std::uint64_t EndMs(const Builder& b) { return b.o.startMs + b.o.forMs; }

inline std::size_t Add(Builder& b, std::uint64_t atMs, EventWhat what,
                       std::size_t cause = kNoEvent) {
  b.events.push_back({atMs, std::move(what), cause});
  return b.events.size() - 1;
}

// What a reason of the game did: the changes that name it as their cause.
GameDid WhatTheGameDid(const Builder& b, std::size_t reason, GameDid::Kind kind);

// An action's notice is on screen from now: told once it is over.
void OpenNotice(Builder& b, const NoticeMade& made, std::size_t cause);

// A run's start: what its load read and logged, and a pause it lifted.
void TellRunStart(Builder& b, std::size_t run);

// One frame pass: the game's hour set again, our pace, a reload, the
// presses, and what each action made, under what set it off.
void TellPass(Builder& b, std::size_t p);

}  // namespace hourvane::simulate_internal::timeline
