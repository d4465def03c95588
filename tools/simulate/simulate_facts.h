// What a simulated session gathers: the facts the plug-in reported (each
// run's start, each pass's report with the fates of the presses it saw, what
// its key table made of each key event, its log) and those the simulated
// game recorded (its happenings, the pad's changes and the answers to each
// reading, the sounds, the texts, the clock). One pure function makes the
// timeline of them alone (simulate_timeline.cpp).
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
// and the releases the key table held untested as it began.
struct RunFacts {
  RunStartReport start = {};
  std::optional<std::string> fileHolds = {};  // none: no file
  std::vector<UntestedRelease> untested = {};
};

// How a pass ended: at its final wait; cut by a load that deleted the
// script; or held by the pause menu when the session ended.
enum class PassEnd : std::uint8_t { Finished, CutByLoad, HeldAtEnd };

// A frame pass in which something happened (passes in which nothing did are
// not kept): its report, what the game recorded up to its end, and what held
// the pad's controls as it began.
struct PassFacts {
  std::size_t run = {};  // index in SessionFacts::runs
  FramePassReport report = {};
  std::uint32_t endedAt = {};  // tick of its final wait, or of what cut it
  PassEnd end = PassEnd::Finished;
  bool gamePausedAtStart = false;
  std::vector<std::uint32_t> padsHeld = {};    // the presses holding controls as it began
  std::vector<PadAnswer> padAnswers = {};      // whose press held each control it found held
  std::vector<PadChange> pads = {};            // the pad's changes up to its end, since the last
  std::vector<SoundPlayed> sounds = {};        // the game's record of its sound calls, in turn
  std::size_t firstRecord = 0, endRecord = 0;  // the game's records up to its end, since the last
};

// A key event as the hook delivered it, and what the key table made of it.
struct KeyDelivery {
  std::uint32_t tick = {}, key = {};
  bool up = {};
  bool menuOpen = {};  // the pause menu held the script
  KeyEventTaken taken = {};
};

// The lines of a load past the first kept: how many, and the last one's tick.
struct LoadLinesNotKept {
  std::uint64_t afterNumber = {};  // the number of the last line kept before them
  std::uint64_t count = {};
  std::uint32_t lastTick = {};
};

struct SessionFacts {
  std::uint64_t startMs = {},
                endMs = {};      // the session on the tick clock: --start, and --for after
  std::uint32_t startTick = {};  // the tick at its start
  std::int32_t clockHour = {}, clockMinute = {};  // the game's clock then
  std::vector<RunFacts> runs = {};
  std::vector<PassFacts> passes = {};
  std::vector<TextShown> shown = {};
  std::vector<ClockOnScreen> clockShown = {};
  std::vector<LogLine> log = {};
  std::vector<LoadLinesNotKept> linesNotKept = {};
  std::vector<KeyDelivery> keys = {};  // in the order delivered, so by number
  std::vector<PadChange> padsAfterTheLastPass = {};
  FramePassReport lastReport = {};  // the plug-in's report at the end
  std::vector<DeviceChange> devices = {};
  std::vector<GameRecord> game = {};   // passes name theirs; the rest came after the last
  std::vector<ClockPoint> clock = {};  // the plug-in's settings and readings as it ran
  std::vector<SettingsSaved> saves = {};
  std::vector<UntestedRelease> untestedAtEnd = {};  // what the key table held at the end
  bool endedWhileLoading = false;                   // the script was deleted then
  std::uint64_t lastPassEndMs = 0;                  // elapsed at the last pass's final wait
  std::vector<std::string> warnings = {};
};

// A tick of the session as its own milliseconds (a session is under 2^32 ms).
inline std::uint64_t MsAt(const SessionFacts& facts, std::uint32_t tick) {
  return facts.startMs + static_cast<std::uint32_t>(tick - facts.startTick);
}

// The timeline, the clock and the paused spans, made from the facts alone.
SimulateResult BuildTimeline(const SessionFacts& facts);

}  // namespace hourvane::simulate_internal
