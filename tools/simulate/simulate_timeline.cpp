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
#include "tools/simulate/simulate_timeline_builder.h"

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
