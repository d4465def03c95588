// `hourvane simulate`'s session: the plug-in's real script runs under the
// simulated hook as the game runs it, with the keys, pad presses, saves and
// the game's own events at their times. The session only gathers facts:
// what the plug-in reports of each run and pass, the lines of its log, and
// what the simulated game records. The timeline is made from them alone.
#include <fmt/format.h>

#include <algorithm>

#include "controller/cycle_controller.h"
#include "host/file_open.h"
#include "host/key_state.h"
#include "host/pad_controls.h"
#include "log/event_log.h"
#include "plugin/module_entry.h"
#include "sim/sim_files.h"
#include "sim/sim_hook.h"
#include "tools/common/settings_lint.h"
#include "tools/common/tool_files.h"
#include "tools/common/tool_text.h"
#include "tools/simulate/simulate_facts.h"
#include "tools/simulate/simulate_plan.h"

namespace hourvane::simulate_internal {

namespace {

// Lines a load of the settings file logs (one per bad line, at a run's start
// and at a reload) are kept up to this many; the rest are counted.
constexpr std::uint64_t kLoadLinesKept = 100;

// Where a text's span on screen was last drawn: the game's frame, and the
// pass (the index it has, or would have, in the session's passes).
struct SpanDrawn {
  std::uint64_t frame = 0;
  std::size_t pass = 0;
};

// The session under way: its facts, and what gathering them needs.
struct Session {
  const SimulateOptions& options;
  SessionFacts facts = {};
  std::uint64_t loadLines = 0;  // lines of the load under way
  bool inPass = false;          // the script is inside a pass's waits (a glide)
  std::uint64_t lastReadingMs = 0;
  std::uint32_t lastPace = kGameMsPerMinute;
  bool gamePausedAtStart = false;            // the game's clock at the start of the pass under way
  std::vector<std::uint32_t> padsHeld = {};  // the presses holding controls as it began
  std::vector<std::uint32_t> padsSeen = {};  // presses held at a pass kept before
  bool runStarting = false;                  // the pass under way is a run's first
  std::uint64_t passFirstFrame = 0;          // the game's frame the pass under way began in
  std::vector<SpanDrawn> lastDrawn = {};     // of each span in facts.shown
};

Session* g_session = nullptr;  // the script function finds the session here

// The name the plug-in reads its settings file by: the simulated game serves
// it as the file --ini names, then as the one each save saved. No file of
// the user's has this name.
constexpr const char* kSettingsName = "";

// The script the simulated hook runs: the plug-in's own, on the session's
// settings file (the plug-in's RunScript names the game's).
void SessionScript() { Run(kSettingsName); }

// The file whose content the settings file holds now, as the game serves it.
std::optional<std::string> FileHeld() {
  const std::string* file = SimServedFile(kSettingsName);
  return file != nullptr && !file->empty() ? std::optional(*file) : std::nullopt;
}

void CatchLogLine(void* context, const LogLineWritten& line) {
  Session& s = *static_cast<Session*>(context);
  // A file of millions of bad lines logs millions of lines as it loads: the
  // first of each load are kept, the rest counted.
  if (line.ofARun && ++s.loadLines > kLoadLinesKept) {
    auto& notKept = s.facts.linesNotKept;
    if (s.loadLines == kLoadLinesKept + 1) notKept.push_back({line.number - 1, 0, 0});
    ++notKept.back().count;
    notKept.back().lastTick = line.tick;
    return;
  }
  s.facts.log.push_back({line.number, line.tick, line.ofARun, Printable(line.text)});
}

void HoldLog(void* context, bool begin) {
  if (begin) static_cast<Session*>(context)->loadLines = 0;
}

// The records the game made since they were last taken: the plug-in's
// clock settings, the game's own doings, the device's.
void TakeRecords(Session& s) {
  GameModel& game = SimGame();
  for (const ClockSetting& set : game.clockSettings) {
    s.facts.clock.push_back({MsAt(s.facts, set.tick), set.hour, set.minute});
  }
  s.facts.game.insert(s.facts.game.end(), game.happened.begin(), game.happened.end());
  s.facts.devices.insert(s.facts.devices.end(), game.deviceChanges.begin(),
                         game.deviceChanges.end());
  SimClearRecords();
}

// The releases the key table holds untested, key by key.
std::vector<UntestedRelease> UntestedReleases() {
  std::vector<UntestedRelease> untested;
  for (std::uint32_t key = 0; key < kKeyStateSlots; ++key) {
    if (const UntestedRelease release = UntestedReleaseOf(key); release.number != 0)
      untested.push_back(release);
  }
  return untested;
}

// Whether a press held as the pass began was held at no pass kept before.
bool PadFirstHeld(Session& s) {
  bool first = false;
  for (const std::uint32_t pad : s.padsHeld) {
    if (std::find(s.padsSeen.begin(), s.padsSeen.end(), pad) != s.padsSeen.end()) continue;
    s.padsSeen.push_back(pad);
    first = true;
  }
  return first;
}

// Whether a pass's test of a key and a combination found a press to tell.
bool PressToTell(const PressOutcome& press) {
  const PressFate button = press.button.fate;
  return press.key.fate != PressFate::None ||
         (button != PressFate::None && button != PressFate::StillHeld);
}

// Whether anything happened in the pass worth keeping it for.
bool SomethingHappened(Session& s, const FramePassReport& r) {
  const GameModel& game = SimGame();
  if (r.actionCount > 0 || r.glideCount > 0 || r.pace.set || !game.happened.empty()) return true;
  if (!game.padChanges.empty()) return true;
  if (r.pauseHeld != kNone && !s.gamePausedAtStart) return true;
  if (std::any_of(std::begin(r.presses), std::end(r.presses), PressToTell)) return true;
  if (PressToTell(r.clock.press) || r.clock.toggleCount > 0) return true;
  return PadFirstHeld(s);
}

// The texts the game rendered in the pass's frames: the banner of the run,
// the notice of the announcement the pass drew. A text whose last span was
// last drawn before the frame before begins a span again: frames of a pass
// drew it not, this pass's before it was drawn, or else the pass's that
// drew it last (each is a pass that glided, so kept). Whether one did.
bool NoteShown(Session& s, const FramePassReport& r) {
  const std::size_t pass = s.facts.passes.size();
  bool again = false;
  for (const TextDrawn& text : SimGame().texts) {
    const bool isNotice = text.source == r.notice.text;
    if (!isNotice && text.source != r.banner.text) continue;
    const std::size_t run = s.facts.runs.size() - 1;
    const std::uint64_t announcement = isNotice ? r.notice.announcement : 0;
    const auto same =
        std::find_if(s.facts.shown.rbegin(), s.facts.shown.rend(), [&](const TextShown& t) {
          return t.announcement == announcement && t.run == run && t.text == text.text;
        });
    const bool seen = same != s.facts.shown.rend();
    SpanDrawn* last = seen ? &s.lastDrawn[s.lastDrawn.size() - 1 -
                                          static_cast<std::size_t>(same - s.facts.shown.rbegin())]
                           : nullptr;
    if (last != nullptr && last->frame + 1 == text.frame) {
      same->untilTick = text.tick;
      *last = {text.frame, pass};
      continue;
    }
    s.facts.shown.push_back(
        {.announcement = announcement,
         .run = run,
         .text = text.text,
         .fromTick = text.tick,
         .untilTick = text.tick,
         .again = seen,
         .gapPass = text.frame > s.passFirstFrame || !seen ? pass : last->pass});
    s.lastDrawn.push_back({text.frame, pass});
    again = again || seen;
  }
  return again;
}

// The clock as the game rendered it in the pass: a frame that follows the
// last one it was drawn on, in the same run, goes on with its stretch. Of
// the pass's drawings of it, the first ones are its glides' (the pass's own
// comes after the notice, at its end).
void NoteClockShown(Session& s, const FramePassReport& r) {
  const char* clock = r.clock.drawn.text;
  if (!r.clock.drawn.drawn) return;
  const std::size_t run = s.facts.runs.size() - 1;
  std::uint64_t drawings = 0;
  for (const TextDrawn& text : SimGame().texts) {
    if (text.source != clock) continue;
    const std::uint64_t inGlide = drawings++ < r.clock.glideFrames ? 1 : 0;
    auto& shown = s.facts.clockShown;
    if (!shown.empty() && shown.back().run == run && shown.back().untilFrame + 1 == text.frame) {
      ClockOnScreen& on = shown.back();
      on.last = text.text;
      on.untilTick = text.tick;
      on.untilFrame = text.frame;
      on.glideFrames += inGlide;
    } else {
      shown.push_back(
          {run, text.text, text.text, text.tick, text.tick, text.frame, text.frame, inGlide});
    }
  }
}

// A pass is over (or was cut short): its report, what the game recorded
// during it, and the game's records since the last.
void TakePass(Session& s, PassEnd end) {
  const FramePassReport& r = PassOfScript();
  const bool firstOfRun = s.runStarting;
  if (firstOfRun) s.facts.runs.back().start = RunStartOfScript();
  s.runStarting = false;
  const bool shownAgain = NoteShown(s, r);
  NoteClockShown(s, r);
  if (SomethingHappened(s, r) || firstOfRun || shownAgain || end != PassEnd::Finished) {
    const GameModel& game = SimGame();
    const std::size_t first = s.facts.game.size();
    s.facts.passes.push_back({s.facts.runs.size() - 1, r, SimTick(), end, s.gamePausedAtStart,
                              s.padsHeld, game.padAnswers, game.padChanges, game.sounds, first,
                              first + game.happened.size()});
  }
  TakeRecords(s);
}

// The clock as it runs, read now and then at a pass's start so that the
// picture can draw it, and where its pace changed, so that the line bends
// there: a thousand readings over the session, or one each half game hour
// when the day is faster, up to ten thousand (a day faster than that is
// drawn as a band, not followed).
void ReadTheClock(Session& s) {
  const std::uint64_t now = s.options.startMs + SimElapsed();
  const GameModel& game = SimGame();
  const std::uint64_t halfHour = std::uint64_t{game.msPerGameMinute} * 30;
  const std::uint64_t every =
      std::max(std::min(std::max<std::uint64_t>(s.options.forMs / 1000, 1000), halfHour),
               s.options.forMs / 10000);
  const bool paceChanged = game.msPerGameMinute != s.lastPace;
  s.lastPace = game.msPerGameMinute;
  if (now - s.lastReadingMs < every && !paceChanged) return;
  s.lastReadingMs = now;
  s.facts.clock.push_back(
      {now, game.hour, game.minute, ClockPoint::How::Read, game.msPerGameMinute});
}

// The presses holding down a control of the pad that is held now.
std::vector<std::uint32_t> PadsHeldNow() {
  const GameModel& game = SimGame();
  std::vector<std::uint32_t> pads;
  for (const HeldControl& held : game.pressedControls) {
    const bool down = std::find(game.heldControls.begin(), game.heldControls.end(), held.control) !=
                      game.heldControls.end();
    if (down && std::find(pads.begin(), pads.end(), held.press) == pads.end())
      pads.push_back(held.press);
  }
  return pads;
}

void WatchTheScript(Session& s) {
  // A pass ends at its last wait: the plug-in's report says which that is
  // (a glide with the clock on screen waits frame by frame before it).
  SimSetPassEndTest([] { return PassOfScript().over; });
  SimSetWaitObserver([&s](std::uint32_t) {
    s.inPass = !PassOfScript().over;
    if (s.inPass) return;
    s.facts.lastPassEndMs = SimElapsed();
    TakePass(s, PassEnd::Finished);
  });
  SimSetResumeObserver([&s](std::uint32_t milliseconds) {
    if (milliseconds == kScriptStarts) {
      // A run starts: what the settings file holds, and what the key
      // table holds untested (a run after a load clears it).
      s.facts.runs.push_back({{}, FileHeld(), UntestedReleases()});
      s.runStarting = true;
    }
    // A pass begins: not a glide's frame, which waits frame by frame too
    // while the clock is on screen.
    if (s.inPass || (milliseconds != 0 && milliseconds != kScriptStarts)) return;
    s.passFirstFrame = SimGame().frame;
    s.gamePausedAtStart = SimGame().paused;
    s.padsHeld = PadsHeldNow();
    ReadTheClock(s);
  });
  SimSetScriptDeletedObserver([&s] {
    // A load during a glide cuts its pass: what it did so far stays.
    if (s.inPass) TakePass(s, PassEnd::CutByLoad);
    s.inPass = false;
  });
  SimSetKeyObserver([&s](const SimKeyEvent& event) {
    s.facts.keys.push_back(
        {SimTick(), event.key, event.isUp != 0, SimGame().menuOpen, LastKeyEvent(event.key)});
  });
}

// The saves of the settings file: at each, the plug-in is served the saved
// file's content as the settings file's.
void ScheduleSaves(Session& s) {
  const SimulateOptions& o = s.options;
  for (const SimulateSave& save : o.saves) {
    if (AfterTheEnd(o, s.facts.warnings, fmt::format("the save of {}", save.file), save.atMs,
                    "not saved")) {
      continue;
    }
    SimScheduleCall(save.atMs - o.startMs, [&s, &save] {
      // The saved file is served where it is; one that cannot be read now
      // leaves the settings file as it was, saved all the same.
      const OwnedFile file{OpenFileForReading(save.file.c_str())};
      if (file) SimServeFile(kSettingsName, save.file);
      SimFileSaved(kSettingsName);
      s.facts.saves.push_back({SimTick(), save.file, file ? "" : SystemReason(errno)});
    });
  }
}

// Runs the session to its end; the facts it gathered, or the game's fault.
std::optional<std::string> RunSession(Session& s) {
  const SimulateOptions& o = s.options;
  s.facts.startTick = static_cast<std::uint32_t>(o.startMs);
  s.facts.startMs = o.startMs;
  s.facts.endMs = o.startMs + o.forMs;
  s.facts.clockHour = o.clockHour;
  s.facts.clockMinute = o.clockMinute;
  SimReset({.startTick = s.facts.startTick,
            .frameMs = o.frameMs,
            .clockHour = o.clockHour,
            .clockMinute = o.clockMinute,
            .finishPassAtEnd = true});
  ClearKeyStateTable();
  InstallEventLogSink({CatchLogLine, &s, HoldLog});
  const auto module = reinterpret_cast<ModuleHandle>(std::uintptr_t{0x180000000});
  DllMain(module, kProcessAttach, nullptr);
  scriptRegister(module, SessionScript);
  ScheduleGameEvents(o, s.facts.warnings);
  SchedulePresses(o, s.facts.warnings);
  ScheduleSaves(s);
  LintTheFiles(o, s.facts.warnings);
  WatchTheScript(s);
  g_session = &s;
  SimRunScript(o.forMs);
  // The pause menu held a pass (a glide) when the session ended.
  if (s.inPass) TakePass(s, PassEnd::HeldAtEnd);
  g_session = nullptr;
  s.facts.padsAfterTheLastPass = SimGame().padChanges;
  s.facts.lastReport = PassOfScript();
  TakeRecords(s);
  s.facts.untestedAtEnd = UntestedReleases();
  s.facts.endedWhileLoading = SimGame().script == ScriptState::Deleted;
  SimSetWaitObserver({});
  SimSetPassEndTest({});
  SimSetResumeObserver({});
  SimSetScriptDeletedObserver({});
  SimSetKeyObserver({});
  InstallEventLogSink({});
  DllMain(module, kProcessDetach, nullptr);
  if (!SimGame().fault.empty())
    return fmt::format("the simulated game refused a call of the plug-in: {}", SimGame().fault);
  return std::nullopt;
}

}  // namespace

}  // namespace hourvane::simulate_internal

namespace hourvane {

using namespace simulate_internal;  // the session's facts and the timeline

std::optional<SimulateResult> Simulate(const SimulateOptions& options, std::string& error) {
  if (auto why = CannotStart(options)) {
    error = *why;
    return std::nullopt;
  }
  Session s{.options = options};
  SimServeFile(kSettingsName, options.ini.value_or(""));
  const auto fault = RunSession(s);
  SimServeFile(kSettingsName, std::nullopt);
  if (fault) {
    error = *fault;
    return std::nullopt;
  }
  return BuildTimeline(s.facts);
}

}  // namespace hourvane
