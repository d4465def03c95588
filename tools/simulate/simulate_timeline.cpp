// `hourvane simulate`'s timeline: lines made from what each frame pass
// reports and the simulated game recorded, each told under what caused it.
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

std::string PaceText(std::uint32_t msPerGameMinute) {
  // A day to a tenth of a minute, whole minutes without the tenth: the pace
  // of DayLength=100 (4167) gives a day of 100 minutes, not 100.008.
  char day[32];
  std::snprintf(day, sizeof day, "%.1f", msPerGameMinute * 1440.0 / 60000.0);
  std::string minutes = day;
  if (minutes.ends_with(".0")) minutes.resize(minutes.size() - 2);
  return std::to_string(msPerGameMinute) + " ms per game minute, a day of " + minutes +
         " real minutes";
}

namespace {

// Whether what a pass made at `atMs` never happens: a load deleted the
// script mid-glide before it.
bool CutOff(const SimulateRun& s, std::uint64_t atMs) { return s.cutAtMs != 0 && atMs > s.cutAtMs; }

}  // namespace

std::size_t Add(SimulateRun& s, std::uint64_t atMs, Rank rank, std::string text) {
  s.events.push_back({{atMs, std::move(text)}, rank});
  return s.events.size() - 1;
}

namespace {

// Tells event `index` under `head`, the line of what caused it (when there
// is one).
void Follow(SimulateRun& s, std::size_t index, std::size_t head) {
  if (head != kHeadsItself && head != index) s.events[index].head = head;
}

// A line a load logs for a skipped line of the settings file: the text of
// its format before the first value.
bool IsSkippedLineLog(std::string_view line) {
  // Each message up to its ": ", as the log's own functions make it.
  static const std::string kLeads[] = {SkippedTimeLogMessage("", 0, 0),
                                       SkippedTimeEntryLogMessage(""),
                                       SkippedSettingLogMessage("")};
  for (const std::string& lead : kLeads) {
    if (line.starts_with(std::string_view(lead).substr(0, lead.find(": ") + 2))) return true;
  }
  return false;
}

}  // namespace

void CatchLogLine(void* context, std::string_view line, std::uint32_t tick) {
  auto& s = *static_cast<SimulateRun*>(context);
  // A file of millions of bad lines logs millions of lines as it loads, at
  // the start or at a reload: the timeline keeps the first of them and
  // counts the rest.
  const bool skipped = IsSkippedLineLog(line);
  if (skipped) {
    s.lastLogMs = s.clock.At(tick);
    if (++s.passLogLines > kLogLinesShownPerPass) return;
  }
  const std::size_t index = Add(s, s.clock.At(tick), Rank::Log, "time.log: " + Printable(line));
  if (skipped) {
    s.loadLogs.push_back(index);
  } else {
    s.actionLogs.push_back(index);
  }
}

void CountLogLinesNotShown(SimulateRun& s) {
  if (s.passLogLines > kLogLinesShownPerPass) {
    s.loadLogs.push_back(Add(s, s.lastLogMs, Rank::Log,
                             "time.log: " + std::to_string(s.passLogLines - kLogLinesShownPerPass) +
                                 " more lines of skipped settings (the first " +
                                 std::to_string(kLogLinesShownPerPass) + " are above)"));
  }
  s.passLogLines = 0;
}

namespace {

void CloseNotice(SimulateRun& s) {
  if (!s.noticeOpen) return;
  const SimulateNotice& n = s.notice;
  s.result.notices.push_back(n);
  const std::size_t index =
      Add(s, n.shownFromMs, Rank::Notice,
          "notice \"" + n.text + "\" " +
              (n.drawn ? "on screen until " + Seconds(n.shownUntilMs)
                       : std::string("never drawn (replaced at once, or DisplayDuration 0)")));
  Follow(s, index, s.noticeHead);
  s.noticeOpen = false;
}

void OpenNotice(SimulateRun& s, const ActionTaken& taken, std::size_t head) {
  CloseNotice(s);
  char text[kNoticeCapacity];
  FormatNotice(text, taken.action, taken.preset);
  const std::uint64_t at = s.clock.At(taken.announcedAt);
  s.notice = {text, at, at, false};
  s.noticeOpen = true;
  s.noticeHead = head;
}

void SeeDrawn(SimulateNotice& n, std::uint64_t at) {
  if (!n.drawn) n.shownFromMs = at;
  n.shownUntilMs = at;
  n.drawn = true;
}

// The pass's actions that emitted a kind of record, in their order, as the
// report says: the next record of that kind made in the pass is the next
// such action's.
struct EmittersOf {
  const FramePassReport& report;
  bool (*emitted)(const ActionTaken&);
  std::size_t next = 0;
};

// The next action that emitted a record of the kind, or none.
std::size_t NextEmitter(EmittersOf& emitters) {
  const FramePassReport& report = emitters.report;
  while (emitters.next < report.actionCount && !emitters.emitted(report.actions[emitters.next]))
    ++emitters.next;
  return emitters.next < report.actionCount ? emitters.next++ : kHeadsItself;
}

std::size_t HeadOf(const ActionHeads& heads, std::size_t action) {
  return action < 4 ? heads[action] : kHeadsItself;
}

// The glides of one pass from its report, each told under the next gliding
// action's press; the timer's glide heads its action's lines.
void ReadGlides(SimulateRun& s, const FramePassReport& report, ActionHeads& heads) {
  std::size_t action = 0;
  const auto glides = [](ControllerAction a) {
    return a == ControllerAction::CycleOn || a == ControllerAction::AutoAdvance;
  };
  for (std::size_t i = 0; i < report.glideCount; ++i) {
    const ClockGlide& g = report.glides[i];
    SimulateGlide glide{s.clock.At(g.startTick),
                        s.clock.At(g.endTick),
                        g.fromHour,
                        g.fromMinute,
                        g.toHour,
                        g.toMinute};
    if (CutOff(s, glide.startMs)) continue;
    const bool cut = CutOff(s, glide.endMs);
    if (cut) glide.endMs = s.cutAtMs;
    s.result.glides.push_back(glide);
    const std::string glideText =
        "glide " + ClockText(g.fromHour, g.fromMinute) + " -> " + ClockText(g.toHour, g.toMinute);
    const std::size_t index = Add(s, glide.startMs, Rank::Glide,
                                  cut ? glideText + ", cut short at " + Seconds(glide.endMs) +
                                            ": a save is loaded, and the script is deleted "
                                            "mid-glide (no sound, notice or time.log line "
                                            "for it)"
                                      : glideText + ", until " + Seconds(glide.endMs) + " (" +
                                            Seconds(glide.endMs - glide.startMs) + ")");
    while (action < report.actionCount && !glides(report.actions[action].action)) ++action;
    if (action == report.actionCount) continue;
    if (report.actions[action].action == ControllerAction::AutoAdvance) {
      heads[action] = index;
    } else {
      Follow(s, index, heads[action]);
    }
    ++action;
  }
}

// Pauses, sounds and texts of one pass from the game's records. A pause
// call or a sound is told under the action that made it, as the report says;
// one made before the pass began (a new run's start) heads itself.
void ReadRecords(SimulateRun& s, const FramePassReport& report, bool gamePausedBefore,
                 const ActionHeads& heads) {
  const GameModel& game = SimGame();
  const auto& sets = game.clockSettings;
  // A load that cut the pass short left no record after the cut: the
  // script's calls reached nothing from then on.
  for (const ClockSetting& set : sets)
    s.result.clock.push_back({s.clock.At(set.tick), set.hour, set.minute});
  EmittersOf pausing{report, [](const ActionTaken& a) { return a.pauseCall != PauseCall::None; }};
  for (std::size_t i = 0; i < game.pauseSettings.size(); ++i) {
    const PauseSetting& p = game.pauseSettings[i];
    const std::uint64_t at = s.clock.At(p.tick);
    // The pass's last call holds the player's pause: told only when the
    // game had lifted it (and never after a cut, which the hold comes after).
    const bool holding = report.pauseHeld && s.cutAtMs == 0 && i + 1 == game.pauseSettings.size();
    if (holding && gamePausedBefore) continue;
    const std::size_t index = Add(s, at, Rank::Pause,
                                  holding  ? "game clock paused again: the player's pause holds "
                                             "(the game had set the clock running)"
                                  : p.flag ? "game clock paused"
                                           : "game clock set running");
    if (!holding && i >= s.pausesBeforePass) Follow(s, index, HeadOf(heads, NextEmitter(pausing)));
    s.pauseChanges.emplace_back(at, p.flag != 0);
  }
  EmittersOf sounding{report, [](const ActionTaken& a) { return a.sounded; }};
  for (std::size_t i = 0; i < game.sounds.size(); ++i) {
    const SoundPlayed& sound = game.sounds[i];
    const std::size_t index =
        Add(s, s.clock.At(sound.tick), Rank::Sound,
            "sound " + sound.name + " (" + sound.soundSet + ")" +
                (sound.heard ? ", heard" : ", not heard: not a sound the game is known to play"));
    if (i >= s.soundsBeforePass) Follow(s, index, HeadOf(heads, NextEmitter(sounding)));
  }
  for (const TextDrawn& t : game.texts) {
    if (s.noticeOpen && t.text == s.notice.text) {
      SeeDrawn(s.notice, s.clock.At(t.tick));
    } else if (t.text == s.banner.text) {
      SeeDrawn(s.banner, s.clock.At(t.tick));
    }
  }
}

}  // namespace

void NoteSettings(SimulateRun& s, const Settings& settings) {
  s.cycleKey = settings.cycleKey;
  s.pauseKey = settings.pauseKey;
  s.cycleButton = settings.cycleButton;
  s.pauseButton = settings.pauseButton;
}

void WarnOfTheFiles(SimulateRun& s) {
  std::vector<std::string> files;
  if (s.options.ini) files.push_back(*s.options.ini);
  for (const SimulateSave& save : s.options.saves) {
    if (std::find(files.begin(), files.end(), save.file) == files.end()) files.push_back(save.file);
  }
  for (const std::string& file : files) {
    const SettingsFileLint lint = LintSettingsFile(file);
    for (const Finding& f : lint.report.findings) {
      if (f.level == FindingLevel::Note) continue;
      s.result.warnings.push_back(file + ":" + std::to_string(f.line) + ": " + f.message);
    }
    for (const FindingsNotKept& more : lint.report.NotKept()) {
      if (more.level == FindingLevel::Note) continue;
      s.result.warnings.push_back(file + ": " + std::to_string(more.count) +
                                  " more like the one at line " + std::to_string(more.firstLine) +
                                  " not shown (the first " + std::to_string(kShownPerKind) +
                                  " are above)");
    }
  }
}

void AfterPass(SimulateRun& s, const FramePassReport& report, bool gamePausedBefore,
               std::size_t reloadHead) {
  TakeKeyDeliveries(s);
  ActionHeads heads = {kHeadsItself, kHeadsItself, kHeadsItself, kHeadsItself};
  if (report.actionCount > 0 && report.actions[0].action == ControllerAction::SettingsReloaded)
    heads[0] = reloadHead;
  JudgeOtherKeys(s, report.presses[IndexOf(PlayerAction::Cycle)].key.testedAt);
  JudgeKey(s, s.cycleKey, report.presses[IndexOf(PlayerAction::Cycle)].key, report, heads);
  JudgeKey(s, s.pauseKey, report.presses[IndexOf(PlayerAction::Pause)].key, report, heads);
  JudgeButtons(s, report, heads);
  ReadGlides(s, report, heads);
  for (std::size_t i = 0; i < report.actionCount; ++i) {
    if (!CutOff(s, s.clock.At(report.actions[i].announcedAt)))
      OpenNotice(s, report.actions[i], heads[i]);
  }
  ReadRecords(s, report, gamePausedBefore, heads);
  // Each action wrote one line, in their order; a reload's skipped settings
  // came before its own.
  for (std::size_t k = 0; k < s.actionLogs.size(); ++k)
    Follow(s, s.actionLogs[k], HeadOf(heads, k));
  for (const std::size_t index : s.loadLogs) Follow(s, index, reloadHead);
  for (const std::size_t logged : s.actionLogs) {
    RankedEvent& line = s.events[logged];
    line.dropped = CutOff(s, line.event.atMs);
  }
  s.actionLogs.clear();
  s.loadLogs.clear();
  SimClearRecords();
}

void CloseBanner(SimulateRun& s) {
  if (!s.banner.drawn) return;
  s.banners.push_back(s.banner);
  Add(s, s.banner.shownFromMs, Rank::Banner,
      "banner \"" + s.banner.text + "\" on screen until " + Seconds(s.banner.shownUntilMs));
  s.banner.drawn = false;
}

void TellPace(SimulateRun& s, const FramePassReport& report) {
  if (!report.pace.set || CutOff(s, s.clock.At(report.pace.at))) return;
  const bool standard = report.pace.setTo == kStandardMsPerGameMinute;
  Add(s, s.clock.At(report.pace.at), Rank::Pace,
      std::string(standard ? "pace set back to the game's standard: "
                           : "pace set for DayLength: ") +
          PaceText(report.pace.setTo) + " (the game's pace was " +
          std::to_string(report.pace.found) + ")");
}

namespace {

// The lines of each head together: heads (and lines that head nothing) in
// time order, each followed by what it caused, in time order.
void OrderTimeline(SimulateRun& s) {
  std::vector<std::size_t> order(s.events.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  const auto headOf = [&](std::size_t i) {
    return s.events[i].head == kHeadsItself ? i : s.events[i].head;
  };
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const std::size_t ha = headOf(a), hb = headOf(b);
    const RankedEvent &headA = s.events[ha], &headB = s.events[hb], &ea = s.events[a],
                      &eb = s.events[b];
    const bool followsA = a != ha, followsB = b != hb;
    return std::tie(headA.event.atMs, headA.rank, ha, followsA, ea.event.atMs, ea.rank, a) <
           std::tie(headB.event.atMs, headB.rank, hb, followsB, eb.event.atMs, eb.rank, b);
  });
  for (const std::size_t i : order) {
    RankedEvent& e = s.events[i];
    if (e.dropped) continue;
    e.event.follows = e.head != kHeadsItself;
    s.result.timeline.push_back(std::move(e.event));
  }
}

}  // namespace

void FinishSimulateRun(SimulateRun& s) {
  SimulateResult& r = s.result;
  const SimulateOptions& o = s.options;
  // The session ends at --for; only a glide under way then, which the
  // plug-in makes within one frame pass, carries it on to that pass's end.
  r.endMs = o.startMs + std::max(o.forMs, s.lastPassEndElapsed);
  if (r.endMs > o.startMs + o.forMs) {
    const SimulateGlide* glide = r.glides.empty() ? nullptr : &r.glides.back();
    Add(s, o.startMs + o.forMs, Rank::Start,
        "--for ends the session here, but a glide is under way" +
            (glide ? " (from " + Seconds(glide->startMs) + " to " + Seconds(glide->endMs) + ")"
                   : std::string()) +
            ": the plug-in glides within one frame pass, which the simulated game does not cut "
            "short, so the "
            "session ends with that pass at " +
            Seconds(r.endMs));
  }
  std::stable_sort(s.pauseChanges.begin(), s.pauseChanges.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [at, paused] : s.pauseChanges) {
    const bool pausedNow = !r.paused.empty() && r.paused.back().untilMs == ~0ull;
    if (paused && !pausedNow) r.paused.push_back({at, ~0ull});
    if (!paused && pausedNow) r.paused.back().untilMs = at;
  }
  for (PausedSpan& p : r.paused) p.untilMs = std::min(p.untilMs, r.endMs);
  SortByTime(r.clock);
  std::stable_sort(
      r.marks.begin(), r.marks.end(),
      [](const SimulateMark& a, const SimulateMark& b) { return a.fromMs < b.fromMs; });
  for (const Delivery& d : s.queue) DeliverAny(s, d);
  for (std::uint32_t key : {s.cycleKey, s.pauseKey}) {
    if (s.pending[key].active) Resolve(s, key, false, "not yet tested when the session ended");
  }
  for (SimulateRun::ButtonPress& press : s.buttonPresses) {
    if (press.resolved) continue;
    const bool ours = (s.cycleButton.count > 0 && SameButtons(press.combo, s.cycleButton)) ||
                      (s.pauseButton.count > 0 && SameButtons(press.combo, s.pauseButton));
    // No pass read the pad after it went down, as none tested a key's
    // release at the end: whatever the device in use, it was not tested.
    const bool untested = press.downMs > s.lastPassStartMs;
    ResolvePress(
        s, press, press.downMs,
        ours && untested ? "not yet tested when the session ended"
        : ours ? "no effect (held only during a glide, or with the key's release in the same frame)"
               : "not one of the plug-in's combinations (cycle: " +
                     (s.cycleButton.count ? ComboText(s.cycleButton) : std::string("none")) +
                     ", pause: " +
                     (s.pauseButton.count ? ComboText(s.pauseButton) : std::string("none")) + ")");
  }
  CloseNotice(s);
  CloseBanner(s);
  r.notices.insert(r.notices.begin(), s.banners.begin(), s.banners.end());
  OrderTimeline(s);
}

}  // namespace hourvane::simulate_internal
