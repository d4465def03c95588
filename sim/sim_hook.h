// The simulated script hook that native builds link in place of the real one.
// Time is simulated: scriptWait moves it on (0 to the next frame, N by N ms),
// key events are delivered through the registered callback at their planned
// times, and every host call is recorded with its tick. The script function
// never returns, so a run ends from inside scriptWait: the simulator throws a
// stop signal there that only SimRunScript catches. No sleeping; the tick
// counter may be read from any thread, like the real one, so a test can call
// the keyboard callback from a thread of its own. At each scriptWait the game
// renders the frame's texts, reading them through the pointers it was given.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "host/script_hook.h"
#include "sim/game_model.h"

namespace hourvane {

enum class HostCallKind {
  ScriptRegister,      // value: module handle
  ScriptUnregister,    // value: module handle
  KeyboardRegister,    // value: callback address
  KeyboardUnregister,  // value: callback address
  ScriptWait,          // value: milliseconds
  NativeInit,          // value: hash
  NativePush,          // value: the 64-bit slot
  NativeCall,          // value: the result slot's content after the call
  KeyDelivered,        // hook to plug-in: value: key code; isUp in `detail`
};

struct HostCall {
  std::uint32_t tick;
  std::uint64_t elapsedMs;  // since the simulation was reset
  HostCallKind kind;
  std::uint64_t value;
  std::int32_t detail = 0;
};

struct SimConfig {
  std::uint32_t startTick = 0;  // the tick counter at elapsed 0; may be near 2^32
  // What scriptWait(0) lasts. 0 stands time still, for driving frame passes
  // by hand (SimRunScript refuses it: the run would never end).
  std::uint32_t frameMs = 16;
  std::int32_t clockHour = 12;
  std::int32_t clockMinute = 0;
  // The game clock's rate while not paused; 0 stands it still.
  std::uint32_t msPerGameMinute = kGameMsPerMinute;
  bool record = true;  // false: no history kept (benchmarks)
  // Another mod's script runs before ours every frame and sets its own text
  // style, as scripts sharing the game do.
  bool foreignScript = false;
  // SimRunScript's end comes between frame passes, as a session's does: a
  // pass under way then (a glide) runs to its end, and no pass starts at
  // or after it. Otherwise the run ends at the first wait past it.
  bool finishPassAtEnd = false;
};

struct SimKeyEvent {
  std::uint64_t atMs;  // elapsed time of delivery
  std::uint32_t key;
  int withAlt = 0;
  int wasDown = 1;
  int isUp = 1;
};

// A change of the pad at elapsed `atMs`: a front-end control (its hash) down
// or up, or the player taking up keyboard and mouse (or putting them down).
struct SimPadEvent {
  std::uint64_t atMs;
  enum class Kind : std::uint8_t { Control, KeyboardAndMouse } kind;
  std::uint32_t control = 0;  // Control: its hash
  bool on = false;            // held; or keyboard and mouse in use
  std::uint32_t press = 0;    // Control: the driver's number of the press it is part of
};

// What the game itself does at elapsed `atMs`:
// - MissionStarts: the mission flag goes up, the clock is paused and set to
//   hour:minute (holdHour: the mission sets that hour again whenever it
//   differs), and the pace set to `pace` (0: left as it is); MissionEnds:
//   its cleanup, which sets the standard pace and unpauses the clock;
// - CampStarts, CampEnds: a camp runs the day at half speed, and sets the
//   standard pace when it shuts down;
// - PaceSet: a script of the game sets the clock's pace to `pace` (a
//   chore's, the steering of the clock);
// - Death: the respawn unpauses the clock (wakeInCamp: and sets 8:00);
// - MenuOpens: the pause menu is open for `lengthMs`: the script is not
//   resumed meanwhile, while key events still arrive;
// - SaveLoaded: the script's fiber is deleted where it waits, without
//   unwinding it, and after `lengthMs` of loading the session's start-up
//   sets the standard pace and the script function is called again from
//   its start;
// or, with `call`, a driver's own doing at that moment (a file saved).
struct SimGameEvent {
  std::uint64_t atMs;
  Happening what = Happening::MissionStarts;
  std::uint64_t lengthMs = 0;
  std::int32_t hour = 21, minute = 0;
  bool holdHour = false;
  bool wakeInCamp = false;
  std::uint32_t pace = kMissionMsPerMinute;
  std::function<void()> call = {};
};

// Starts a new simulation: time 0, nothing registered, nothing recorded.
void SimReset(const SimConfig& config = {});
void SimScheduleKey(const SimKeyEvent& event);
// The file at `path` was saved now: from now on its stamp's write time is
// this moment's, whatever the real file system's clock says (it may not
// tell two quick saves apart). Sizes and existence are the file's own.
void SimFileSaved(const char* path);
// How many times the plug-in read a file's stamp.
std::uint64_t SimFileStampReads();
// A change of the pad, seen by the game from the first frame at or after it.
void SimSchedulePad(const SimPadEvent& event);
// A game event, applied when time reaches it.
void SimScheduleGame(const SimGameEvent& event);
// `call` runs when time reaches `atMs`, among the game's events.
void SimScheduleCall(std::uint64_t atMs, std::function<void()> call);
// How many times the script function was started again after a load.
std::uint64_t SimScriptRestarts();

// A release of `key` at elapsed `atMs`.
void SimScheduleRelease(std::uint64_t atMs, std::uint32_t key);
// Runs the registered script until elapsed `untilMs`; returns when time is up.
// A load deletes the script where it waits and starts it again, as the hook
// does: the frames of the old run are abandoned without being unwound.
// Returns false when no script is registered, or frames last 0 ms, or the
// script made a native call the game cannot take (SimGame().fault says which;
// the run ends at that call).
bool SimRunScript(std::uint64_t untilMs);
// Moves time on to `untilMs` outside the script, delivering key events.
void SimAdvanceTo(std::uint64_t untilMs);
// For a driver that runs frame passes itself and plays a load inside one:
// from now on the script's native calls reach nothing, as those of a fiber
// the hook deleted where it waited (false: a new run's calls reach the game).
void SimScriptGone(bool gone);

// Called when the script gets control back: after a wait (with its
// argument), and before the script function is called (again) from its
// start (with kScriptStarts).
inline constexpr std::uint32_t kScriptStarts = 0xFFFFFFFFu;
void SimSetResumeObserver(std::function<void(std::uint32_t milliseconds)> observer);

// Called when a load deletes the script where it waits, before the script's
// frames are abandoned: what the run did so far is still there to read.
void SimSetScriptDeletedObserver(std::function<void()> observer);

// Called right after each key event is delivered to the plug-in's callback:
// what the key table made of it is there to read.
void SimSetKeyObserver(std::function<void(const SimKeyEvent& event)> observer);

// Sets what scriptWait(0) lasts from now on (at least 1 ms).
void SimSetFrameMs(std::uint32_t frameMs);
// Called at every scriptWait, with its argument, before time moves on: the
// script's work up to that wait is done and recorded. The observer may
// schedule keys (after SimElapsed()), change the frame length and clear the
// records. An empty function removes it.
void SimSetWaitObserver(std::function<void(std::uint32_t milliseconds)> observer);
// Whether a wait of 0 ms under way ends a frame pass: by default every one
// does. A driver that runs the real script tells a pass's end from the
// frame-by-frame waits inside it (a glide while the clock is on screen);
// SimConfig::finishPassAtEnd ends the run only at a pass's end. An empty
// function goes back to the default.
void SimSetPassEndTest(std::function<bool()> test);
// Forgets the recorded host calls and the game's history, keeping the state.
void SimClearRecords();

std::uint32_t SimTick();
std::uint64_t SimElapsed();
const std::vector<HostCall>& SimHostCalls();
GameModel& SimGame();
ScriptFunction SimRegisteredScript();
KeyboardCallback SimRegisteredKeyboard();

}  // namespace hourvane
