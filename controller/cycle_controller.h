// The module's one script: loads the settings, then one pass per frame —
// banner, cycle key, pause key, auto-advance, notice, wait for the next frame.
#pragma once

#include <cstddef>
#include <cstdint>

#include "controller/clock_transition.h"
#include "controller/controller_state.h"
#include "host/press_fate.h"
#include "settings/settings_loader.h"

namespace hourvane {

// An index into one of a pass report's arrays (below); kNone: nothing.
using PassIndex = std::uint8_t;
inline constexpr PassIndex kNone = 0xFF;

// What became of the release a pass's test of a key found (None: it found
// none to tell).
struct KeyOutcome {
  PressFate fate = PressFate::None;
  std::uint32_t release = 0;         // that release's number (the key table's)
  PassIndex action = kNone;          // Acted: the action it set off, in `actions`
  KeyCode key{0};                    // the key the pass tested (the action's, in effect then)
  std::uint32_t testedAt = 0;        // tick at which the pass tested the key
  std::uint32_t lastActionTime = 0;  // TooSoon: the action it came too soon after
  TestedKeys otherThan;              // NotABinding: the keys tested when its key was none
};

// What became of a pad combination the pass's reading found held (None:
// not held, or the pad not read).
struct ButtonOutcome {
  PressFate fate = PressFate::None;
  PassIndex action = kNone;          // Acted: the action it set off, in `actions`
  ButtonCombo combo;                 // the action's combination in effect (none: not set)
  std::uint32_t testedAt = 0;        // tick of the read that found it newly held
  std::uint32_t lastActionTime = 0;  // TooSoon: the action it came too soon after
};

// What became of each player action's key and combination in a pass.
struct PressOutcome {
  KeyOutcome key;
  ButtonOutcome button;
};

// The pause calls a pass made: PAUSE_CLOCK(1) or (0).
struct PauseCallMade {
  std::uint32_t at;
  bool pause;
};
// A sound a pass played, and its names as they were.
struct SoundMade {
  std::uint32_t at;
  SoundName name, soundSet;
};
// A line of time.log an action wrote: its number in the log.
struct LogLineMade {
  std::uint64_t number;
};
// A notice an action showed, as it was when shown (a later one in the same
// pass takes its slot), named by its announcement's log line.
struct NoticeMade {
  std::uint32_t at;
  std::uint64_t announcement;
  char text[kNoticeCapacity];
};
// A text the pass drew: `text` is the storage the game reads it from; a
// notice is named by its announcement's log line (the banner: 0).
struct TextDrawnByPass {
  bool drawn = false;
  std::uint32_t at = 0;
  const char* text = nullptr;
  std::uint64_t announcement = 0;
};

// An action and what it made, by index into the pass's arrays: its glide,
// its pause call, its sound, its log line (every action writes one) and its
// notice; a reload also the lines its load logged (their numbers). An
// action is in the report from its start: one whose glide the hook cut
// short (a load deleted the script) was never announced.
struct ActionTaken {
  ControllerAction action;
  TimePreset preset;  // as handed to Announce
  Trigger trigger;    // the key or the combination (AutoAdvance: Key)
  bool announced;
  std::uint32_t announcedAt;  // tick of the announcement
  PassIndex glide, pauseCall, sound, logLine, notice;
  std::uint64_t firstLoadLine, loadLines;
};

// A toggle of the clock on screen by its key or its combination: when, by
// which (a key's release by its number in the key table), whether it
// showed the clock or hid it, and whether it came in a glide's wait. A
// toggle is no action: it makes no sound, notice or log line, and no
// debounce holds it.
struct ClockToggle {
  std::uint32_t at;
  Trigger trigger;  // Key or Button
  bool shown;       // the clock is shown after it
  bool inGlide;
  std::uint32_t release;  // Key: the release it took
};
inline constexpr std::size_t kClockTogglesKept = 8;

// What a pass did with the clock on screen.
struct ClockReport {
  // The pass's own test of the clock's key and combination (Acted: it
  // toggled the clock; `action` names nothing, as a toggle is no action;
  // the combination pressed in the same pass as the key's release is the
  // same press: Dropped).
  PressOutcome press;
  bool noted = false;  // the pass noted anything below (a pass that did not left it all as new)
  ClockToggle toggles[kClockTogglesKept];  // in their order: the pass's test, then its glides'
  std::uint8_t toggleCount = 0;
  std::uint32_t togglesNotKept = 0;  // past kClockTogglesKept
  TextDrawnByPass drawn;    // the pass's last drawing: its own, after the notice, or a glide's
  bool hourShared = false;  // its hour is the one the day's pace step read
  std::uint32_t glideFrames = 0;  // frames of the pass's glides it was drawn on
};

// The steps of a pass that may act, each at most once a pass: the reload,
// a press of each player action, the timer. Of them, the cycle press and the
// timer glide; the presses and the held pause call the clock's pause.
inline constexpr std::size_t kActingSteps = 2 + kPlayerActionCount;
inline constexpr std::size_t kGlidingSteps = 2;
inline constexpr std::size_t kPausingSteps = kPlayerActionCount + 1;

// What one frame pass did, for whoever runs the controller and wants facts
// rather than re-deriving them from its rules. Each action names what set it
// off (its trigger) and what it made. Only the first `count` entries of an
// array hold anything: the rest are left as they were, as the pass runs
// every frame.
struct FramePassReport {
  std::uint32_t startedAt = 0;
  PressOutcome presses[kPlayerActionCount];  // by PlayerAction
  bool padRead = false;                      // a combination is set, so the pad was asked
  bool keyboardInUse = false;                // it answered that keyboard and mouse are in use
  bool missionAsked = false;    // the pass would have acted on the clock, so it asked the game
  bool missionRunning = false;  // and a mission owned the clock: the pass stood aside
  PassIndex pauseHeld = kNone;  // the pause call that applied the player's pause again
  PaceReport pace;              // DayLength: the pace read, and set
  TextDrawnByPass banner, notice;
  ClockReport clock;
  // The pass is over: its last wait, scriptWait(0), is under way (a glide's
  // waits come before it, frame by frame too while the clock is shown).
  bool over = false;
  ActionTaken actions[kActingSteps];  // in the order they were taken
  ClockGlide glides[kGlidingSteps];   // in the order they ran (the last may be under way)
  PauseCallMade pauseCalls[kPausingSteps];
  SoundMade sounds[kActingSteps];
  LogLineMade logLines[kActingSteps];
  NoticeMade notices[kActingSteps];
  std::uint8_t actionCount = 0, glideCount = 0, pauseCallCount = 0, soundCount = 0,
               logLineCount = 0, noticeCount = 0;
};

// What a run's start did: the settings it read and the lines that logged,
// and the pause of the last run it lifted.
struct RunStartReport {
  std::uint64_t run = 0;  // runs of the script since the module was loaded; 1: the first
  std::uint32_t at = 0;
  SettingsFileRead read;
  bool afterLoad = false;       // the hook started the script again
  bool keysCleared = false;     // and the key table was cleared: its releases are no presses
  bool pauseLifted = false;     // PAUSE_CLOCK(0) for the pause the last run held
  bool missionAsked = false;    // whether a mission runs, asked for that
  bool missionRunning = false;  // and it did: the pause was left to it
};

// Sets the initial state, fixes the banner's end, loads the settings from
// `settingsPath` (which must outlive the run: with ReloadOnSave it is read
// again when saved); says what the load read. With `inEffect` (the settings
// of a run before, not inside `controller`), a setting whose lines are all
// skipped keeps its value there, as at a reload.
SettingsFileRead StartController(CycleController& controller, const char* settingsPath,
                                 const Settings* inEffect = nullptr);

// One frame: a look for a saved settings file (with ReloadOnSave), banner,
// pad, the clock's key, cycle key, pause key, auto-advance, the day's pace
// (with DayLength), notice, the clock (while shown), then scriptWait(0). `report` says what it did
// (and, during the pass's waits, what it has done so far).
void RunFramePass(CycleController& controller, FramePassReport& report);
inline FramePassReport RunFramePass(CycleController& controller) {
  FramePassReport report;
  RunFramePass(controller, report);
  return report;
}

// What the script does at its start. After a load (`afterLoad`: the hook
// started the script again; `controller` holds what the last run left), the
// key table starts empty and a pause the last run held is lifted (unless a
// mission owns the clock); then StartController, keeping the pace the last
// run set and reading the file as a reload does: a setting whose lines are
// all skipped keeps the last run's value. The first run reads from the
// defaults.
RunStartReport BeginRun(CycleController& controller, const char* settingsPath, bool afterLoad);

// BeginRun, then frame passes for as long as the host runs the script.
// The hook may delete the script's fiber at any wait (a save is loaded) and
// call the script again: the run's state lives outside the fiber, so the next
// run's start releases what the last one held; the key table starts empty,
// and a pause the last run held is lifted, so that game and plug-in agree.
void Run(const char* settingsPath);

// The module is loaded (or unloaded): no run came before the next. Releases
// what the last run held; allocates nothing.
void ForgetLastRun();

// What the script's run did, for a tool that runs the real script under a
// simulated hook: its start, and the pass under way (or the last one, at its
// final wait).
const RunStartReport& RunStartOfScript();
const FramePassReport& PassOfScript();

}  // namespace hourvane
