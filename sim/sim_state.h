// The simulated hook's state, shared by its two halves: the side tests
// and tools drive (sim_hook.cpp) and the functions the plug-in imports
// (sim_imports.cpp).
#pragma once

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "sim/sim_hook.h"

namespace hourvane::sim_internal {

struct SimStop {};    // thrown from scriptWait when the run's time is up
struct GameFault {};  // thrown from nativeCall when the game cannot take the call

struct Simulation {
  Simulation();  // out of line: only the first Sim() makes it
  SimConfig config;
  std::uint64_t elapsed = 0;
  std::uint64_t runEnd = 0;
  bool scriptRunning = false;
  ModuleHandle module = nullptr;
  ScriptFunction script = nullptr;
  KeyboardCallback keyboard = nullptr;
  std::vector<SimKeyEvent> pendingKeys;  // sorted by time, stable
  std::size_t nextKey = 0;
  std::vector<SimPadEvent> pendingPad;  // sorted by time, stable
  std::size_t nextPad = 0;
  std::vector<SimGameEvent> pendingGame;  // sorted by time, stable
  std::size_t nextGame = 0;
  std::uint64_t restarts = 0;
  // Where a load takes the simulation back to: the script is abandoned
  // mid-wait, as the hook deletes its fiber, and started again.
  std::jmp_buf restartPoint;
  std::vector<std::pair<std::string, std::uint64_t>> saves;  // path, write time
  std::uint64_t saveCount = 0;
  std::uint64_t fileStampReads = 0;
  std::vector<HostCall> calls;
  GameModel game;
  NativeCallFrame native;
  std::function<void(std::uint32_t)> waitObserver;
  std::function<void()> deletedObserver;
  std::function<void(std::uint32_t)> resumeObserver;
  std::function<bool()> passEndTest;  // empty: every wait of 0 ms ends a pass
  std::function<void(const SimKeyEvent&)> keyObserver;
  bool scriptGone = false;  // its fiber was deleted mid-pass: its calls reach nothing
};

// The one simulation of the process (inline, so that each half's calls,
// native calls among them, reach it without a call of their own).
inline Simulation& Sim() {
  static Simulation sim;
  return sim;
}

// The tick at `elapsed` ms into the simulation, and now.
inline std::uint32_t TickAt(std::uint64_t elapsed) {
  return Sim().config.startTick + static_cast<std::uint32_t>(elapsed);
}
inline std::uint32_t NowTick() { return TickAt(Sim().elapsed); }

// Notes a call of the plug-in's in the record (when recording): a test
// and a branch on every call the plug-in makes, the note itself apart.
void RecordCall(HostCallKind kind, std::uint64_t value, std::int32_t detail);
[[gnu::always_inline]] inline void Record(HostCallKind kind, std::uint64_t value,
                                          std::int32_t detail = 0) {
  if (Sim().config.record) RecordCall(kind, value, detail);
}

// Moves time on to `until` with keys, the pad and the game's events in
// their order; a load and the pause menu are left to the script's wait.
void MoveTimeTo(std::uint64_t until);

// Adds `event` to a schedule kept in time order (after those of its time),
// dropping the events already played (before `next`), so that a long run's
// schedule stays small.
template <class Event>
void InsertInTimeOrder(std::vector<Event>& schedule, std::size_t& next, const Event& event) {
  schedule.erase(schedule.begin(), schedule.begin() + static_cast<std::ptrdiff_t>(next));
  next = 0;
  const auto at = std::upper_bound(schedule.begin(), schedule.end(), event.atMs,
                                   [](std::uint64_t t, const Event& e) { return t < e.atMs; });
  schedule.insert(at, event);
}

}  // namespace hourvane::sim_internal
