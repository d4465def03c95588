// `hourvane simulate`'s timeline, made from the session's facts alone: each
// event typed, at its time, and told under the event that caused it (a
// press, the timer's glide, a reload) by the links the plug-in reported.
// Pure: it reads the facts and nothing else.
#include <algorithm>
#include <iterator>
#include <tuple>

#include "controller/day_pace.h"
#include "tools/simulate/simulate_facts.h"

namespace hourvane::simulate_internal {

namespace {

// Events of one moment are told in this order.
enum class Rank : std::uint8_t { Start, Key, Glide, Pause, Sound, Banner, Notice, Log, Pace };

// By the events' types, in EventWhat's order.
constexpr Rank kRanks[] = {Rank::Start, Rank::Banner, Rank::Notice, Rank::Key,
                           Rank::Key,   Rank::Key,    Rank::Glide,  Rank::Pause,
                           Rank::Sound, Rank::Log,    Rank::Log,    Rank::Pace,
                           Rank::Start, Rank::Start,  Rank::Start,  Rank::Start};
static_assert(std::size(kRanks) == std::variant_size_v<EventWhat>);

Rank RankOf(const SimulateEvent& e) { return kRanks[e.what.index()]; }

// A text on screen, told when it is over: its first and last frame.
struct OpenText {
  bool open = false;
  std::uint64_t announcedMs = 0;
  std::string text;
  std::optional<std::pair<std::uint64_t, std::uint64_t>> drawn;
  std::size_t cause = kNoEvent;
};

struct Builder {
  const SimulateOptions& o;
  const SessionFacts& f;
  PressJudge judge;
  std::vector<SimulateEvent> events = {};  // causes: indices here
  SimulateResult result = {};
  OpenText notice = {};
  std::uint64_t announcements = 0;  // notices so far
  std::size_t nextGame = 0, nextSave = 0, nextStop = 0;
  std::vector<std::pair<std::uint64_t, bool>> pauseChanges = {};  // for the paused spans
};

std::uint64_t Ms(const Builder& b, std::uint32_t tick) { return MsAt(b.o, b.f, tick); }
std::uint64_t EndMs(const Builder& b) { return b.o.startMs + b.o.forMs; }

std::size_t Add(Builder& b, std::uint64_t atMs, EventWhat what, std::size_t cause = kNoEvent) {
  b.events.push_back({atMs, std::move(what), cause});
  return b.events.size() - 1;
}

// ---- the game's own doings ----

// What a reason of the game did: the changes that name it as their cause.
GameDid WhatTheGameDid(const Builder& b, std::size_t reason, GameDid::Kind kind) {
  GameDid did{kind};
  const GameChange& change = b.f.game[reason];
  if (change.kind == GameChange::Kind::MissionStarts && change.hour >= 0) did.holdsHour = true;
  if (change.kind == GameChange::Kind::MissionHoldsHour) did.hour = change.hour;
  for (std::size_t i = reason + 1; i < b.f.game.size() && b.f.game[i].cause == reason; ++i) {
    const GameChange& c = b.f.game[i];
    if (c.kind == GameChange::Kind::ClockPaused) did.paused = true;
    if (c.kind == GameChange::Kind::ClockRunning) did.ran = true;
    if (c.kind == GameChange::Kind::ClockSet) did.hour = c.hour;
    if (c.kind == GameChange::Kind::PaceSet) did.pace = c.pace;
  }
  return did;
}

// When the span a reason starts ends: the first later change of `endKind`.
std::uint64_t SpanEnd(const Builder& b, std::size_t from, GameChange::Kind endKind) {
  for (std::size_t i = from + 1; i < b.f.game.size(); ++i) {
    if (b.f.game[i].kind == endKind) return Ms(b, b.f.game[i].tick);
  }
  return EndMs(b);
}

// The game's missions, camps and deaths, told first (their lines head
// themselves), and what they did to the clock's pause.
void TellTheGamesReasons(Builder& b) {
  using Kind = GameChange::Kind;
  for (std::size_t i = 0; i < b.f.game.size(); ++i) {
    const GameChange& c = b.f.game[i];
    const std::uint64_t at = Ms(b, c.tick);
    if (c.kind == Kind::ClockPaused || c.kind == Kind::ClockRunning) {
      b.pauseChanges.emplace_back(at, c.kind == Kind::ClockPaused);
    }
    if (c.kind == Kind::ClockSet) {
      b.result.clock.push_back({at, c.hour, c.minute, ClockPoint::How::Jumped});
    }
    std::optional<GameDid::Kind> told;
    if (c.kind == Kind::MissionStarts) told = GameDid::Kind::MissionStarts;
    if (c.kind == Kind::MissionEnds) told = GameDid::Kind::MissionEnds;
    if (c.kind == Kind::CampStarts) told = GameDid::Kind::CampStarts;
    if (c.kind == Kind::CampEnds) told = GameDid::Kind::CampEnds;
    if (c.kind == Kind::Death) told = GameDid::Kind::Death;
    if (!told) continue;
    GameDid did = WhatTheGameDid(b, i, *told);
    if (c.kind == Kind::MissionStarts) did.untilMs = SpanEnd(b, i, Kind::MissionEnds);
    if (c.kind == Kind::CampStarts) did.untilMs = SpanEnd(b, i, Kind::CampEnds);
    Add(b, at, did);
  }
}

// The pause menus and saves of the settings file up to `untilMs`, told as
// they come.
void TellMenusAndSavesUpTo(Builder& b, std::uint64_t untilMs) {
  for (; b.nextGame < b.f.game.size() && Ms(b, b.f.game[b.nextGame].tick) <= untilMs;
       ++b.nextGame) {
    const GameChange& c = b.f.game[b.nextGame];
    if (c.kind != GameChange::Kind::MenuOpens) continue;
    const std::uint64_t at = Ms(b, c.tick);
    Add(b, at,
        GameDid{.kind = GameDid::Kind::MenuOpens, .untilMs = std::min(at + c.lengthMs, EndMs(b))});
  }
  for (; b.nextSave < b.f.saves.size() && Ms(b, b.f.saves[b.nextSave].tick) <= untilMs;
       ++b.nextSave) {
    const SaveFact& save = b.f.saves[b.nextSave];
    Add(b, Ms(b, save.tick), SettingsSaved{save.file, save.error});
  }
}

// ---- texts on screen ----

void CloseNotice(Builder& b) {
  if (!b.notice.open) return;
  const OpenText& n = b.notice;
  const std::uint64_t from = n.drawn ? n.drawn->first : n.announcedMs;
  Add(b, from, NoticeShown{n.text, n.drawn.has_value(), n.drawn ? n.drawn->second : from}, n.cause);
  b.notice.open = false;
}

// The notice of the `number`th announcement: its frames on screen.
std::optional<std::pair<std::uint64_t, std::uint64_t>> NoticeDrawn(const Builder& b,
                                                                   std::uint64_t number) {
  for (const TextShown& shown : b.f.shown) {
    if (shown.isNotice && shown.notice == number) {
      return std::make_pair(Ms(b, shown.fromTick), Ms(b, shown.untilTick));
    }
  }
  return std::nullopt;
}

void OpenNotice(Builder& b, const NoticeMade& made, std::size_t cause) {
  CloseNotice(b);
  b.notice = {true, Ms(b, made.at), made.text, NoticeDrawn(b, ++b.announcements), cause};
}

// The banners a run showed: one, or one more for each reload that renamed it.
void TellBanners(Builder& b, std::size_t run) {
  for (const TextShown& shown : b.f.shown) {
    if (!shown.isNotice && shown.run == run) {
      Add(b, Ms(b, shown.fromTick), BannerShown{shown.text, Ms(b, shown.untilTick)});
    }
  }
}

// ---- the plug-in's log ----

const LogLineFact* LogLine(const Builder& b, std::uint64_t number) {
  const auto at =
      std::lower_bound(b.f.logLines.begin(), b.f.logLines.end(), number,
                       [](const LogLineFact& l, std::uint64_t n) { return l.number < n; });
  return at != b.f.logLines.end() && at->number == number ? &*at : nullptr;
}

// The lines a load logged (numbers `first` on, `count` of them) that were
// kept, told under `cause`.
void TellLoadLines(Builder& b, std::uint64_t first, std::uint64_t count, std::size_t cause) {
  for (std::uint64_t n = first; n < first + count; ++n) {
    if (const LogLineFact* line = LogLine(b, n)) {
      Add(b, Ms(b, line->tick), LogLineWrittenEvent{line->text}, cause);
    }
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

// ---- runs and passes ----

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
}

// The first time in the pass a mission set its hour again.
void TellMissionHour(Builder& b, const PassFacts& pass) {
  for (std::size_t i = pass.firstGameChange; i < pass.endGameChange; ++i) {
    if (b.f.game[i].kind != GameChange::Kind::MissionHoldsHour) continue;
    Add(b, Ms(b, b.f.game[i].tick), WhatTheGameDid(b, i, GameDid::Kind::MissionHoldsHour));
    return;
  }
}

// Where the plug-in's last clock setting put the clock by `tick`.
std::pair<std::int32_t, std::int32_t> LastSetBy(const Builder& b, std::uint32_t tick) {
  std::pair<std::int32_t, std::int32_t> at{0, 0};
  for (const ClockSetFact& set : b.f.clockSets) {
    if (Ms(b, set.tick) <= Ms(b, tick)) at = {set.hour, set.minute};
  }
  return at;
}

void TellGlides(Builder& b, const PassFacts& pass, std::vector<std::size_t>& heads) {
  const FramePassReport& r = pass.report;
  for (std::uint8_t g = 0; g < r.glideCount; ++g) {
    const ClockGlide& glide = r.glides[g];
    GlideMade made{glide.fromHour, glide.fromMinute, glide.toHour, glide.toMinute,
                   Ms(b, glide.endTick)};
    if (!glide.landed) {
      made.heldAtEnd = pass.end == PassEnd::HeldAtEnd;
      made.cut = !made.heldAtEnd;
      made.untilMs = Ms(b, pass.endedAt);
      std::tie(made.stoppedHour, made.stoppedMinute) = LastSetBy(b, pass.endedAt);
    }
    std::size_t owner = kNoEvent;
    for (std::uint8_t a = 0; a < r.actionCount; ++a) {
      if (r.actions[a].glide == g) owner = a;
    }
    const bool timer =
        owner != kNoEvent && r.actions[owner].action == ControllerAction::AutoAdvance;
    const std::size_t cause = owner == kNoEvent || timer ? kNoEvent : heads[owner];
    const std::size_t index = Add(b, Ms(b, glide.startTick), made, cause);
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

// What each announced action made: its notice, sound and log line, under
// what set it off.
void TellAnnouncements(Builder& b, const PassFacts& pass, const std::vector<std::size_t>& heads) {
  const FramePassReport& r = pass.report;
  for (std::uint8_t a = 0; a < r.actionCount; ++a) {
    const ActionTaken& taken = r.actions[a];
    if (taken.announced) OpenNotice(b, r.notices[taken.notice], heads[a]);
  }
  TellPauseCalls(b, pass, heads);
  for (std::uint8_t a = 0; a < r.actionCount; ++a) {
    const ActionTaken& taken = r.actions[a];
    if (!taken.announced || taken.sound == kNone) continue;
    const SoundMade& sound = r.sounds[taken.sound];
    Add(b, Ms(b, sound.at),
        SoundHeard{sound.name.text, sound.soundSet.text,
                   GameHearsSound(sound.name.text, sound.soundSet.text)},
        heads[a]);
  }
  for (std::uint8_t a = 0; a < r.actionCount; ++a) {
    const ActionTaken& taken = r.actions[a];
    if (!taken.announced) continue;
    if (const LogLineFact* line = LogLine(b, r.logLines[taken.logLine].number)) {
      Add(b, Ms(b, line->tick), LogLineWrittenEvent{line->text}, heads[a]);
    }
  }
}

void TellPass(Builder& b, std::size_t p) {
  const PassFacts& pass = b.f.passes[p];
  const FramePassReport& r = pass.report;
  std::vector<std::size_t> heads(r.actionCount, kNoEvent);
  TellMissionHour(b, pass);
  if (r.pace.set) {
    const bool forMission = r.pace.setTo == kStandardMsPerGameMinute && r.missionRunning;
    Add(b, Ms(b, r.pace.at),
        PaceSetByPlugin{r.pace.setTo, r.pace.found, forMission,
                        r.pace.hourRead ? std::optional(r.pace.hour) : std::nullopt});
  }
  b.result.nightsOwnPace = b.result.nightsOwnPace || r.pace.hourRead;
  // A reload comes first in its pass: the keys tested after it are the new ones.
  if (r.actionCount > 0 && r.actions[0].action == ControllerAction::SettingsReloaded) {
    heads[0] = Add(b, Ms(b, r.actions[0].announcedAt), SettingsReadAgain{});
    TellLoadLines(b, r.actions[0].firstLoadLine, r.actions[0].loadLines, heads[0]);
  }
  for (PressJudged& judged : JudgeAtPass(b.judge, p)) {
    const std::size_t index = Add(b, judged.event.atMs, std::move(judged.event.what));
    if (judged.action != kNone) heads[judged.action] = index;
  }
  TellGlides(b, pass, heads);
  TellAnnouncements(b, pass, heads);
  if (r.actionCount > 0 && r.actions[0].action == ControllerAction::SettingsReloaded) {
    TellLoadLinesNotShown(b, r.actions[0].firstLoadLine, r.actions[0].loadLines, heads[0]);
  }
}

// A load deleted the script: told, with the releases it left untested.
void TellLoad(Builder& b, const ScriptStop& stop, std::size_t nextRun) {
  const std::uint64_t at = Ms(b, stop.tick);
  GameDid load{.kind = GameDid::Kind::SaveLoaded, .untilMs = EndMs(b)};
  for (const GameChange& c : b.f.game) {
    if (c.kind == GameChange::Kind::SaveLoaded && c.tick == stop.tick)
      load.untilMs = at + c.lengthMs;
  }
  if (nextRun < b.f.runs.size()) load.restartMs = Ms(b, b.f.runs[nextRun].start.at);
  const std::uint64_t restart = load.restartMs.value_or(EndMs(b));
  Add(b, at, load);
  for (PressJudged& judged : JudgeAtStop(b.judge, stop, false, std::min(restart, EndMs(b)))) {
    Add(b, judged.event.atMs, std::move(judged.event.what));
  }
}

// ---- the session's end ----

void TellTheEnd(Builder& b) {
  SimulateResult& r = b.result;
  r.endMs = b.o.startMs + std::max(b.o.forMs, b.f.lastPassEndMs);
  if (r.endMs > EndMs(b)) {
    SessionCarriedOn carried{std::nullopt, std::nullopt, r.endMs};
    for (const SimulateEvent& e : b.events) {
      if (const auto* glide = std::get_if<GlideMade>(&e.what)) {
        carried.glideFromMs = e.atMs;
        carried.glideToMs = glide->untilMs;
      }
    }
    Add(b, EndMs(b), carried);
  }
  for (PressJudged& judged : JudgeAtStop(b.judge, b.f.stops.back(), true, ~std::uint64_t{0})) {
    Add(b, judged.event.atMs, std::move(judged.event.what));
  }
  for (PressJudged& judged : JudgePadsLeft(b.judge)) {
    Add(b, judged.event.atMs, std::move(judged.event.what));
  }
  CloseNotice(b);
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
  clock.insert(clock.begin(), ClockPoint{b.o.startMs, b.o.clockHour, b.o.clockMinute});
  for (const ClockReading& reading : b.f.clockReadings) {
    clock.push_back(
        {Ms(b, reading.tick), reading.hour, reading.minute, How::Read, reading.msPerGameMinute});
  }
  for (const ClockSetFact& set : b.f.clockSets)
    clock.push_back({Ms(b, set.tick), set.hour, set.minute});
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
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  const auto headOf = [&](std::size_t i) {
    return events[i].cause == kNoEvent ? i : events[i].cause;
  };
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t c) {
    const std::size_t ha = headOf(a), hc = headOf(c);
    const SimulateEvent &headA = events[ha], &headC = events[hc];
    return std::tuple(headA.atMs, RankOf(headA), ha, a != ha, events[a].atMs, RankOf(events[a]),
                      a) <
           std::tuple(headC.atMs, RankOf(headC), hc, c != hc, events[c].atMs, RankOf(events[c]), c);
  });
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

SimulateResult BuildTimeline(const SimulateOptions& options, const SessionFacts& facts) {
  Builder b{options, facts, StartJudging(options, facts)};
  b.result.warnings = facts.warnings;
  TellTheGamesReasons(b);
  for (const SimulateDevice& device : options.devices) {
    if (device.atMs <= EndMs(b)) Add(b, device.atMs, DeviceChanged{device.keyboardAndMouse});
  }
  for (std::size_t p = 0; p < facts.passes.size(); ++p) {
    const PassFacts& pass = facts.passes[p];
    const bool newRun = p == 0 || facts.passes[p - 1].run != pass.run;
    if (newRun && pass.run > 0) {
      TellMenusAndSavesUpTo(b, Ms(b, facts.stops[b.nextStop].tick));
      TellLoad(b, facts.stops[b.nextStop++], pass.run);
      TellBanners(b, pass.run - 1);
    }
    TellMenusAndSavesUpTo(b, Ms(b, pass.report.startedAt));
    if (newRun) TellRunStart(b, pass.run);
    TellPass(b, p);
  }
  TellMenusAndSavesUpTo(b, ~std::uint64_t{0});
  // A load after the last run's passes, with no run after it.
  for (; b.nextStop + 1 < facts.stops.size(); ++b.nextStop)
    TellLoad(b, facts.stops[b.nextStop], facts.runs.size());
  TellTheEnd(b);
  if (!facts.runs.empty()) TellBanners(b, facts.runs.size() - 1);
  MakePausedSpans(b);
  MakeClock(b);
  b.result.timeline = Ordered(b.events);
  return std::move(b.result);
}

}  // namespace hourvane::simulate_internal
