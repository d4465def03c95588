// The module's one script: loads the settings, then one pass per frame —
// banner, cycle key, pause key, auto-advance, notice, wait for the next frame.
#pragma once

#include <cstddef>
#include <cstdint>

#include "controller/clock_transition.h"
#include "controller/controller_state.h"

namespace hourvane {

// What became of a key's release in a pass.
enum class ReleaseOutcome : std::uint8_t {
  NotReported,  // no release less than 100 ms old
  Acted,        // accepted: its action is in `actions`
  TooSoon,      // consumed and dropped: within 500 ms of the last action
  Stale,        // the key's last event is a release that came too long ago to count
  Dropped,  // a combination dropped: another press acted in the pass, or a larger combination did
};

struct KeyOutcome {
  ReleaseOutcome outcome = ReleaseOutcome::NotReported;
  std::uint32_t testedAt = 0;        // tick at which the pass tested the key
  std::uint32_t lastActionTime = 0;  // TooSoon: the action it came too soon after
  std::uint32_t releasedAt = 0;      // Stale: the tick of that release
};

// What became of a pad combination in a pass.
struct ButtonOutcome {
  ReleaseOutcome outcome = ReleaseOutcome::NotReported;  // NotReported, Acted or TooSoon
  std::uint32_t testedAt = 0;        // tick of the read that found it newly held
  std::uint32_t lastActionTime = 0;  // TooSoon: the action it came too soon after
};

// The pause call an action made, if any.
enum class PauseCall : std::uint8_t { None, Run, Pause };

// An action and what it emitted, in this order: its pause call, its sound,
// its log line (every action writes one) and its notice.
struct ActionTaken {
  ControllerAction action;
  TimePreset preset;          // as handed to Announce
  std::uint32_t announcedAt;  // tick of the announcement
  Trigger trigger;            // the key or the combination (AutoAdvance: Key)
  PauseCall pauseCall = PauseCall::None;
  bool sounded = false;  // it played its sound
};

// The steps of a pass that may act, each at most once a pass: the reload,
// a press of each player action, the timer. Of them, the cycle press and the
// timer glide.
inline constexpr std::size_t kActingSteps = 2 + kPlayerActionCount;
inline constexpr std::size_t kGlidingSteps = 2;

// What one frame pass did, for whoever runs the controller and wants facts
// rather than re-deriving them from its rules. Each action names what set it
// off (its trigger): the key, the combination, the timer, a saved file.
// What became of each player action's key and combination in a pass.
struct PressOutcome {
  KeyOutcome key;
  ButtonOutcome button;
};

struct FramePassReport {
  PressOutcome presses[kPlayerActionCount];  // by PlayerAction
  bool padRead = false;                      // a combination is set, so the pad was asked
  bool keyboardInUse = false;                // it answered that keyboard and mouse are in use
  bool missionAsked = false;    // the pass would have acted on the clock, so it asked the game
  bool missionRunning = false;  // and a mission owned the clock: the pass stood aside
  bool pauseHeld = false;       // the player's pause was applied again
  PaceReport pace;              // DayLength: the pace read, and set
  // Only the first actionCount and glideCount entries hold anything; the
  // rest are left unset, as the pass runs every frame.
  ActionTaken actions[kActingSteps];  // in the order they were taken
  std::size_t actionCount = 0;
  ClockGlide glides[kGlidingSteps];  // in the order they ran
  std::size_t glideCount = 0;
};

// Sets the initial state, fixes the banner's end, loads the settings from
// `settingsPath` (which must outlive the run: with ReloadOnSave it is read
// again when saved).
void StartController(CycleController& controller, const char* settingsPath);

// One frame: a look for a saved settings file (with ReloadOnSave), banner,
// pad, cycle key, pause key, auto-advance, the day's pace (with DayLength),
// notice, then scriptWait(0).
FramePassReport RunFramePass(CycleController& controller);

// What the script does at its start. After a load (`afterLoad`: the hook
// started the script again; `controller` holds what the last run left), the
// key table starts empty and a pause the last run held is lifted (unless a
// mission owns the clock); then StartController, keeping the pace the last
// run set.
void BeginRun(CycleController& controller, const char* settingsPath, bool afterLoad);

// BeginRun, then frame passes for as long as the host runs the script.
// The hook may delete the script's fiber at any wait (a save is loaded) and
// call the script again: the run's state lives outside the fiber, so the next
// run's start releases what the last one held; the key table starts empty,
// and a pause the last run held is lifted, so that game and plug-in agree.
void Run(const char* settingsPath);

// The module is loaded (or unloaded): no run came before the next. Releases
// what the last run held; allocates nothing.
void ForgetLastRun();

}  // namespace hourvane
