// The timeline's runs and passes: each run's start, and what each frame
// pass did, told under what set it off by the links the plug-in reported.
#include <algorithm>
#include <tuple>

#include "controller/day_pace.h"
#include "tools/simulate/simulate_timeline_parts.h"

namespace hourvane::simulate_internal::timeline {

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

}  // namespace hourvane::simulate_internal::timeline
