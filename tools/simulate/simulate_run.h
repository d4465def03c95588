// `hourvane simulate`'s own parts, for its files alone: the run's record,
// which the session fills pass by pass, and the timeline's lines made from
// what each pass reports. simulate_session.cpp drives the simulated game and
// the controller; simulate_timeline.cpp turns facts into lines;
// simulate_keys.cpp tells what became of each key and pad press.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controller/cycle_controller.h"
#include "host/key_state.h"
#include "settings/button_names.h"
#include "sim/game_model.h"
#include "tools/simulate/simulate.h"
#include "tools/simulate/simulate_saves.h"

namespace hourvane::simulate_internal {

// Lines the plug-in logs in one pass (a load of the settings file logs one
// per bad line, at the start and at each reload), shown one by one; the rest
// are counted.
constexpr std::uint64_t kLogLinesShownPerPass = 100;

// Events of one moment are listed in this order.
enum class Rank { Start, Key, Glide, Pause, Sound, Banner, Notice, Log, Pace };

// An event heads its own lines unless it is what another caused: then it is
// told under that one (its head), whatever came between.
constexpr std::size_t kHeadsItself = ~std::size_t{0};

struct RankedEvent {
  SimulateEvent event;
  Rank rank;
  std::size_t head = kHeadsItself;  // index in SimulateRun::events
  bool dropped = false;             // made by a pass that a load cut short after it: never seen
};

// Ticks shown as the session's own milliseconds (a session is under 2^32 ms).
struct Clock {
  std::uint32_t startTick;
  std::uint64_t startMs;
  std::uint64_t At(std::uint32_t tick) const {
    return startMs + static_cast<std::uint32_t>(tick - startTick);
  }
};

struct PendingRelease {
  bool active = false;
  std::uint32_t tick = 0;
};

struct Delivery {
  std::uint32_t tick, key;
  bool isUp;
};

struct SimulateRun {
  const SimulateOptions& options;
  Clock clock{};
  SimulateResult result{};
  std::vector<RankedEvent> events{};
  std::uint32_t cycleKey = kKeyF1, pauseKey = kKeyF2;  // as the settings give them
  PendingRelease pending[kKeyStateSlots]{};            // by key code
  std::vector<Delivery> queue{};  // delivered, not yet matched with the key's test
  struct ButtonPress {
    std::uint64_t downMs, upMs;
    ButtonCombo combo;
    bool resolved = false;
  };
  std::vector<ButtonPress> buttonPresses{};  // planned, in time order
  // The presses down by now and not yet told of: a window that moves along
  // the planned presses, so each pass looks at the few held around it, not
  // at every press of the session.
  std::size_t nextPress = 0;                 // the first press not yet down
  std::uint64_t passStartMs = 0;             // when the current pass began
  std::vector<std::size_t> heldPresses{};    // indices into buttonPresses
  ButtonCombo cycleButton{}, pauseButton{};  // as the settings give them
  std::uint64_t passLogLines = 0;  // skipped lines logged in the current pass (or the start)
  std::uint64_t lastLogMs = 0;     // when the last of them was
  SimulateNotice banner{}, notice{};
  bool noticeOpen = false;
  // The game clock's pause as it changed, by our calls and the game's own,
  // for the paused spans; the banners of earlier runs (a load starts a new
  // one); the menus and loads still to come; the clock sampled as it runs.
  std::vector<std::pair<std::uint64_t, bool>> pauseChanges{};
  std::vector<SimulateNotice> banners{};
  std::vector<SimulateGameEvent> held{};
  std::size_t nextHeld = 0;
  std::uint64_t lastSampleMs = 0;
  // The lines of the current pass's time.log that its actions wrote (one
  // each, in their order), and those a reload in it wrote for skipped
  // settings, as indices in `events`: told under what caused them.
  std::vector<std::size_t> actionLogs{};
  std::vector<std::size_t> loadLogs{};
  // The game's records made before the pass began (by a new run's start
  // after a load): no action of the pass made them.
  std::size_t soundsBeforePass = 0, pausesBeforePass = 0;
  std::size_t noticeHead = kHeadsItself;  // what caused the open notice
  // The saves still to come, played on the work copy at their times.
  const WorkCopy* copy = nullptr;
  std::size_t nextSave = 0;
  std::uint64_t lastPassStartMs = 0;
  std::uint64_t lastPassEndElapsed = 0;       // where the last pass's final wait began
  std::uint32_t lastPace = kGameMsPerMinute;  // the clock's pace at the last sample
  // Whose content the settings file holds: the --ini file, or the last save.
  std::optional<std::string> fileHolds{};
  // A load that falls inside the current pass (a glide) deletes the script
  // there: what the pass did from then on never happens. 0: no such load.
  std::uint64_t cutAtMs = 0;
  // The mission's resets of its hour: how many seen, and the first of the
  // current pass (0: none yet) with the hour it set.
  std::uint64_t hourResetsSeen = 0;
  std::uint64_t hourResetAtMs = 0;
  std::int32_t hourResetTo = 0;
};

// The line of what set off each action of a pass (a press, the timer's
// glide, a reload), by the action's place in FramePassReport::actions.
using ActionHeads = std::size_t[4];

// ---- the timeline's lines (simulate_timeline.cpp) ----

// A pace as the timeline tells it.
std::string PaceText(std::uint32_t msPerGameMinute);

// Adds an event; returns its index.
std::size_t Add(SimulateRun& s, std::uint64_t atMs, Rank rank, std::string text);

void CatchLogLine(void* context, std::string_view line, std::uint32_t tick);

// After the start or a pass: how many of its log lines were not shown.
void CountLogLinesNotShown(SimulateRun& s);

// The keys and combinations in effect, after the start or a reload; and a
// warning, as check gives, when the text cannot be seen.
void NoteSettings(SimulateRun& s, const Settings& settings);

// A file in which no line names a setting (saved as UTF-16, say, or all
// comments) gives the defaults without a word from the plug-in: said here,
// as check would say it.
void WarnOfTheFiles(SimulateRun& s);

// What the pass did, each action told under what set it off: `reloadHead`
// is the line of a reload the pass began with.
void AfterPass(SimulateRun& s, const FramePassReport& report, bool gamePausedBefore,
               std::size_t reloadHead);

// The banner of the run that ends (at the session's end, or at a load).
void CloseBanner(SimulateRun& s);

// What the pass did with the clock's pace (DayLength), as the report says.
void TellPace(SimulateRun& s, const FramePassReport& report);

void FinishSimulateRun(SimulateRun& s);

// ---- keys and pad presses (simulate_keys.cpp) ----

// Tells what became of the key's pending release; returns the line's index.
std::size_t Resolve(SimulateRun& s, std::uint32_t key, bool accepted, const std::string& why);

// Applies what the pass's test of `key` found; an accepted release heads
// its action's lines.
void JudgeKey(SimulateRun& s, std::uint32_t key, const KeyOutcome& outcome,
              const FramePassReport& report, ActionHeads& heads);

std::size_t ResolvePress(SimulateRun& s, SimulateRun::ButtonPress& press, std::uint64_t atMs,
                         const std::string& why);

// What the pass did with the pad's combinations; an accepted press heads
// its action's lines.
void JudgeButtons(SimulateRun& s, const FramePassReport& report, ActionHeads& heads);

// The key events the hook delivered since the records were last cleared:
// those of the plug-in's keys wait for their key's test, the others are
// told at once.
void TakeKeyDeliveries(SimulateRun& s);

// A delivery of any key, judged by the keys in effect now.
void DeliverAny(SimulateRun& s, const Delivery& d);

// The releases too old for the pass's test, and any later one, of keys that
// are neither action's by the keys in effect at the test (after a reload the
// pass began with).
void JudgeOtherKeys(SimulateRun& s, std::uint32_t testedAt);

}  // namespace hourvane::simulate_internal
