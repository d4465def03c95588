// What a simulated session gathers, for simulate's own files: the facts the
// plug-in reported (each run's start, each pass's report, the lines of its
// log with their numbers) and those the simulated game recorded (its own
// changes with their reasons, the key events the hook delivered, the clock
// as it was set and as it ran). simulate_session.cpp gathers them; the
// timeline is made from them by one pure function (simulate_timeline.cpp).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "controller/cycle_controller.h"
#include "sim/game_model.h"
#include "tools/simulate/simulate.h"

namespace hourvane::simulate_internal {

// A run of the script: how it started, and what the settings file held then.
struct RunFacts {
  RunStartReport start = {};
  std::optional<std::string> fileHolds = {};  // none: no file
};

// What the key table held for a key when the script stopped: the releases
// later events replaced before a test saw them.
struct KeyLeft {
  std::uint32_t key = {};
  std::uint32_t replaced = {}, replacedAt = {};
};

// The script stopped (a load deleted it, or the session ended): its keys
// then, and what the key table held for them.
struct ScriptStop {
  std::uint32_t tick = {};
  std::uint32_t cycleKey = {}, pauseKey = {};
  std::vector<KeyLeft> keysLeft = {};
};

// How a pass ended: at its final wait; cut by a load that deleted the
// script; or held by the pause menu when the session ended.
enum class PassEnd : std::uint8_t { Finished, CutByLoad, HeldAtEnd };

// A frame pass in which something happened (an action, a key or pad test
// that found something, a pad press held, the game's own changes, a run's
// first pass, a pass cut short): its report, and the game's changes taken
// at its end. Passes in which nothing happened are not kept.
struct PassFacts {
  std::size_t run = {};  // index in SessionFacts::runs
  FramePassReport report = {};
  std::uint32_t endedAt = {};  // tick of its final wait, or of what cut it
  PassEnd end = PassEnd::Finished;
  bool gamePausedAtStart = false;
  std::size_t firstGameChange = 0, endGameChange = 0;  // the game's changes taken at its end
};

// A text the game rendered, frame after frame: the banner of a run, or the
// notice of one announcement (the `notice`th of the session).
struct TextShown {
  bool isNotice = {};
  std::size_t run = {};
  std::uint64_t notice = {};
  std::string text = {};
  std::uint32_t fromTick = {}, untilTick = {};  // its first and last frame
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

struct KeyEventFact {
  std::uint32_t tick = {};
  std::uint32_t key = {};
  bool up = {};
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
  std::vector<TextShown> shown = {};
  std::vector<LogLineFact> logLines = {};
  std::vector<LoadLinesNotKept> linesNotKept = {};
  std::vector<KeyEventFact> keyEvents = {};
  std::vector<GameChange> game = {};  // causes are indices here
  std::vector<ClockSetFact> clockSets = {};
  std::vector<ClockReading> clockReadings = {};
  std::vector<SaveFact> saves = {};
  std::vector<ScriptStop> stops = {};  // at each load, and at the end
  std::uint64_t lastPassEndMs = 0;     // elapsed at the last pass's final wait
  std::vector<std::string> warnings = {};
};

// A tick of the session as its own milliseconds (a session is under 2^32 ms).
inline std::uint64_t MsAt(const SimulateOptions& options, const SessionFacts& facts,
                          std::uint32_t tick) {
  return options.startMs + static_cast<std::uint32_t>(tick - facts.startTick);
}

// The timeline, the clock and the paused spans, made from the facts alone.
SimulateResult BuildTimeline(const SimulateOptions& options, const SessionFacts& facts);

// What became of a key release or a pad press, and the action of the pass
// it set off (kNone: none).
struct PressJudged {
  SimulateEvent event = {};
  PassIndex action = kNone;
};

// What became of the key releases and pad presses, told pass by pass as the
// timeline is made: each judged once, when the facts settle it.
struct PressJudge {
  const SimulateOptions& options;
  const SessionFacts& facts;
  std::size_t nextKeyEvent = 0;  // key events not yet looked at
  struct Release {
    std::uint32_t key = {}, tick = {};
  };
  std::vector<Release> pending = {};  // releases not yet judged, in time order
  struct Pad {
    SimulateButtons press = {};
    bool judged = false;
    bool sawAPass = false;               // a pass read the pad while it was held
    ButtonCombo cycle = {}, pause = {};  // the combinations in effect at the last such pass
  };
  std::vector<Pad> pads = {};  // in time order
};
PressJudge StartJudging(const SimulateOptions& options, const SessionFacts& facts);
std::vector<PressJudged> JudgeAtPass(PressJudge& judge, std::size_t pass);
// The script stopped (a load, or the end): the releases its key table held,
// and those delivered until `untilMs` (the next run's start, or the end).
std::vector<PressJudged> JudgeAtStop(PressJudge& judge, const ScriptStop& stop, bool atEnd,
                                     std::uint64_t untilMs);
// The pad presses no pass settled, once the session is over.
std::vector<PressJudged> JudgePadsLeft(PressJudge& judge);

}  // namespace hourvane::simulate_internal
