// `hourvane simulate`'s timeline, made from the session's facts alone: each
// event typed, at its time, and told under the event that caused it (a
// press, the timer's glide, a reload) by the links the plug-in reported,
// with the fates it gave the presses it saw. Pure: it reads the facts and
// nothing else.
#include <algorithm>
#include <iterator>
#include <numeric>
#include <tuple>
#include <utility>

#include "controller/day_pace.h"
#include "tools/simulate/simulate_facts.h"

namespace hourvane::simulate_internal {

namespace {

// Events of one moment are told in this order: the game's doings and the
// saves, the script's start (a load comes after a start at its moment: it
// deletes the run that started), the presses, then what they made.
enum class Rank : std::uint8_t {
  Game,
  Start,
  Load,
  Key,
  Glide,
  Pause,
  Sound,
  Banner,
  Notice,
  Clock,
  Log,
  Pace
};

constexpr Rank RankOf(const ScriptStarted&) { return Rank::Start; }
constexpr Rank RankOf(const TextShown& t) {
  return t.announcement == 0 ? Rank::Banner : Rank::Notice;
}
constexpr Rank RankOf(const KeyReleased&) { return Rank::Key; }
constexpr Rank RankOf(const PadPressed&) { return Rank::Key; }
constexpr Rank RankOf(const DeviceChange&) { return Rank::Key; }
constexpr Rank RankOf(const GlideMade&) { return Rank::Glide; }
constexpr Rank RankOf(const PauseCalled&) { return Rank::Pause; }
constexpr Rank RankOf(const SoundPlayed&) { return Rank::Sound; }
constexpr Rank RankOf(const LogLine&) { return Rank::Log; }
constexpr Rank RankOf(const LogLinesNotShown&) { return Rank::Log; }
constexpr Rank RankOf(const PaceSetByPlugin&) { return Rank::Pace; }
constexpr Rank RankOf(const GameRecord& r) {
  return r.what == Happening::SaveLoaded ? Rank::Load : Rank::Game;
}
constexpr Rank RankOf(const SettingsSaved&) { return Rank::Game; }
constexpr Rank RankOf(const SettingsReadAgain&) { return Rank::Start; }
constexpr Rank RankOf(const SessionCarriedOn&) { return Rank::Start; }
constexpr Rank RankOf(const ClockOnScreen&) { return Rank::Clock; }

Rank RankOf(const SimulateEvent& e) {
  return std::visit([](const auto& what) { return RankOf(what); }, e.what);
}

// A press of the pad, as the game recorded its controls.
struct PadPress {
  std::uint32_t id = 0;
  ButtonCombo combo = {};
  const PadChange* down = nullptr;  // its first control down
  // The plug-in's report taken with that change: of the pass it fell in,
  // or that began after it (the last one's, after the last).
  const FramePassReport* report = nullptr;
  bool up = false;  // let go within the session
  bool told = false;
};

struct Builder {
  const SessionFacts& f;
  std::vector<SimulateEvent> events = {};  // causes: indices here
  SimulateResult result = {};
  std::vector<bool> releaseTold = {};  // by index in f.keys
  std::vector<PadPress> pads = {};     // in the order they first went down
  std::vector<std::pair<std::uint64_t, bool>> pauseChanges = {};  // for the paused spans
  std::vector<std::size_t> glideOfPass = {};  // by pass: the event of its first glide
};

inline std::uint64_t Ms(const Builder& b, std::uint32_t tick) { return MsAt(b.f, tick); }

inline std::size_t Add(Builder& b, std::uint64_t atMs, EventWhat what,
                       std::size_t cause = kNoEvent) {
  b.events.push_back({atMs, std::move(what), cause});
  return b.events.size() - 1;
}

// The release of the key table's number `number` is told with `told`, once
// (NotABinding: with the keys tested then); its event's index, or kNoEvent.
std::size_t TellRelease(Builder& b, std::uint32_t number, PressTold told, TestedKeys otherThan) {
  const auto at =
      std::lower_bound(b.f.keys.begin(), b.f.keys.end(), number,
                       [](const KeyDelivery& k, std::uint32_t n) { return k.taken.number < n; });
  if (at == b.f.keys.end() || at->taken.number != number) return kNoEvent;
  const auto index = static_cast<std::size_t>(at - b.f.keys.begin());
  if (b.releaseTold[index]) return kNoEvent;
  b.releaseTold[index] = true;
  if (told.fate == PressFate::TooOld && at->menuOpen) told.circumstance = Circumstance::InTheMenu;
  return Add(b, Ms(b, at->tick), KeyReleased{at->key, told, otherThan});
}

// The presses of the pad, told no fate yet, that a pass's reading found
// holding `combo`'s buttons: the one that made it held, when it became held.
std::vector<PadPress*> PadsHolding(Builder& b, const PassFacts& pass, const ButtonCombo& combo,
                                   bool becameHeld) {
  // Which of the combination's buttons the reading found each press hold,
  // the presses in the order they went down.
  std::vector<std::uint32_t> buttons(b.pads.size(), 0);  // a bit per button
  for (const PadAnswer& answer : pass.padAnswers) {
    for (std::uint8_t i = 0; i < combo.count; ++i) {
      if (PadButtonOf(combo.buttons[i]).control != answer.control) continue;
      for (std::size_t p = 0; p < b.pads.size(); ++p) {
        if (b.pads[p].id == answer.press) buttons[p] |= 1u << i;
      }
    }
  }
  // Became held: the first press that holds it all made it so; or, when
  // none does, those that hold it together. Held before: every press that
  // holds it all is a press of buttons held already.
  const std::uint32_t all = (1u << combo.count) - 1;
  const bool whole = std::find(buttons.begin(), buttons.end(), all) != buttons.end();
  std::vector<PadPress*> pads;
  for (std::size_t p = 0; p < b.pads.size(); ++p) {
    if (b.pads[p].told || buttons[p] == 0 || (whole && buttons[p] != all)) continue;
    pads.push_back(&b.pads[p]);
    if (becameHeld && whole) break;
  }
  return pads;
}

// A release the key table held untested when it was cleared for a new run
// (`at`: Loading) or the session ended.
void TellUntested(Builder& b, const UntestedRelease& release, Circumstance at) {
  const bool untested = release.fate == PressFate::Untested;
  TellRelease(b, release.number, {release.fate, untested ? at : Circumstance::None},
              release.otherThan);
}

// ---- the game's own doings ----

// Which records the timeline tells of their own: not the end of the menu
// or of a loading, nor a start-up, which are told as when what they end
// ended; a mission that holds its hour sets it again at every frame of a
// glide: told once a pass.
std::vector<bool> ToldOfThemselves(const SessionFacts& f) {
  std::vector<bool> told(f.game.size());
  for (std::size_t i = 0; i < told.size(); ++i) {
    const Happening what = f.game[i].what;
    told[i] = what != Happening::MenuCloses && what != Happening::LoadingEnds &&
              what != Happening::StartUp;
  }
  const auto oncePerPass = [&](std::size_t first, std::size_t end) {
    bool held = false;
    for (std::size_t i = first; i < end; ++i) {
      if (f.game[i].what != Happening::MissionHoldsHour) continue;
      told[i] = !held;
      held = true;
    }
  };
  std::size_t after = 0;
  for (const PassFacts& pass : f.passes) {
    oncePerPass(pass.firstRecord, pass.endRecord);
    after = pass.endRecord;
  }
  oncePerPass(after, f.game.size());
  return told;
}

// The game's records, as they are, and what they did to the clock's pause
// and time; a span (a mission, a camp, the menu, a loading) until the
// record that ends it, or else the session's end (a loading: as long as the
// game started it), and a load until the start-up after it.
void TellTheGamesDoings(Builder& b) {
  struct Told {
    std::uint64_t id;
    std::size_t event;
    bool ended;
  };
  std::vector<Told> spans;
  const std::vector<bool> told = ToldOfThemselves(b.f);
  for (std::size_t i = 0; i < b.f.game.size(); ++i) {
    const GameRecord& r = b.f.game[i];
    const std::uint64_t at = Ms(b, r.tick);
    if (r.setsPause) b.pauseChanges.emplace_back(at, r.paused);
    if (r.setsTime) b.result.clock.push_back({at, r.hour, r.minute, ClockPoint::How::Jumped});
    const auto of =
        std::find_if(spans.begin(), spans.end(), [&](const Told& t) { return t.id == r.of; });
    if (r.of != 0 && of != spans.end()) {
      SimulateEvent& opened = b.events[of->event];
      if (r.what == Happening::StartUp) {
        opened.restartMs = at;
      } else if (!of->ended) {
        opened.untilMs = at;
        of->ended = true;
      }
    }
    if (!told[i]) continue;
    const std::size_t event = Add(b, at, r);
    if (r.what == Happening::MissionStarts || r.what == Happening::CampStarts ||
        r.what == Happening::MenuOpens || r.what == Happening::SaveLoaded) {
      b.events[event].untilMs = r.what == Happening::SaveLoaded ? at + r.lengthMs : b.f.endMs;
      spans.push_back({r.id, event, false});
    }
  }
}

// ---- the plug-in's log ----

const LogLine* LineOfLog(const Builder& b, std::uint64_t number) {
  const auto at = std::lower_bound(b.f.log.begin(), b.f.log.end(), number,
                                   [](const LogLine& l, std::uint64_t n) { return l.number < n; });
  return at != b.f.log.end() && at->number == number ? &*at : nullptr;
}

// The lines a load logged (numbers `first` on, `count` of them) that were
// kept, told under `cause`.
void TellLoadLines(Builder& b, std::uint64_t first, std::uint64_t count, std::size_t cause) {
  for (std::uint64_t n = first; n < first + count; ++n) {
    if (const LogLine* line = LineOfLog(b, n)) Add(b, Ms(b, line->tick), *line, cause);
  }
}

// How many more lines the load logged than were kept.
void TellLoadLinesNotShown(Builder& b, std::uint64_t first, std::uint64_t count,
                           std::size_t cause) {
  for (const LoadLinesNotKept& more : b.f.linesNotKept) {
    if (more.afterNumber >= first && more.afterNumber < first + count) {
      Add(b, Ms(b, more.lastTick), LogLinesNotShown{more.count, more.afterNumber - first + 1},
          cause);
    }
  }
}

// ---- texts on screen ----

// A text's span on screen; one drawn again comes under the glide that drew
// it not (LinkTextsDrawnAgain, once every pass is told).
void TellSpan(Builder& b, const TextShown& shown, std::size_t cause) {
  b.events[Add(b, Ms(b, shown.fromTick), shown, shown.again ? kNoEvent : cause)].untilMs =
      Ms(b, shown.untilTick);
}

// The notice of an announcement: its frames on screen, or never drawn.
void TellNotice(Builder& b, const NoticeMade& made, std::size_t cause) {
  bool drawn = false;
  for (const TextShown& shown : b.f.shown) {
    if (shown.announcement != made.announcement) continue;
    TellSpan(b, shown, cause);
    drawn = true;
  }
  if (drawn) return;
  Add(b, Ms(b, made.at),
      TextShown{.announcement = made.announcement,
                .text = made.text,
                .fromTick = made.at,
                .untilTick = made.at,
                .drawn = false},
      cause);
}

// ---- the presses of a pass ----

constexpr Trigger TriggerOf(const KeyOutcome&) { return Trigger::Key; }
constexpr Trigger TriggerOf(const ButtonOutcome&) { return Trigger::Button; }

// How the pass's own test of the clock's key or combination left the clock
// (its toggles in a glide's waits come after it).
std::optional<bool> ClockShownByTest(const ClockReport& clock, Trigger trigger) {
  for (std::uint8_t i = 0; i < clock.toggleCount; ++i) {
    const ClockToggle& toggle = clock.toggles[i];
    if (!toggle.inGlide && toggle.trigger == trigger) return toggle.shown;
  }
  return std::nullopt;
}

// A test's fate, with the action it took (a test of the clock's: how it
// left the clock) or the last action's time.
template <class Outcome>
PressTold ToldOf(const Builder& b, const FramePassReport& r, const Outcome& test) {
  PressTold told{test.fate};
  if (test.fate == PressFate::Acted && test.action == kNone) {
    told.clockShown = ClockShownByTest(r.clock, TriggerOf(test));
  } else if (test.fate == PressFate::Acted) {
    told.action = r.actions[test.action].action;
  }
  if (test.fate == PressFate::TooSoon) told.lastActionMs = Ms(b, test.lastActionTime);
  return told;
}

// What the pass's test of each action's key found, told of the release it
// found; the index of the event that heads each action a release set off.
void TellKeyFates(Builder& b, const FramePassReport& r, std::vector<std::size_t>& heads) {
  std::vector<const KeyOutcome*> tests{&r.clock.press.key};
  for (const PressOutcome& press : r.presses) tests.push_back(&press.key);
  for (const KeyOutcome* tested : tests) {
    const KeyOutcome& test = *tested;
    if (test.fate == PressFate::None) continue;
    const std::size_t event = TellRelease(b, test.release, ToldOf(b, r, test), test.otherThan);
    if (test.fate == PressFate::Acted && test.action != kNone) heads[test.action] = event;
  }
}

// What the pass's reading of each action's combination found, told of the
// presses whose buttons held it: a press that made two combinations held
// is told as the one that acted.
void TellButtonFates(Builder& b, const PassFacts& pass, std::vector<std::size_t>& heads) {
  const FramePassReport& r = pass.report;
  std::vector<const ButtonOutcome*> tests{&r.clock.press.button};
  for (const PressOutcome& press : r.presses) tests.push_back(&press.button);
  std::stable_partition(tests.begin(), tests.end(),
                        [](const ButtonOutcome* t) { return t->fate == PressFate::Acted; });
  for (const ButtonOutcome* tested : tests) {
    const ButtonOutcome& test = *tested;
    if (test.fate == PressFate::None) continue;
    for (PadPress* pad : PadsHolding(b, pass, test.combo, test.fate != PressFate::StillHeld)) {
      std::uint64_t at = Ms(b, test.testedAt);
      if (test.fate == PressFate::HeldAtRunStart || test.fate == PressFate::HeldAfterAHold) {
        at = Ms(b, r.startedAt);
      } else if (test.fate == PressFate::StillHeld) {
        at = Ms(b, pad->down->tick);
      }
      pad->told = true;
      const std::size_t event = Add(b, at, PadPressed{pad->combo, ToldOf(b, r, test)});
      if (test.fate == PressFate::Acted && test.action != kNone && heads[test.action] == kNoEvent) {
        heads[test.action] = event;
      }
    }
  }
}

// The clock's toggles in the pass's glides: a release of its key by its
// number, a press of its combination as the glide's readings of the pad
// found it.
void TellToggleInGlides(Builder& b, const PassFacts& pass) {
  const ClockReport& clock = pass.report.clock;
  for (std::uint8_t i = 0; i < clock.toggleCount; ++i) {
    const ClockToggle& toggle = clock.toggles[i];
    if (!toggle.inGlide) continue;
    PressTold told{PressFate::Acted};
    told.clockShown = toggle.shown;
    if (toggle.trigger == Trigger::Key) {
      TellRelease(b, toggle.release, told, {});
      continue;
    }
    for (PadPress* pad : PadsHolding(b, pass, clock.press.button.combo, true)) {
      pad->told = true;
      Add(b, Ms(b, toggle.at), PadPressed{pad->combo, told});
    }
  }
}

// ---- what each action made ----

// The pass's glides: an action's under it; the timer's heads its action.
void TellGlides(Builder& b, std::size_t p, std::vector<std::size_t>& heads) {
  const PassFacts& pass = b.f.passes[p];
  const FramePassReport& r = pass.report;
  for (std::uint8_t g = 0; g < r.glideCount; ++g) {
    const ClockGlide& glide = r.glides[g];
    GlideMade made{glide.fromHour, glide.fromMinute, glide.toHour, glide.toMinute};
    if (!glide.landed) {
      made.heldAtEnd = pass.end == PassEnd::HeldAtEnd;
      made.cut = !made.heldAtEnd;
      made.stoppedHour = glide.atHour;
      made.stoppedMinute = glide.atMinute;
    }
    std::size_t owner = kNoEvent;
    for (std::uint8_t a = 0; a < r.actionCount; ++a) {
      if (r.actions[a].glide == g) owner = a;
    }
    const bool timer = owner != kNoEvent && r.actions[owner].trigger == Trigger::Timer;
    const std::size_t cause = owner == kNoEvent || timer ? kNoEvent : heads[owner];
    const std::size_t index = Add(b, Ms(b, glide.startTick), made, cause);
    b.events[index].untilMs = Ms(b, glide.landed ? glide.endTick : pass.endedAt);
    if (b.glideOfPass[p] == kNoEvent) b.glideOfPass[p] = index;
    if (timer) heads[owner] = index;  // the timer's glide heads its action's lines
  }
}

// The pass's pause calls: an action's under it; the player's pause applied
// again only when the game had lifted it.
void TellPauseCalls(Builder& b, const PassFacts& pass, const std::vector<std::size_t>& heads) {
  const FramePassReport& r = pass.report;
  for (std::uint8_t i = 0; i < r.pauseCallCount; ++i) {
    const PauseCallMade& call = r.pauseCalls[i];
    const std::uint64_t at = Ms(b, call.at);
    b.pauseChanges.emplace_back(at, call.pause);
    if (i == r.pauseHeld) {
      if (!pass.gamePausedAtStart) Add(b, at, PauseCalled{true, true});
      continue;
    }
    std::size_t cause = kNoEvent;
    for (std::uint8_t a = 0; a < r.actionCount; ++a) {
      if (r.actions[a].pauseCall == i) cause = heads[a];
    }
    Add(b, at, PauseCalled{call.pause}, cause);
  }
}

// What each announced action made: its notice, sound (as the game heard
// the pass's call of it) and log line, under what set it off.
void TellAnnouncements(Builder& b, const PassFacts& pass, const std::vector<std::size_t>& heads) {
  const FramePassReport& r = pass.report;
  TellPauseCalls(b, pass, heads);
  for (std::uint8_t a = 0; a < r.actionCount; ++a) {
    const ActionTaken& taken = r.actions[a];
    if (!taken.announced) continue;
    TellNotice(b, r.notices[taken.notice], heads[a]);
    if (taken.sound != kNone && taken.sound < pass.sounds.size()) {
      Add(b, Ms(b, pass.sounds[taken.sound].tick), pass.sounds[taken.sound], heads[a]);
    }
    if (const LogLine* line = LineOfLog(b, r.logLines[taken.logLine].number)) {
      Add(b, Ms(b, line->tick), *line, heads[a]);
    }
  }
}

// ---- runs and passes ----

// A run's start: what its load read and logged, a pause it lifted, and the
// releases it cleared.
void TellRunStart(Builder& b, std::size_t run) {
  const RunFacts& r = b.f.runs[run];
  const std::uint64_t at = Ms(b, r.start.at);
  Add(b, at, ScriptStarted{run > 0, r.fileHolds});
  TellLoadLines(b, r.start.read.firstLoggedLine, r.start.read.loggedLines, kNoEvent);
  TellLoadLinesNotShown(b, r.start.read.firstLoggedLine, r.start.read.loggedLines, kNoEvent);
  if (r.start.pauseLifted) {
    Add(b, at, PauseCalled{false});
    b.pauseChanges.emplace_back(at, false);
  }
  // A run after a load clears the key table: what it held is no press.
  if (!r.start.keysCleared) return;
  for (const UntestedRelease& release : r.untested) TellUntested(b, release, Circumstance::Loading);
}

// One frame pass: our pace, a reload, the presses, and what each action
// made, under what set it off.
void TellPass(Builder& b, std::size_t p) {
  const PassFacts& pass = b.f.passes[p];
  const FramePassReport& r = pass.report;
  std::vector<std::size_t> heads(r.actionCount, kNoEvent);
  if (r.pace.set) {
    const bool forMission = r.pace.setTo == kStandardMsPerGameMinute && r.missionRunning;
    Add(b, Ms(b, r.pace.at),
        PaceSetByPlugin{r.pace.setTo, r.pace.found, forMission,
                        r.pace.hourRead ? std::optional(r.pace.hour) : std::nullopt});
  }
  b.result.nightsOwnPace = b.result.nightsOwnPace || r.pace.hourRead;
  const ActionTaken* reload = nullptr;
  for (std::uint8_t a = 0; a < r.actionCount; ++a) {
    if (r.actions[a].trigger != Trigger::FileSaved) continue;
    reload = &r.actions[a];
    heads[a] = Add(b, Ms(b, reload->announcedAt), SettingsReadAgain{});
    TellLoadLines(b, reload->firstLoadLine, reload->loadLines, heads[a]);
  }
  TellKeyFates(b, r, heads);
  TellButtonFates(b, pass, heads);
  TellToggleInGlides(b, pass);
  TellGlides(b, p, heads);
  TellAnnouncements(b, pass, heads);
  if (reload != nullptr) {
    TellLoadLinesNotShown(b, reload->firstLoadLine, reload->loadLines,
                          heads[static_cast<std::size_t>(reload - r.actions)]);
  }
}

// ---- presses no pass told a fate of ----

// The presses of the pad, from the game's record of their controls.
void GatherPads(Builder& b, const std::vector<PadChange>& changes, const FramePassReport& report) {
  for (const PadChange& change : changes) {
    auto pad = std::find_if(b.pads.begin(), b.pads.end(),
                            [&](const PadPress& p) { return p.id == change.press; });
    if (!change.down) {
      if (pad != b.pads.end()) pad->up = true;
      continue;
    }
    if (pad == b.pads.end()) pad = b.pads.insert(pad, {change.press, {}, &change, &report});
    for (const PadButtonEntry& entry : kPadButtons) {
      if (entry.control == change.control && pad->combo.count < kMaxComboButtons) {
        pad->combo.buttons[pad->combo.count++] = entry.button;
      }
    }
  }
}

// Whether a press holds just the buttons of one of the combinations `r` read.
bool OneOfTheCombinations(const PadPress& pad, const FramePassReport& r) {
  const auto same = [&](const ButtonCombo& combo) {
    return combo.count > 0 && SameButtons(combo, pad.combo);
  };
  return same(r.clock.press.button.combo) ||
         std::any_of(std::begin(r.presses), std::end(r.presses),
                     [&](const PressOutcome& p) { return same(p.button.combo); });
}

// A press no pass told a fate of: what the first pass that began while it
// was held read; or none of the combinations in effect when it went down;
// or else what the script was doing then.
void TellPadsLeft(Builder& b) {
  for (PadPress& pad : b.pads) {
    if (pad.told) continue;
    PadPressed pressed{pad.combo};
    const auto held = std::find_if(b.f.passes.begin(), b.f.passes.end(), [&](const PassFacts& p) {
      return std::find(p.padsHeld.begin(), p.padsHeld.end(), pad.id) != p.padsHeld.end();
    });
    const FramePassReport& r = held != b.f.passes.end() ? held->report : *pad.report;
    pressed.cycle = r.presses[IndexOf(PlayerAction::Cycle)].button.combo;
    pressed.pause = r.presses[IndexOf(PlayerAction::Pause)].button.combo;
    pressed.clock = r.clock.press.button.combo;
    Circumstance& why = pressed.told.circumstance;
    if (held != b.f.passes.end()) {
      why = r.keyboardInUse                ? Circumstance::KeyboardInUse
            : OneOfTheCombinations(pad, r) ? Circumstance::ButtonsHeldAlready
                                           : Circumstance::NotACombination;
    } else if (!OneOfTheCombinations(pad, r)) {
      why = Circumstance::NotACombination;
    } else if (pad.down->menuOpen) {
      why = Circumstance::InTheMenu;
    } else if (pad.down->script == ScriptState::Deleted) {
      why = Circumstance::Loading;
    } else if (pad.down->script == ScriptState::InAPass) {
      why = Circumstance::DuringAGlide;
    } else {
      why = pad.up ? Circumstance::LetGoBetweenPasses : Circumstance::SessionOver;
    }
    Add(b, Ms(b, pad.down->tick), pressed);
  }
}

// The releases no pass tested: replaced by a later event of their key, or
// left in the key table at the end.
void TellReleasesLeft(Builder& b) {
  for (const KeyDelivery& key : b.f.keys) {
    const UntestedRelease& replaced = key.taken.replaced;
    if (replaced.number != 0) TellRelease(b, replaced.number, {replaced.fate}, replaced.otherThan);
  }
  for (const UntestedRelease& release : b.f.untestedAtEnd) {
    TellUntested(b, release,
                 b.f.endedWhileLoading ? Circumstance::Loading : Circumstance::SessionOver);
  }
}

// ---- texts on screen ----

// The clock's stretches on screen.
void TellClockShown(Builder& b) {
  for (const ClockOnScreen& on : b.f.clockShown) {
    b.events[Add(b, Ms(b, on.fromTick), on)].untilMs = Ms(b, on.untilTick);
  }
}

// The banners a run showed: one, or one more for each reload that renamed
// it; and a span more for each glide it was on screen across.
void TellBanners(Builder& b) {
  for (const TextShown& shown : b.f.shown) {
    if (shown.announcement == 0) TellSpan(b, shown, kNoEvent);
  }
}

// A text drawn again after a glide comes under that glide.
void LinkTextsDrawnAgain(Builder& b) {
  for (SimulateEvent& e : b.events) {
    const auto* shown = std::get_if<TextShown>(&e.what);
    if (shown != nullptr && shown->again && shown->gapPass < b.glideOfPass.size()) {
      e.cause = b.glideOfPass[shown->gapPass];
    }
  }
}

// ---- the session's end ----

void TellTheEnd(Builder& b) {
  SimulateResult& r = b.result;
  r.endMs = std::max(b.f.endMs, b.f.startMs + b.f.lastPassEndMs);
  if (r.endMs <= b.f.endMs) return;
  SessionCarriedOn carried{std::nullopt, std::nullopt, r.endMs};
  for (const SimulateEvent& e : b.events) {
    if (std::holds_alternative<GlideMade>(e.what)) {
      carried.glideFromMs = e.atMs;
      carried.glideToMs = e.untilMs;
    }
  }
  Add(b, b.f.endMs, carried);
}

// The paused spans, from every change of the clock's pause, the game's and
// the plug-in's.
void MakePausedSpans(Builder& b) {
  SimulateResult& r = b.result;
  std::stable_sort(b.pauseChanges.begin(), b.pauseChanges.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  for (const auto& [at, paused] : b.pauseChanges) {
    const bool pausedNow = !r.paused.empty() && r.paused.back().untilMs == ~0ull;
    if (paused && !pausedNow) r.paused.push_back({at, ~0ull});
    if (!paused && pausedNow) r.paused.back().untilMs = at;
  }
  for (PausedSpan& p : r.paused) p.untilMs = std::min(p.untilMs, r.endMs);
}

// The clock for the picture: as the session started, as the game and the
// plug-in set it, and as it was read running; at one moment in that order.
// Each point carries the pace last read, the game's standard before any.
void MakeClock(Builder& b) {
  using How = ClockPoint::How;
  std::vector<ClockPoint>& clock = b.result.clock;
  clock.insert(clock.begin(), ClockPoint{b.f.startMs, b.f.clockHour, b.f.clockMinute});
  clock.insert(clock.end(), b.f.clock.begin(), b.f.clock.end());
  SortByTime(clock);
  std::uint32_t pace = kStandardMsPerGameMinute;
  for (ClockPoint& p : clock) {
    if (p.how == How::Read) pace = p.msPerGameMinute;
    p.msPerGameMinute = pace;
  }
}

// The lines of each cause together: causes (and events that caused nothing)
// in time order, each followed by what it caused, in time order.
std::vector<SimulateEvent> Ordered(std::vector<SimulateEvent>& events) {
  std::vector<std::size_t> order(events.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  const auto key = [&](std::size_t i) {
    const std::size_t h = events[i].cause == kNoEvent ? i : events[i].cause;
    return std::tuple(events[h].atMs, RankOf(events[h]), h, i != h, events[i].atMs,
                      RankOf(events[i]), i);
  };
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t c) { return key(a) < key(c); });
  std::vector<std::size_t> placeOf(events.size());
  for (std::size_t place = 0; place < order.size(); ++place) placeOf[order[place]] = place;
  std::vector<SimulateEvent> told;
  told.reserve(events.size());
  for (const std::size_t i : order) {
    SimulateEvent& e = events[i];
    if (e.cause != kNoEvent) e.cause = placeOf[e.cause];
    told.push_back(std::move(e));
  }
  return told;
}

}  // namespace

SimulateResult BuildTimeline(const SessionFacts& facts) {
  Builder b{facts};
  b.releaseTold.assign(facts.keys.size(), false);
  b.glideOfPass.assign(facts.passes.size(), kNoEvent);
  b.result.warnings = facts.warnings;
  for (const PassFacts& pass : facts.passes) GatherPads(b, pass.pads, pass.report);
  GatherPads(b, facts.padsAfterTheLastPass, facts.lastReport);
  TellTheGamesDoings(b);
  for (const SettingsSaved& save : facts.saves) Add(b, Ms(b, save.tick), save);
  for (const DeviceChange& device : facts.devices) Add(b, Ms(b, device.tick), device);
  for (std::size_t p = 0; p < facts.passes.size(); ++p) {
    const PassFacts& pass = facts.passes[p];
    if (p == 0 || facts.passes[p - 1].run != pass.run) TellRunStart(b, pass.run);
    TellPass(b, p);
  }
  TellTheEnd(b);
  TellReleasesLeft(b);
  TellPadsLeft(b);
  TellBanners(b);
  TellClockShown(b);
  LinkTextsDrawnAgain(b);
  MakePausedSpans(b);
  MakeClock(b);
  b.result.timeline = Ordered(b.events);
  return std::move(b.result);
}

}  // namespace hourvane::simulate_internal
