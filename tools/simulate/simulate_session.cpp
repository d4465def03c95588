// `hourvane simulate`'s session: the plug-in's real controller, pass by pass,
// on the simulated hook, with the keys, pad presses, saves and the game's own
// events at their times. What each pass did is told by the timeline.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <tuple>
#include "controller/announcer.h"
#include "controller/clock_transition.h"
#include "controller/cycle_controller.h"
#include "host/file_open.h"
#include "host/key_state.h"
#include "host/pad_controls.h"
#include "log/event_log.h"
#include "log/log_formats.h"
#include "plugin/module_entry.h"
#include "sim/sim_hook.h"
#include "tools/common/settings_lint.h"
#include "tools/common/tool_files.h"
#include "tools/common/tool_text.h"
#include "tools/simulate/simulate.h"
#include "tools/simulate/simulate_run.h"
#include "tools/simulate/simulate_saves.h"

namespace hourvane::simulate_internal {

namespace {

// Missions and deaths play in the simulated game at their times; the menu
// and loads hold or restart the script, between its passes. Each is told.
void ScheduleGameEvents(SimulateRun& s, std::uint64_t endMs) {
  const SimulateOptions& o = s.options;
  for (const SimulateGameEvent& event : o.game) {
    if (event.atMs > endMs) {
      s.result.warnings.push_back(std::string(GameEventName(event.kind)) + " at " +
                                  Seconds(event.atMs) + " is after the session ends at " +
                                  Seconds(endMs) + ": not played");
      continue;
    }
    if (event.kind != SimulateGameEvent::Kind::Death && event.atMs + event.lengthMs > endMs) {
      s.result.warnings.push_back(std::string(GameEventName(event.kind)) + " at " +
                                  Seconds(event.atMs) + " lasts past the session's end at " +
                                  Seconds(endMs) + ": what comes after the end is not played");
    }
    const std::uint64_t at = event.atMs - o.startMs;
    s.result.marks.push_back({SimulateMark::Kind::Game, event.atMs,
                              std::min(event.atMs + event.lengthMs, endMs),
                              GameEventName(event.kind)});
    switch (event.kind) {
      case SimulateGameEvent::Kind::Mission:
        SimScheduleGame({at, SimGameEvent::Kind::MissionStart, 0, 21, 0, true});
        SimScheduleGame({at + event.lengthMs, SimGameEvent::Kind::MissionEnd});
        Add(s, event.atMs, Rank::Start,
            "mission starts: the game pauses the clock and sets 21:00, which it holds");
        s.pauseChanges.emplace_back(event.atMs, true);
        s.result.clock.push_back({event.atMs, 21, 0});
        if (event.atMs + event.lengthMs <= endMs) {
          Add(s, event.atMs + event.lengthMs, Rank::Start,
              "mission ends: its cleanup sets the game clock running");
          s.pauseChanges.emplace_back(event.atMs + event.lengthMs, false);
        }
        break;
      case SimulateGameEvent::Kind::Death:
        SimScheduleGame({at, SimGameEvent::Kind::Death, 0, 0, 0, false, true});
        Add(s, event.atMs, Rank::Start,
            "death: the respawn sets the game clock running, waking in camp at 8:00");
        s.pauseChanges.emplace_back(event.atMs, false);
        s.result.clock.push_back({event.atMs, 8, 0});
        break;
      case SimulateGameEvent::Kind::Camp:
        SimScheduleGame({.atMs = at, .kind = SimGameEvent::Kind::Pace, .pace = kCampMsPerMinute});
        SimScheduleGame({.atMs = at + event.lengthMs,
                         .kind = SimGameEvent::Kind::Pace,
                         .pace = kGameMsPerMinute});
        Add(s, event.atMs, Rank::Start,
            "camp: the game runs the day at half speed (" + PaceText(kCampMsPerMinute) + ")");
        if (event.atMs + event.lengthMs <= endMs) {
          Add(s, event.atMs + event.lengthMs, Rank::Start,
              "camp ends: the game sets its standard pace (" + PaceText(kGameMsPerMinute) + ")");
        }
        break;
      case SimulateGameEvent::Kind::Menu:
      case SimulateGameEvent::Kind::Load: s.held.push_back(event); break;
    }
  }
}

// The saves due by now (and not after the session's end), each told at the
// moment the file changes: the first frame, glide step or moment of a menu
// or load at or after its time.
void SaveWhatIsDue(SimulateRun& s) {
  const SimulateOptions& o = s.options;
  const std::uint64_t now = o.startMs + SimElapsed();
  for (; s.nextSave < o.saves.size() && o.saves[s.nextSave].atMs <= now &&
         o.saves[s.nextSave].atMs <= o.startMs + o.forMs;
       ++s.nextSave) {
    const SimulateSave& save = o.saves[s.nextSave];
    const std::string told = SaveToWorkCopy(*s.copy, save);
    Add(s, now, Rank::Start,
        told + (save.atMs < now ? " (planned for " + Seconds(save.atMs) + ")" : ""));
    if (told.find("it now holds") != std::string::npos) s.fileHolds = save.file;
    s.result.marks.push_back({SimulateMark::Kind::Save, now, now, "save: " + save.file});
  }
}

// Moves time on outside the script (a menu, a load), saving on the way.
void AdvanceTo(SimulateRun& s, std::uint64_t elapsed) {
  const SimulateOptions& o = s.options;
  for (; s.nextSave < o.saves.size() && o.saves[s.nextSave].atMs - o.startMs <= elapsed &&
         o.saves[s.nextSave].atMs <= o.startMs + o.forMs;) {
    SimAdvanceTo(std::max(SimElapsed(), o.saves[s.nextSave].atMs - o.startMs));
    SaveWhatIsDue(s);
  }
  SimAdvanceTo(elapsed);
}

// The pause menu: the script is not resumed until it closes, while keys
// still arrive (their releases are old by then).
void PlayMenu(SimulateRun& s, const SimulateGameEvent& menu) {
  const std::uint64_t closes =
      std::min(menu.atMs + menu.lengthMs, s.options.startMs + s.options.forMs);
  Add(s, menu.atMs, Rank::Start,
      "pause menu open until " + Seconds(closes) + ": the script waits, keys still arrive");
  AdvanceTo(s, closes - s.options.startMs);
}

// A load: the hook deletes the script where it waits, and after the loading
// calls it again from its start. Releases not yet tested die with the run.
void PlayLoad(SimulateRun& s, CycleController& controller, const char* settingsPath,
              const SimulateGameEvent& load) {
  const SimulateOptions& o = s.options;
  const std::uint64_t restart = load.atMs + load.lengthMs;
  Add(s, load.atMs, Rank::Start,
      "save loaded: the script is deleted where it waits; it starts again at " + Seconds(restart));
  if (restart >= o.startMs + o.forMs) {
    AdvanceTo(s, o.forMs);
    return;
  }
  AdvanceTo(s, restart - o.startMs);
  // Played between passes: a pass under way (a glide) ends first.
  const std::uint64_t restarted = o.startMs + SimElapsed();
  TakeKeyDeliveries(s);
  for (const Delivery& d : s.queue) DeliverAny(s, d);
  s.queue.clear();
  for (std::uint32_t key : {s.cycleKey, s.pauseKey}) {
    if (s.pending[key].active)
      Resolve(s, key, false, "dropped: a save was loaded before it was tested");
  }
  SimClearRecords();
  CloseBanner(s);
  Add(s, restarted, Rank::Start,
      "script starts again: settings loaded from " +
          (s.fileHolds ? *s.fileHolds : "defaults (no file)"));
  s.passLogLines = 0;
  // The session's start-up runs before the script: the standard pace.
  GameSetPace(SimGame(), kGameMsPerMinute, SimTick());
  SimScriptGone(false);
  BeginRun(controller, settingsPath, true);
  CountLogLinesNotShown(s);
  s.loadLogs.clear();  // told among the lines of the new start
  NoteSettings(s, controller.settings);
  s.banner = {controller.banner.text, restarted, restarted, false};
}

// The game clock as it runs between settings, a point now and then, so
// that the picture draws it; and one where its pace changed, so that the
// line bends there.
void SampleClock(SimulateRun& s) {
  const std::uint64_t now = s.options.startMs + SimElapsed();
  const std::uint64_t every = std::max<std::uint64_t>(s.options.forMs / 1000, 1000);
  const bool paceChanged = SimGame().msPerGameMinute != s.lastPace;
  s.lastPace = SimGame().msPerGameMinute;
  if (now - s.lastSampleMs < every && !paceChanged) return;
  s.lastSampleMs = now;
  const GameModel& game = SimGame();
  s.result.clock.push_back({now, game.hour, game.minute, true});
}

void StartSimulateRun(SimulateRun& s, CycleController& controller, const char* settingsPath) {
  const SimulateOptions& o = s.options;
  SimReset({.startTick = s.clock.startTick,
            .frameMs = o.frameMs,
            .clockHour = o.clockHour,
            .clockMinute = o.clockMinute});
  ClearKeyStateTable();
  InstallEventLogSink({CatchLogLine, &s});
  DllMain(reinterpret_cast<ModuleHandle>(std::uintptr_t{0x180000000}), kProcessAttach, nullptr);
  const std::uint64_t endMs = o.startMs + o.forMs;
  ScheduleGameEvents(s, endMs);
  // A press, a change of device or a save planned after the end is warned
  // of, not made.
  const auto afterTheEnd = [&](const std::string& what, std::uint64_t atMs,
                               const char* notDone = "not pressed") {
    if (atMs <= endMs) return false;
    s.result.warnings.push_back(what + " at " + Seconds(atMs) + " is after the session ends at " +
                                Seconds(endMs) + ": " + notDone);
    return true;
  };
  for (const SimulateKey& key : o.keys) {
    if (afterTheEnd(KeyText(key.key), key.atMs)) continue;
    // Pressed a moment before, released at the planned time.
    const std::uint64_t at = key.atMs - o.startMs;
    SimScheduleKey({at >= 40 ? at - 40 : 0, key.key, 0, 0, 0});
    SimScheduleKey({at, key.key, 0, 1, 1});
  }
  for (const SimulateButtons& press : o.buttons) {
    if (afterTheEnd(ComboText(press.combo), press.atMs)) continue;
    // Held for a short press from the planned time.
    const std::uint64_t at = press.atMs - o.startMs;
    for (std::size_t i = 0; i < press.combo.count; ++i) {
      const std::uint32_t control = PadButtonOf(press.combo.buttons[i]).control;
      SimSchedulePad({at, SimPadEvent::Kind::Control, control, true});
      SimSchedulePad({at + kButtonPressMs, SimPadEvent::Kind::Control, control, false});
    }
    s.buttonPresses.push_back({press.atMs, press.atMs + kButtonPressMs, press.combo});
  }
  std::stable_sort(s.buttonPresses.begin(), s.buttonPresses.end(),
                   [](const SimulateRun::ButtonPress& a, const SimulateRun::ButtonPress& b) {
                     return a.downMs < b.downMs;
                   });
  for (const SimulateDevice& device : o.devices) {
    const char* change =
        device.keyboardAndMouse ? "the change to keyboard and mouse" : "the change to the pad";
    if (afterTheEnd(change, device.atMs, "not made")) continue;
    SimSchedulePad(
        {device.atMs - o.startMs, SimPadEvent::Kind::KeyboardAndMouse, 0, device.keyboardAndMouse});
    Add(s, device.atMs, Rank::Key,
        device.keyboardAndMouse ? "keyboard and mouse in use" : "the pad in use");
  }
  for (const SimulateSave& save : o.saves)
    afterTheEnd("the save of " + save.file, save.atMs, "not saved");
  s.result.clock.push_back({o.startMs, o.clockHour, o.clockMinute});
  s.fileHolds = o.ini;
  Add(s, o.startMs, Rank::Start,
      "script starts: settings loaded from " + (o.ini ? *o.ini : "defaults (no file)"));
  // A missing file makes the plug-in use the defaults; here no file was named.
  s.passLogLines = 0;
  BeginRun(controller, settingsPath, false);
  CountLogLinesNotShown(s);
  s.loadLogs.clear();  // told among the lines of the start
  NoteSettings(s, controller.settings);
  WarnOfTheFiles(s);
  s.banner = {controller.banner.text, o.startMs, o.startMs, false};
}

// Why the settings file cannot be read, or nothing when it can.
std::optional<std::string> UnreadableIni(const std::string& path) {
  if (auto why = NotASettingsFile(path)) return path + " " + *why;
  const OwnedFile file{OpenFileForReading(path.c_str())};
  if (!file) return "cannot read " + path + ": " + SystemReason(errno);
  return std::nullopt;
}

}  // namespace

}  // namespace hourvane::simulate_internal

namespace hourvane {

using namespace simulate_internal;  // the session, the timeline and the keys

namespace {

// Why the session cannot start: a settings file that cannot be read, or no
// folder for the saves.
std::optional<std::string> CannotStart(const SimulateOptions& options, WorkCopy& copy) {
  if (options.ini) {
    if (auto why = UnreadableIni(*options.ini)) return why;
  }
  for (const SimulateSave& save : options.saves) {
    if (auto why = UnreadableIni(save.file)) return why;
  }
  if (!options.saves.empty()) return MakeWorkCopy(options, copy);
  return std::nullopt;
}

// A mission that sets its hour again does it at the start of a frame: the
// first time in a pass is told, with the hour it set.
void NoteMissionHourReset(SimulateRun& s) {
  const GameModel& game = SimGame();
  if (game.missionHourResets == s.hourResetsSeen) return;
  s.hourResetsSeen = game.missionHourResets;
  if (s.hourResetAtMs != 0) return;
  s.hourResetAtMs = s.options.startMs + SimElapsed();
  s.hourResetTo = game.missionHour >= 0 ? game.missionHour : game.hour;
}

// A glide step's wait: the pause menu opening during it holds the script
// there until it closes; a load during it deletes the script where it
// waits, so nothing the pass does after this step reaches the game.
void HoldOrDeleteMidGlide(SimulateRun& s, std::uint32_t milliseconds) {
  if (s.nextHeld >= s.held.size()) return;
  const SimulateGameEvent& event = s.held[s.nextHeld];
  const std::uint64_t now = s.options.startMs + SimElapsed();
  if (event.atMs > now + milliseconds) return;
  if (event.kind == SimulateGameEvent::Kind::Menu) {
    ++s.nextHeld;
    PlayMenu(s, event);
  } else if (s.cutAtMs == 0) {
    s.cutAtMs = now;
    SimScriptGone(true);
  }
}

// At every wait of the script: saves due during a glide change the file
// then; a menu or a load due during a glide's wait is played there (see
// HoldOrDeleteMidGlide); and the frame that would run past the session's
// end is cut short to end with it.
void WatchWaits(SimulateRun& s) {
  SimSetWaitObserver([&s](std::uint32_t milliseconds) {
    SaveWhatIsDue(s);
    NoteMissionHourReset(s);
    if (milliseconds != 0) {
      HoldOrDeleteMidGlide(s, milliseconds);
      return;
    }
    const std::uint64_t now = SimElapsed(), end = s.options.forMs;
    s.lastPassEndElapsed = now;
    SimSetFrameMs(now < end ? static_cast<std::uint32_t>(
                                  std::min<std::uint64_t>(s.options.frameMs, end - now))
                            : 1);
  });
}

// One frame pass of the controller, and what it did told.
void RunPass(SimulateRun& s, CycleController& controller) {
  const SimulateOptions& options = s.options;
  SampleClock(s);
  const bool gamePausedBefore = SimGame().paused;
  s.hourResetAtMs = 0;
  s.passStartMs = s.lastPassStartMs = options.startMs + SimElapsed();
  s.soundsBeforePass = SimGame().sounds.size();
  s.pausesBeforePass = SimGame().pauseSettings.size();
  const FramePassReport report = RunFramePass(controller);
  if (s.hourResetAtMs != 0) {
    Add(s, s.hourResetAtMs, Rank::Start,
        "the mission sets its hour again: " + ClockText(s.hourResetTo, 0) +
            " (it holds its time while it runs)");
  }
  CountLogLinesNotShown(s);
  TellPace(s, report);
  // A reload comes first in its pass: the keys tested after it are the new ones.
  std::size_t reloadHead = kHeadsItself;
  if (report.actionCount > 0 && report.actions[0].action == ControllerAction::SettingsReloaded) {
    NoteSettings(s, controller.settings);
    // A banner on screen is drawn from now on naming the keys read.
    if (s.banner.text != controller.banner.text) {
      CloseBanner(s);
      const std::uint64_t at = s.clock.At(report.actions[0].announcedAt);
      s.banner = {controller.banner.text, at, at, false};
    }
    reloadHead = Add(s, s.clock.At(report.actions[0].announcedAt), Rank::Start,
                     "settings file read again: saved and settled");
  }
  AfterPass(s, report, gamePausedBefore, reloadHead);
  s.cutAtMs = 0;
}

}  // namespace

std::optional<SimulateResult> Simulate(const SimulateOptions& options, std::string& error) {
  WorkCopy copy;
  if (auto why = CannotStart(options, copy)) {
    error = *why;
    return std::nullopt;
  }
  const std::string settingsPath = !options.saves.empty() ? copy.file
                                   : options.ini          ? *options.ini
                                                          : std::string();
  const auto startTick = static_cast<std::uint32_t>(options.startMs);
  SimulateRun s{.options = options, .clock = {startTick, options.startMs}};
  s.copy = &copy;
  CycleController controller;
  StartSimulateRun(s, controller, settingsPath.c_str());
  WatchWaits(s);
  while (SimElapsed() < options.forMs) {
    SaveWhatIsDue(s);
    if (s.nextHeld < s.held.size() && s.held[s.nextHeld].atMs - options.startMs <= SimElapsed()) {
      const SimulateGameEvent& event = s.held[s.nextHeld++];
      if (event.kind == SimulateGameEvent::Kind::Menu) {
        PlayMenu(s, event);
      } else {
        PlayLoad(s, controller, settingsPath.c_str(), event);
      }
      continue;
    }
    RunPass(s, controller);
  }
  SimSetWaitObserver({});
  InstallEventLogSink({});
  if (!SimGame().fault.empty()) {
    error = "the simulated game refused a call of the plug-in: " + SimGame().fault;
    return std::nullopt;
  }
  FinishSimulateRun(s);
  return std::move(s.result);
}

}  // namespace hourvane
