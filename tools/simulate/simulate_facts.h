// What a simulated session gathers, for simulate's own files: the facts the
// plug-in reported (each run's start, each pass's report with the fates of
// the presses it saw, what its key table said of each key event, the lines
// of its log) and those the simulated game recorded (its own changes with
// their reasons, the pad's changes and the answers to each reading, the
// sounds it heard, the texts it rendered, the clock as it was set and ran).
// simulate_session.cpp gathers them; the timeline is made from them by one
// pure function (simulate_timeline.cpp).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "controller/cycle_controller.h"
#include "host/key_state.h"
#include "sim/game_model.h"
#include "tools/simulate/simulate.h"

namespace hourvane::simulate_internal {

// A run of the script: how it started, what the settings file held then,
// and the releases the key table held untested as it began (a run after a
// load clears them).
struct RunFacts {
  RunStartReport start = {};
  std::optional<std::string> fileHolds = {};  // none: no file
  std::vector<UntestedRelease> untested = {};
};

// How a pass ended: at its final wait; cut by a load that deleted the
// script; or held by the pause menu when the session ended.
enum class PassEnd : std::uint8_t { Finished, CutByLoad, HeldAtEnd };

// A frame pass in which something happened (an action, a fate, a press
// first held, the game's own changes, a run's first pass, a pass cut
// short): its report, what the game recorded during it, and what held its
// controls when it began. Passes in which nothing happened are not kept.
struct PassFacts {
  std::size_t run = {};  // index in SessionFacts::runs
  FramePassReport report = {};
  std::uint32_t endedAt = {};  // tick of its final wait, or of what cut it
  PassEnd end = PassEnd::Finished;
  bool gamePausedAtStart = false;
  std::vector<std::uint32_t> padsHeld = {};  // the presses holding controls as it began
  std::vector<PadAnswer> padAnswers = {};    // whose press held each control it found held
  std::vector<PadChange> pads = {};          // the pad's changes up to its end, since the last
  std::vector<SoundPlayed> sounds = {};      // the game's record of its sound calls, in turn
  std::size_t firstGameChange = 0, endGameChange = 0;  // the game's changes made during it
};

// A key event as the hook delivered it, and what the key table made of
// it: its number, and the release it replaced before a test saw it.
struct KeyDelivery {
  std::uint32_t tick = {}, key = {};
  bool up = {};
  bool menuOpen = {};  // the pause menu held the script
  KeyEventTaken taken = {};
};

// The frames a notice (named by its announcement's log line) or a banner
// was on screen.
struct ShownFrames {
  std::uint64_t announcement = {};  // a notice's; 0: a banner
  std::size_t run = {};             // a banner's
  std::string text = {};
  std::uint32_t fromTick = {}, untilTick = {};
};

struct LogLineFact {
  std::uint64_t number = {};
  std::uint32_t tick = {};
  bool ofALoad = {};
  std::string text = {};  // printable
};
// The lines of a load past the first kept: how many, and the last one's tick.
struct LoadLinesNotKept {
  std::uint64_t afterNumber = {};  // the number of the last line kept before them
  std::uint64_t count = {};
  std::uint32_t lastTick = {};
};

struct SaveFact {
  std::uint32_t tick = {};
  std::string file = {};
  std::string error = {};  // empty: saved
};

// The clock read as it ran, at a pass's start; and a setting of the clock
// by the plug-in.
struct ClockReading {
  std::uint32_t tick = {};
  std::int32_t hour = {}, minute = {};
  std::uint32_t msPerGameMinute = {};
};
struct ClockSetFact {
  std::uint32_t tick = {};
  std::int32_t hour = {}, minute = {};
};

struct SessionFacts {
  std::uint32_t startTick = {};  // the tick at the session's start
  std::vector<RunFacts> runs = {};
  std::vector<PassFacts> passes = {};
  std::vector<ShownFrames> shown = {};
  std::vector<LogLineFact> logLines = {};
  std::vector<LoadLinesNotKept> linesNotKept = {};
  std::vector<KeyDelivery> keys = {};  // in the order delivered, so by number
  std::vector<PadChange> padsAfterTheLastPass = {};
  FramePassReport lastReport = {};  // the plug-in's report at the end
  std::vector<DeviceChange> devices = {};
  std::vector<GameChange> game = {};  // causes are indices here
  std::vector<ClockSetFact> clockSets = {};
  std::vector<ClockReading> clockReadings = {};
  std::vector<SaveFact> saves = {};
  std::vector<UntestedRelease> untestedAtEnd = {};  // what the key table held at the end
  bool endedWhileLoading = false;                   // the script was deleted then
  std::uint64_t lastPassEndMs = 0;                  // elapsed at the last pass's final wait
  std::vector<std::string> warnings = {};
};

// A tick of the session as its own milliseconds (a session is under 2^32 ms).
inline std::uint64_t MsAt(const SimulateOptions& options, const SessionFacts& facts,
                          std::uint32_t tick) {
  return options.startMs + static_cast<std::uint32_t>(tick - facts.startTick);
}

// The timeline, the clock and the paused spans, made from the facts alone.
SimulateResult BuildTimeline(const SimulateOptions& options, const SessionFacts& facts);

}  // namespace hourvane::simulate_internal
