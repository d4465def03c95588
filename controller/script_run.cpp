// The script's run: where its state lives between passes and across the
// hook's restarts, and what a run's start does before its first pass.
#include <cstdint>
#include <utility>

#include "controller/cycle_controller.h"
#include "host/host_natives.h"
#include "host/key_state.h"
#include "host/tick_counter.h"

namespace hourvane {

namespace {

// Whether a mission owns the clock as a run starts: asked once, and never
// when the player wants us to act during missions too.
bool MissionRunsAtStart(const CycleController& c, RunStartReport& start) {
  if (c.settings.actDuringMissions) return false;
  start.missionAsked = true;
  start.missionRunning = GetMissionFlag();
  return start.missionRunning;
}

// The state of the script's run. Not on the script's stack: the hook may
// delete the fiber without unwinding it, and the next run's start releases
// what this one held.
CycleController g_run;
bool g_runStarted = false;
RunStartReport g_runStart;
FramePassReport g_pass;

}  // namespace

void ForgetLastRun() {
  g_run = CycleController{};
  g_runStarted = false;
  g_runStart = {};
}

RunStartReport BeginRun(CycleController& controller, const char* settingsPath, bool afterLoad) {
  RunStartReport start;
  start.afterLoad = afterLoad;
  start.at = ReadTickCount();
  const bool pausedByLastRun = afterLoad && controller.clockPaused;
  // The game keeps its pace across a load (its start-up sets the standard
  // one): what we set last is still what we set last.
  const DayPace paceOfLastRun = controller.pace;
  // The player's choice of the clock on screen holds across a load.
  const bool clockShownByLastRun = controller.clock.shown;
  // After a load the file is read as a save is: a setting whose lines are
  // all skipped keeps the value the last run had (a typo kept through a
  // reload is not lost at the next load); only a freshly loaded module
  // reads from the defaults.
  Settings lastRunsSettings;
  if (afterLoad) {
    // Keys released while the game was loading are not presses of this run.
    ClearKeyStateTable();
    start.keysCleared = true;
    lastRunsSettings = std::move(controller.settings);
  }
  start.read = StartController(controller, settingsPath, afterLoad ? &lastRunsSettings : nullptr);
  controller.pace = paceOfLastRun;
  if (afterLoad) {
    controller.clock.shown = ClockShownAfterRead(clockShownByLastRun, lastRunsSettings.showClock,
                                                 controller.settings.showClock);
  }
  // The game does not restore our pause on a load: it and we agree that the
  // clock runs, as at a first start. Unless a mission runs (a checkpoint
  // retry goes on with it): the mission owns the clock, holds it stopped,
  // and its cleanup lifts every pause anyway.
  if (pausedByLastRun && !MissionRunsAtStart(controller, start)) {
    PauseClock(0);
    start.pauseLifted = true;
  }
  return start;
}

void Run(const char* settingsPath) {
  const bool afterLoad = g_runStarted;
  g_runStarted = true;
  const std::uint64_t run = g_runStart.run + 1;
  g_runStart = BeginRun(g_run, settingsPath, afterLoad);
  g_runStart.run = run;
  for (;;) RunFramePass(g_run, g_pass);
}

const RunStartReport& RunStartOfScript() { return g_runStart; }
const FramePassReport& PassOfScript() { return g_pass; }

}  // namespace hourvane
