// `hourvane simulate`'s session: the plug-in's real controller, pass by pass,
// on the simulated hook. What each pass did comes from the controller's report
// and the simulated game's records of that pass, which are then dropped.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <tuple>

#include "controller/announcer.h"
#include "controller/clock_transition.h"
#include "controller/cycle_controller.h"
#include "host/key_state.h"
#include "host/pad_controls.h"
#include "log/event_log.h"
#include "log/log_formats.h"
#include "plugin/module_entry.h"
#include "host/file_open.h"
#include "sim/sim_hook.h"
#include "tools/simulate/simulate.h"
#include "tools/simulate/simulate_saves.h"
#include "tools/common/settings_lint.h"
#include "tools/common/tool_files.h"
#include "tools/common/tool_text.h"

namespace hourvane {

namespace {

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
  bool dropped = false;  // made by a pass that a load cut short after it: never seen
};

// What the records held when an action's time.log line was written: the
// sounds and pause calls of the pass up to then are that action's or an
// earlier one's (each action logs last).
struct ActionLog {
  std::size_t event;  // the line's index in SimulateRun::events
  std::size_t sounds, pauses;
};

// Ticks shown as the session's own milliseconds (a session is under 2^32 ms).
struct Clock {
  std::uint32_t startTick;
  std::uint64_t startMs;
  std::uint64_t At(std::uint32_t tick) const { return startMs + static_cast<std::uint32_t>(tick - startTick); }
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
  PendingRelease pending[kKeyStateSlots]{};  // by key code
  std::vector<Delivery> queue{};   // delivered, not yet matched with the key's test
  struct ButtonPress {
    std::uint64_t downMs, upMs;
    ButtonCombo combo;
    bool resolved = false;
  };
  std::vector<ButtonPress> buttonPresses{};  // planned, in time order
  // The presses down by now and not yet told of: a window that moves along
  // the planned presses, so each pass looks at the few held around it, not
  // at every press of the session.
  std::size_t nextPress = 0;               // the first press not yet down
  std::uint64_t passStartMs = 0;           // when the current pass began
  std::vector<std::size_t> heldPresses{};  // indices into buttonPresses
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
  // The lines of the current pass's time.log that its actions wrote, and
  // those a reload in it wrote for skipped settings: told under what caused
  // them.
  std::vector<ActionLog> actionLogs{};
  std::vector<std::size_t> loadLogs{};
  // The game's records made before the pass began (by a new run's start
  // after a load): no action of the pass made them.
  std::size_t soundsBeforePass = 0, pausesBeforePass = 0;
  std::size_t noticeHead = kHeadsItself;  // what caused the open notice
  // The saves still to come, played on the work copy at their times.
  const WorkCopy* copy = nullptr;
  std::size_t nextSave = 0;
  std::uint64_t lastPassStartMs = 0;
  std::uint64_t lastPassEndElapsed = 0;  // where the last pass's final wait began
  std::uint32_t lastPace = kGameMsPerMinute;  // the clock's pace at the last sample
  // Whose content the settings file holds: the --ini file, or the last save.
  std::optional<std::string> fileHolds{};
  // A load that falls inside the current pass (a glide) deletes the script
  // there: what the pass did from then on never happens. 0: no such load.
  std::uint64_t cutAtMs = 0;
};

// A pace as the timeline tells it.
std::string PaceText(std::uint32_t msPerGameMinute) {
  char day[32];
  std::snprintf(day, sizeof day, "%g", msPerGameMinute * 1440.0 / 60000.0);
  return std::to_string(msPerGameMinute) + " ms per game minute, a day of " + day + " real minutes";
}

// Whether what a pass made at `atMs` never happens: a load deleted the
// script mid-glide before it.
bool CutOff(const SimulateRun& s, std::uint64_t atMs) { return s.cutAtMs != 0 && atMs > s.cutAtMs; }

// Adds an event; returns its index.
std::size_t Add(SimulateRun& s, std::uint64_t atMs, Rank rank, std::string text) {
  s.events.push_back({{atMs, std::move(text)}, rank});
  return s.events.size() - 1;
}

// Tells event `index` under `head`, the line of what caused it (when there
// is one).
void Follow(SimulateRun& s, std::size_t index, std::size_t head) {
  if (head != kHeadsItself && head != index) s.events[index].head = head;
}

// A line a load logs for a skipped line of the settings file: the text of
// its format before the first value.
bool IsSkippedLineLog(std::string_view line) {
  // Each message up to its ": ", as the log's own functions make it.
  static const std::string kLeads[] = {SkippedTimeLogMessage("", 0, 0), SkippedTimeEntryLogMessage(""),
                                       SkippedSettingLogMessage("")};
  for (const std::string& lead : kLeads) {
    if (line.starts_with(std::string_view(lead).substr(0, lead.find(": ") + 2))) return true;
  }
  return false;
}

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
    const GameModel& game = SimGame();
    s.actionLogs.push_back({index, game.sounds.size(), game.pauseSettings.size()});
  }
}

// After the start or a pass: how many of its log lines were not shown.
void CountLogLinesNotShown(SimulateRun& s) {
  if (s.passLogLines > kLogLinesShownPerPass) {
    s.loadLogs.push_back(Add(s, s.lastLogMs, Rank::Log,
                             "time.log: " + std::to_string(s.passLogLines - kLogLinesShownPerPass) +
                                 " more lines of skipped settings (the first " +
                                 std::to_string(kLogLinesShownPerPass) + " are above)"));
  }
  s.passLogLines = 0;
}

// Tells what became of the key's pending release; returns the line's index.
std::size_t Resolve(SimulateRun& s, std::uint32_t key, bool accepted, const std::string& why) {
  PendingRelease& p = s.pending[key];
  const std::uint64_t at = s.clock.At(p.tick);
  const std::size_t index = Add(s, at, Rank::Key, KeyText(key) + " released: " + why);
  s.result.keys.push_back({at, key, accepted});
  p.active = false;
  return index;
}

// The line of what set off each action of a pass (a press, the timer's
// glide, a reload), by the action's place in FramePassReport::actions.
using ActionHeads = std::size_t[4];

void Deliver(SimulateRun& s, const Delivery& d) {
  PendingRelease& p = s.pending[d.key];
  if (p.active) Resolve(s, d.key, false, "dropped, replaced by a later event of the key before it was tested");
  if (d.isUp) p = {true, d.tick};
}

// A release of a key that is neither action's: nothing to wait for.
void DeliverOtherKey(SimulateRun& s, const Delivery& d) {
  if (!d.isUp) return;
  s.pending[d.key] = {true, d.tick};
  Resolve(s, d.key, false,
          "not one of the plug-in's keys (cycle: " + KeyText(s.cycleKey) + ", pause: " + KeyText(s.pauseKey) + ")");
}

const char* ActionText(ControllerAction action) {
  switch (action) {
    case ControllerAction::CycleOn: return "cycling on";
    case ControllerAction::CycleOff: return "cycling off";
    case ControllerAction::Pause: return "clock paused (cycling off)";
    case ControllerAction::Resume: return "clock running again";
    case ControllerAction::CycleHeld:
    case ControllerAction::PauseHeld: return "held: a mission owns the clock";
    case ControllerAction::AutoAdvance:
    case ControllerAction::SettingsReloaded: break;
  }
  return "";
}

bool IsCycleKeyAction(ControllerAction action) {
  return action == ControllerAction::CycleOn || action == ControllerAction::CycleOff ||
         action == ControllerAction::CycleHeld;
}

// Whether `atMs` falls while a pause menu was open.
bool InAMenu(const SimulateRun& s, std::uint64_t atMs) {
  for (std::size_t i = 0; i < s.nextHeld; ++i) {
    const SimulateGameEvent& e = s.held[i];
    if (e.kind == SimulateGameEvent::Kind::Menu && e.atMs <= atMs && atMs < e.atMs + e.lengthMs) return true;
  }
  return false;
}

// Applies what the pass's test of `key` found; an accepted release heads
// its action's lines.
void JudgeKey(SimulateRun& s, std::uint32_t key, const KeyOutcome& outcome, const FramePassReport& report,
              ActionHeads& heads) {
  // Events of the key delivered up to the test came before it.
  const std::uint64_t testAt = s.clock.At(outcome.testedAt);
  const auto beforeTest = [&](const Delivery& d) { return d.key == key && s.clock.At(d.tick) <= testAt; };
  for (const Delivery& d : s.queue) {
    if (beforeTest(d)) Deliver(s, d);
  }
  std::erase_if(s.queue, beforeTest);
  if (!s.pending[key].active) return;
  if (outcome.outcome == ReleaseOutcome::Acted) {
    for (std::size_t i = 0; i < report.actionCount; ++i) {
      const ControllerAction action = report.actions[i].action;
      const bool byKey = report.actions[i].trigger == Trigger::Key && action != ControllerAction::AutoAdvance &&
                         action != ControllerAction::SettingsReloaded;
      const bool ofThisKey = byKey && IsCycleKeyAction(action) == (key == s.cycleKey);
      if (ofThisKey) heads[i] = Resolve(s, key, true, std::string("accepted, ") + ActionText(action));
    }
  } else if (outcome.outcome == ReleaseOutcome::TooSoon) {
    Resolve(s, key, false,
            "dropped, within " + std::to_string(kDebounceMs) + " ms of the last action (at " +
                Seconds(s.clock.At(outcome.lastActionTime)) + ")");
  } else if (outcome.outcome == ReleaseOutcome::Stale && outcome.releasedAt == s.pending[key].tick &&
             InAMenu(s, s.clock.At(outcome.releasedAt))) {
    Resolve(s, key, false, "dropped: released while the pause menu was open, too old when the script resumed");
  } else if (outcome.outcome == ReleaseOutcome::Stale && outcome.releasedAt == s.pending[key].tick) {
    Resolve(s, key, false,
            "dropped, too old: not tested within " + std::to_string(kReleaseWindowMs) +
                " ms (the frame loop was busy gliding, or frames are too long)");
  }
}

std::string ComboText(const ButtonCombo& combo) {
  char name[kComboNameCapacity];
  FormatButtonCombo(combo, name);
  return name;
}

std::size_t ResolvePress(SimulateRun& s, SimulateRun::ButtonPress& press, std::uint64_t atMs, const std::string& why) {
  press.resolved = true;
  return Add(s, atMs, Rank::Key, ComboText(press.combo) + " pressed: " + why);
}

// Moves the window of held presses on to the pass from `fromMs` to `untilMs`
// (one frame, or a whole glide): presses down by its end join it; those told
// of, or up before it began, leave.
void MoveHeldPresses(SimulateRun& s, std::uint64_t fromMs, std::uint64_t untilMs) {
  for (; s.nextPress < s.buttonPresses.size() && s.buttonPresses[s.nextPress].downMs <= untilMs; ++s.nextPress) {
    s.heldPresses.push_back(s.nextPress);
  }
  std::erase_if(s.heldPresses, [&](std::size_t i) {
    const SimulateRun::ButtonPress& press = s.buttonPresses[i];
    return press.resolved || press.upMs + s.options.frameMs < fromMs;
  });
}

// The planned press of `combo` held at `atMs`, not yet told of: one of just
// its buttons, or else a larger one that holds them all (RB+Up+Down holds
// RB+Up).
SimulateRun::ButtonPress* PressHeldAt(SimulateRun& s, const ButtonCombo& combo, std::uint64_t atMs) {
  for (const bool exact : {true, false}) {
    for (const std::size_t i : s.heldPresses) {
      SimulateRun::ButtonPress& press = s.buttonPresses[i];
      const bool holds = exact ? SameButtons(press.combo, combo) : ButtonsWithin(combo, press.combo);
      if (!press.resolved && holds && press.downMs <= atMs && atMs <= press.upMs) return &press;
    }
  }
  return nullptr;
}

// What the pass did with the pad's combinations; an accepted press heads
// its action's lines.
void JudgeButtons(SimulateRun& s, const FramePassReport& report, ActionHeads& heads) {
  MoveHeldPresses(s, s.passStartMs, s.options.startMs + SimElapsed());
  for (const bool cycle : {true, false}) {
    const ButtonOutcome& outcome = report.presses[IndexOf(cycle ? PlayerAction::Cycle : PlayerAction::Pause)].button;
    if (outcome.outcome == ReleaseOutcome::NotReported) continue;
    const std::uint64_t at = s.clock.At(outcome.testedAt);
    SimulateRun::ButtonPress* press = PressHeldAt(s, cycle ? s.cycleButton : s.pauseButton, at);
    if (press == nullptr) continue;
    if (outcome.outcome == ReleaseOutcome::Acted) {
      for (std::size_t i = 0; i < report.actionCount; ++i) {
        const ActionTaken& taken = report.actions[i];
        if (taken.trigger == Trigger::Button && IsCycleKeyAction(taken.action) == cycle) {
          heads[i] = ResolvePress(s, *press, at, std::string("accepted, ") + ActionText(taken.action));
        }
      }
    } else if (outcome.outcome == ReleaseOutcome::Dropped) {
      ResolvePress(s, *press, at, "dropped: another press acted in the same frame (one press, one action)");
    } else {
      ResolvePress(s, *press, at,
                   "dropped, within " + std::to_string(kDebounceMs) + " ms of the last action (at " +
                       Seconds(s.clock.At(outcome.lastActionTime)) + ")");
    }
  }
  if (!report.keyboardInUse) return;
  const std::uint64_t at = s.clock.At(report.presses[IndexOf(PlayerAction::Cycle)].key.testedAt);
  for (const std::size_t i : s.heldPresses) {
    SimulateRun::ButtonPress& press = s.buttonPresses[i];
    if (!press.resolved && press.downMs <= at && at <= press.upMs) {
      ResolvePress(s, press, press.downMs, "no effect: keyboard and mouse are in use, and combinations act only "
                                           "while the pad is");
    }
  }
}

void CloseNotice(SimulateRun& s) {
  if (!s.noticeOpen) return;
  const SimulateNotice& n = s.notice;
  s.result.notices.push_back(n);
  const std::size_t index = Add(s, n.shownFromMs, Rank::Notice,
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

// The action of a pass that a record belongs to: the first whose log line
// was written after it (`upTo` gives the records written by then), or none.
template <class UpTo>
std::size_t OwnerOf(const SimulateRun& s, std::size_t record, std::size_t before, UpTo&& upTo) {
  if (record < before) return kHeadsItself;
  for (std::size_t k = 0; k < s.actionLogs.size(); ++k) {
    if (record < upTo(s.actionLogs[k])) return k;
  }
  return kHeadsItself;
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
    SimulateGlide glide{s.clock.At(g.startTick), s.clock.At(g.endTick), g.fromHour, g.fromMinute,
                        g.toHour, g.toMinute};
    if (CutOff(s, glide.startMs)) continue;
    const bool cut = CutOff(s, glide.endMs);
    if (cut) glide.endMs = s.cutAtMs;
    s.result.glides.push_back(glide);
    const std::string glideText = "glide " + ClockText(g.fromHour, g.fromMinute) + " -> " + ClockText(g.toHour, g.toMinute);
    const std::size_t index =
        Add(s, glide.startMs, Rank::Glide,
            cut ? glideText + ", cut short at " + Seconds(glide.endMs) +
                      ": a save is loaded, and the script is deleted mid-glide (no sound, notice or time.log line "
                      "for it)"
                : glideText + ", until " + Seconds(glide.endMs) + " (" + Seconds(glide.endMs - glide.startMs) + ")");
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
// call or a sound is told under the first action that logged after it.
void ReadRecords(SimulateRun& s, const FramePassReport& report, bool gamePausedBefore, const ActionHeads& heads) {
  const GameModel& game = SimGame();
  const auto& sets = game.clockSettings;
  for (const ClockSetting& set : sets) {
    if (!CutOff(s, s.clock.At(set.tick))) s.result.clock.push_back({s.clock.At(set.tick), set.hour, set.minute});
  }
  for (std::size_t i = 0; i < game.pauseSettings.size(); ++i) {
    const PauseSetting& p = game.pauseSettings[i];
    const std::uint64_t at = s.clock.At(p.tick);
    if (CutOff(s, at)) continue;
    // The pass's last call holds the player's pause: told only when the
    // game had lifted it.
    const bool holding = report.pauseHeld && i + 1 == game.pauseSettings.size();
    if (holding && gamePausedBefore) continue;
    const std::size_t index =
        Add(s, at, Rank::Pause,
            holding ? "game clock paused again: the player's pause holds (the game had set the clock running)"
                    : p.flag ? "game clock paused" : "game clock set running");
    const auto pausesUpTo = [](const ActionLog& l) { return l.pauses; };
    if (!holding) Follow(s, index, HeadOf(heads, OwnerOf(s, i, s.pausesBeforePass, pausesUpTo)));
    s.pauseChanges.emplace_back(at, p.flag != 0);
  }
  for (std::size_t i = 0; i < game.sounds.size(); ++i) {
    const SoundPlayed& sound = game.sounds[i];
    if (CutOff(s, s.clock.At(sound.tick))) continue;
    const std::size_t index =
        Add(s, s.clock.At(sound.tick), Rank::Sound,
            "sound " + sound.name + " (" + sound.soundSet + ")" +
                (sound.heard ? ", heard" : ", not heard: not a sound the game is known to play"));
    const auto soundsUpTo = [](const ActionLog& l) { return l.sounds; };
    Follow(s, index, HeadOf(heads, OwnerOf(s, i, s.soundsBeforePass, soundsUpTo)));
  }
  for (const TextDrawn& t : game.texts) {
    if (CutOff(s, s.clock.At(t.tick))) continue;
    if (s.noticeOpen && t.text == s.notice.text) {
      SeeDrawn(s.notice, s.clock.At(t.tick));
    } else if (t.text == s.banner.text) {
      SeeDrawn(s.banner, s.clock.At(t.tick));
    }
  }
}

// The keys and combinations in effect, after the start or a reload; and a
// warning, as check gives, when the text cannot be seen.
void NoteSettings(SimulateRun& s, const Settings& settings) {
  for (std::string& warning : LintSettings(settings)) s.result.warnings.push_back(std::move(warning));
  s.cycleKey = settings.cycleKey;
  s.pauseKey = settings.pauseKey;
  s.cycleButton = settings.cycleButton;
  s.pauseButton = settings.pauseButton;
}

// A file in which no line names a setting (saved as UTF-16, say, or all
// comments) gives the defaults without a word from the plug-in: said here,
// as check would say it.
void WarnWhenNothingIsRead(SimulateRun& s, const std::string& file) {
  if (NamesNoSetting(file)) {
    s.result.warnings.push_back("no line of " + file + " names a setting, so the plug-in reads nothing from it and "
                                "uses the defaults");
  }
}

// The key events the hook delivered since the records were last cleared:
// those of the plug-in's keys wait for their key's test, the others are
// told at once.
void TakeKeyDeliveries(SimulateRun& s) {
  for (const HostCall& call : SimHostCalls()) {
    if (call.kind != HostCallKind::KeyDelivered) continue;
    s.queue.push_back({call.tick, static_cast<std::uint32_t>(call.value), call.detail != 0});
  }
}

bool IsPluginKey(const SimulateRun& s, std::uint32_t key) { return key == s.cycleKey || key == s.pauseKey; }

// A delivery of any key, judged by the keys in effect now.
void DeliverAny(SimulateRun& s, const Delivery& d) {
  if (IsPluginKey(s, d.key)) {
    Deliver(s, d);
  } else {
    DeliverOtherKey(s, d);
  }
}

// The keys delivered up to the pass's test that are neither action's, by the
// keys in effect at the test (after a reload the pass began with).
void JudgeOtherKeys(SimulateRun& s, std::uint32_t testedAt) {
  const std::uint64_t testAt = s.clock.At(testedAt);
  const auto other = [&](const Delivery& d) { return !IsPluginKey(s, d.key) && s.clock.At(d.tick) <= testAt; };
  for (const Delivery& d : s.queue) {
    if (other(d)) DeliverOtherKey(s, d);
  }
  std::erase_if(s.queue, other);
}

// What the pass did, each action told under what set it off: `reloadHead`
// is the line of a reload the pass began with.
void AfterPass(SimulateRun& s, const FramePassReport& report, bool gamePausedBefore, std::size_t reloadHead) {
  TakeKeyDeliveries(s);
  ActionHeads heads = {kHeadsItself, kHeadsItself, kHeadsItself, kHeadsItself};
  if (report.actionCount > 0 && report.actions[0].action == ControllerAction::SettingsReloaded) heads[0] = reloadHead;
  JudgeOtherKeys(s, report.presses[IndexOf(PlayerAction::Cycle)].key.testedAt);
  JudgeKey(s, s.cycleKey, report.presses[IndexOf(PlayerAction::Cycle)].key, report, heads);
  JudgeKey(s, s.pauseKey, report.presses[IndexOf(PlayerAction::Pause)].key, report, heads);
  JudgeButtons(s, report, heads);
  ReadGlides(s, report, heads);
  for (std::size_t i = 0; i < report.actionCount; ++i) {
    if (!CutOff(s, s.clock.At(report.actions[i].announcedAt))) OpenNotice(s, report.actions[i], heads[i]);
  }
  ReadRecords(s, report, gamePausedBefore, heads);
  // Each action wrote one line, in their order; a reload's skipped settings
  // came before its own.
  for (std::size_t k = 0; k < s.actionLogs.size(); ++k) Follow(s, s.actionLogs[k].event, HeadOf(heads, k));
  for (const std::size_t index : s.loadLogs) Follow(s, index, reloadHead);
  for (const ActionLog& logged : s.actionLogs) {
    RankedEvent& line = s.events[logged.event];
    line.dropped = CutOff(s, line.event.atMs);
  }
  s.actionLogs.clear();
  s.loadLogs.clear();
  SimClearRecords();
}

// The banner of the run that ends (at the session's end, or at a load).
void CloseBanner(SimulateRun& s) {
  if (!s.banner.drawn) return;
  s.banners.push_back(s.banner);
  Add(s, s.banner.shownFromMs, Rank::Banner,
      "banner \"" + s.banner.text + "\" on screen until " + Seconds(s.banner.shownUntilMs));
  s.banner.drawn = false;
}

// What the pass did with the clock's pace (DayLength), as the report says.
void TellPace(SimulateRun& s, const FramePassReport& report) {
  if (!report.pace.set || CutOff(s, s.clock.At(report.pace.at))) return;
  const bool standard = report.pace.setTo == kStandardMsPerGameMinute;
  Add(s, s.clock.At(report.pace.at), Rank::Pace,
      std::string(standard ? "pace set back to the game's standard: " : "pace set for DayLength: ") +
          PaceText(report.pace.setTo) + " (the game's pace was " + std::to_string(report.pace.found) + ")");
}

// Missions and deaths play in the simulated game at their times; the menu
// and loads hold or restart the script, between its passes. Each is told.
void ScheduleGameEvents(SimulateRun& s, std::uint64_t endMs) {
  const SimulateOptions& o = s.options;
  for (const SimulateGameEvent& event : o.game) {
    if (event.atMs > endMs) {
      s.result.warnings.push_back(std::string(GameEventName(event.kind)) + " at " + Seconds(event.atMs) +
                                  " is after the session ends at " + Seconds(endMs) + ": not played");
      continue;
    }
    if (event.kind != SimulateGameEvent::Kind::Death && event.atMs + event.lengthMs > endMs) {
      s.result.warnings.push_back(std::string(GameEventName(event.kind)) + " at " + Seconds(event.atMs) +
                                  " lasts past the session's end at " + Seconds(endMs) +
                                  ": what comes after the end is not played");
    }
    const std::uint64_t at = event.atMs - o.startMs;
    switch (event.kind) {
      case SimulateGameEvent::Kind::Mission:
        SimScheduleGame({at, SimGameEvent::Kind::MissionStart, 0, 21, 0, true});
        SimScheduleGame({at + event.lengthMs, SimGameEvent::Kind::MissionEnd});
        Add(s, event.atMs, Rank::Start, "mission starts: the game pauses the clock and sets 21:00, which it holds");
        s.pauseChanges.emplace_back(event.atMs, true);
        s.result.clock.push_back({event.atMs, 21, 0});
        if (event.atMs + event.lengthMs <= endMs) {
          Add(s, event.atMs + event.lengthMs, Rank::Start, "mission ends: its cleanup sets the game clock running");
          s.pauseChanges.emplace_back(event.atMs + event.lengthMs, false);
        }
        break;
      case SimulateGameEvent::Kind::Death:
        SimScheduleGame({at, SimGameEvent::Kind::Death, 0, 0, 0, false, true});
        Add(s, event.atMs, Rank::Start, "death: the respawn sets the game clock running, waking in camp at 8:00");
        s.pauseChanges.emplace_back(event.atMs, false);
        s.result.clock.push_back({event.atMs, 8, 0});
        break;
      case SimulateGameEvent::Kind::Camp:
        SimScheduleGame({.atMs = at, .kind = SimGameEvent::Kind::Pace, .pace = kCampMsPerMinute});
        SimScheduleGame({.atMs = at + event.lengthMs, .kind = SimGameEvent::Kind::Pace, .pace = kGameMsPerMinute});
        Add(s, event.atMs, Rank::Start, "camp: the game runs the day at half speed (" + PaceText(kCampMsPerMinute) + ")");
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
    Add(s, now, Rank::Start, told + (save.atMs < now ? " (planned for " + Seconds(save.atMs) + ")" : ""));
    if (told.find("it now holds") != std::string::npos) s.fileHolds = save.file;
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
  const std::uint64_t closes = std::min(menu.atMs + menu.lengthMs, s.options.startMs + s.options.forMs);
  Add(s, menu.atMs, Rank::Start, "pause menu open until " + Seconds(closes) + ": the script waits, keys still arrive");
  AdvanceTo(s, closes - s.options.startMs);
}

// A load: the hook deletes the script where it waits, and after the loading
// calls it again from its start. Releases not yet tested die with the run.
void PlayLoad(SimulateRun& s, CycleController& controller, const char* settingsPath, const SimulateGameEvent& load) {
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
    if (s.pending[key].active) Resolve(s, key, false, "dropped: a save was loaded before it was tested");
  }
  SimClearRecords();
  CloseBanner(s);
  Add(s, restarted, Rank::Start,
      "script starts again: settings loaded from " + (s.fileHolds ? *s.fileHolds : "defaults (no file)"));
  s.passLogLines = 0;
  // The session's start-up runs before the script: the standard pace.
  GameSetPace(SimGame(), kGameMsPerMinute, SimTick());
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
  SimReset({.startTick = s.clock.startTick, .frameMs = o.frameMs, .clockHour = o.clockHour,
            .clockMinute = o.clockMinute});
  ClearKeyStateTable();
  InstallEventLogSink({CatchLogLine, &s});
  DllMain(reinterpret_cast<ModuleHandle>(std::uintptr_t{0x180000000}), kProcessAttach, nullptr);
  const std::uint64_t endMs = o.startMs + o.forMs;
  ScheduleGameEvents(s, endMs);
  // A press, a change of device or a save planned after the end is warned
  // of, not made.
  const auto afterTheEnd = [&](const std::string& what, std::uint64_t atMs, const char* notDone = "not pressed") {
    if (atMs <= endMs) return false;
    s.result.warnings.push_back(what + " at " + Seconds(atMs) + " is after the session ends at " + Seconds(endMs) +
                                ": " + notDone);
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
                   [](const SimulateRun::ButtonPress& a, const SimulateRun::ButtonPress& b) { return a.downMs < b.downMs; });
  for (const SimulateDevice& device : o.devices) {
    const char* change = device.keyboardAndMouse ? "the change to keyboard and mouse" : "the change to the pad";
    if (afterTheEnd(change, device.atMs, "not made")) continue;
    SimSchedulePad({device.atMs - o.startMs, SimPadEvent::Kind::KeyboardAndMouse, 0, device.keyboardAndMouse});
    Add(s, device.atMs, Rank::Key, device.keyboardAndMouse ? "keyboard and mouse in use" : "the pad in use");
  }
  for (const SimulateSave& save : o.saves) afterTheEnd("the save of " + save.file, save.atMs, "not saved");
  s.result.clock.push_back({o.startMs, o.clockHour, o.clockMinute});
  s.fileHolds = o.ini;
  Add(s, o.startMs, Rank::Start, "script starts: settings loaded from " + (o.ini ? *o.ini : "defaults (no file)"));
  // A missing file makes the plug-in use the defaults; here no file was named.
  s.passLogLines = 0;
  BeginRun(controller, settingsPath, false);
  CountLogLinesNotShown(s);
  s.loadLogs.clear();  // told among the lines of the start
  NoteSettings(s, controller.settings);
  if (o.ini) WarnWhenNothingIsRead(s, *o.ini);
  s.banner = {controller.banner.text, o.startMs, o.startMs, false};
}

// The lines of each head together: heads (and lines that head nothing) in
// time order, each followed by what it caused, in time order.
void OrderTimeline(SimulateRun& s) {
  std::vector<std::size_t> order(s.events.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  const auto headOf = [&](std::size_t i) { return s.events[i].head == kHeadsItself ? i : s.events[i].head; };
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const std::size_t ha = headOf(a), hb = headOf(b);
    const RankedEvent &headA = s.events[ha], &headB = s.events[hb], &ea = s.events[a], &eb = s.events[b];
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
            (glide ? " (from " + Seconds(glide->startMs) + " to " + Seconds(glide->endMs) + ")" : std::string()) +
            ": the plug-in glides within one frame pass, which the simulated game does not cut short, so the "
            "session ends with that pass at " + Seconds(r.endMs));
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
    ResolvePress(s, press, press.downMs,
                 ours && untested ? "not yet tested when the session ended"
                 : ours ? "no effect (held only during a glide, or with the key's release in the same frame)"
                      : "not one of the plug-in's combinations (cycle: " +
                            (s.cycleButton.count ? ComboText(s.cycleButton) : std::string("none")) + ", pause: " +
                            (s.pauseButton.count ? ComboText(s.pauseButton) : std::string("none")) + ")");
  }
  CloseNotice(s);
  CloseBanner(s);
  r.notices.insert(r.notices.begin(), s.banners.begin(), s.banners.end());
  OrderTimeline(s);
}

// Why the settings file cannot be read, or nothing when it can.
std::optional<std::string> UnreadableIni(const std::string& path) {
  if (auto why = NotASettingsFile(path)) return path + " " + *why;
  const OwnedFile file{OpenFileForReading(path.c_str())};
  if (!file) return "cannot read " + path + ": " + SystemReason(errno);
  return std::nullopt;
}

}  // namespace

std::optional<SimulateResult> Simulate(const SimulateOptions& options, std::string& error) {
  if (options.ini) {
    if (auto why = UnreadableIni(*options.ini)) {
      error = *why;
      return std::nullopt;
    }
  }
  for (const SimulateSave& save : options.saves) {
    if (auto why = UnreadableIni(save.file)) {
      error = *why;
      return std::nullopt;
    }
  }
  WorkCopy copy;
  if (!options.saves.empty()) {
    if (auto why = MakeWorkCopy(options, copy)) {
      error = *why;
      return std::nullopt;
    }
  }
  const std::string settingsPath = !options.saves.empty() ? copy.file : options.ini ? *options.ini : std::string();
  const auto startTick = static_cast<std::uint32_t>(options.startMs);
  SimulateRun s{.options = options, .clock = {startTick, options.startMs}};
  s.copy = &copy;
  CycleController controller;
  StartSimulateRun(s, controller, settingsPath.c_str());
  // At every wait of the script: saves due during a glide change the file
  // then; and the frame that would run past the session's end is cut short
  // to end with it.
  SimSetWaitObserver([&s](std::uint32_t milliseconds) {
    SaveWhatIsDue(s);
    if (milliseconds != 0) {
      // A load during a glide's wait deletes the script where it waits: the
      // rest of the pass never happens in the game.
      const std::uint64_t now = s.options.startMs + SimElapsed();
      const bool loadDue = s.nextHeld < s.held.size() && s.held[s.nextHeld].kind == SimulateGameEvent::Kind::Load &&
                           s.held[s.nextHeld].atMs <= now + milliseconds;
      if (s.cutAtMs == 0 && loadDue) s.cutAtMs = now;
      return;
    }
    const std::uint64_t now = SimElapsed(), end = s.options.forMs;
    s.lastPassEndElapsed = now;
    SimSetFrameMs(now < end ? static_cast<std::uint32_t>(std::min<std::uint64_t>(s.options.frameMs, end - now)) : 1);
  });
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
    SampleClock(s);
    const bool gamePausedBefore = SimGame().paused;
    const std::uint64_t resetsBefore = SimGame().missionHourResets;
    s.passStartMs = s.lastPassStartMs = options.startMs + SimElapsed();
    s.soundsBeforePass = SimGame().sounds.size();
    s.pausesBeforePass = SimGame().pauseSettings.size();
    const FramePassReport report = RunFramePass(controller);
    if (SimGame().missionHourResets != resetsBefore) {
      Add(s, options.startMs + SimElapsed(), Rank::Start,
          "the mission sets its hour again: " + ClockText(SimGame().hour, SimGame().minute) +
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
