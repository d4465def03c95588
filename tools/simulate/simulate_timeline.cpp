// `hourvane simulate`'s timeline, made from the session's facts alone: each
// event typed, at its time, and told under the event that caused it (a
// press, the timer's glide, a reload) by the links the plug-in reported.
// Pure: it reads the facts and nothing else. This file tells the game's
// doings, the notices, loads and the session's end, and puts the events in
// order; simulate_timeline_pass.cpp tells each run's start and each pass.
#include <algorithm>
#include <iterator>
#include <tuple>

#include "controller/day_pace.h"
#include "tools/simulate/simulate_facts.h"
#include "tools/simulate/simulate_timeline_parts.h"

namespace hourvane::simulate_internal {

namespace timeline {

// Events of one moment are told in this order.
enum class Rank : std::uint8_t { Start, Key, Glide, Pause, Sound, Banner, Notice, Log, Pace };

// By the events' types, in EventWhat's order.
constexpr Rank kRanks[] = {Rank::Start, Rank::Banner, Rank::Notice, Rank::Key,
                           Rank::Key,   Rank::Key,    Rank::Glide,  Rank::Pause,
                           Rank::Sound, Rank::Log,    Rank::Log,    Rank::Pace,
                           Rank::Start, Rank::Start,  Rank::Start,  Rank::Start};
static_assert(std::size(kRanks) == std::variant_size_v<EventWhat>);

Rank RankOf(const SimulateEvent& e) { return kRanks[e.what.index()]; }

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

}  // namespace timeline

SimulateResult BuildTimeline(const SimulateOptions& options, const SessionFacts& facts) {
  using namespace timeline;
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
