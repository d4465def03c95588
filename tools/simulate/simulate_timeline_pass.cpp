// The timeline's runs and passes: each run's start, and what each frame
// pass did, told under what set it off by the links the plug-in reported,
// with the fates it gave the presses it saw.
#include <algorithm>
#include <tuple>

#include "controller/day_pace.h"
#include "tools/simulate/simulate_timeline_parts.h"

namespace hourvane::simulate_internal::timeline {

namespace {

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

// The notice of an announcement: its frames on screen, or never drawn.
void TellNotice(Builder& b, const NoticeMade& made, std::size_t cause) {
  for (const TextShown& shown : b.f.shown) {
    if (shown.announcement != made.announcement) continue;
    b.events[Add(b, Ms(b, shown.fromTick), shown, cause)].untilMs = Ms(b, shown.untilTick);
    return;
  }
  Add(b, Ms(b, made.at), TextShown{made.announcement, 0, made.text, made.at, made.at, false},
      cause);
}

// ---- the presses of a pass ----

// What the pass's test of each action's key found, told of the release it
// found; the index of the event that heads each action a release set off.
void TellKeyFates(Builder& b, const FramePassReport& r, std::vector<std::size_t>& heads) {
  for (const PressOutcome& press : r.presses) {
    const KeyOutcome& test = press.key;
    if (test.fate == PressFate::None) continue;
    PressTold told{test.fate};
    if (test.fate == PressFate::Acted) told.action = r.actions[test.action].action;
    if (test.fate == PressFate::TooSoon) told.lastActionMs = Ms(b, test.lastActionTime);
    const std::size_t event = TellRelease(b, test.release, told, test.otherThan);
    if (test.fate == PressFate::Acted) heads[test.action] = event;
  }
}

// What the pass's reading of each action's combination found, told of the
// presses whose buttons held it: a press that made two combinations held
// is told as the one that acted.
void TellButtonFates(Builder& b, const PassFacts& pass, std::vector<std::size_t>& heads) {
  const FramePassReport& r = pass.report;
  std::vector<const ButtonOutcome*> tests;
  for (const PressOutcome& press : r.presses) tests.push_back(&press.button);
  std::stable_partition(tests.begin(), tests.end(),
                        [](const ButtonOutcome* t) { return t->fate == PressFate::Acted; });
  for (const ButtonOutcome* tested : tests) {
    const ButtonOutcome& test = *tested;
    if (test.fate == PressFate::None) continue;
    for (PadPress* pad : PadsHolding(b, pass, test.combo, test.fate != PressFate::StillHeld)) {
      PressTold told{test.fate};
      std::uint64_t at = Ms(b, test.testedAt);
      if (test.fate == PressFate::HeldAtRunStart || test.fate == PressFate::HeldAfterAHold) {
        at = Ms(b, r.startedAt);
      } else if (test.fate == PressFate::StillHeld) {
        at = Ms(b, pad->down->tick);
      }
      if (test.fate == PressFate::Acted) told.action = r.actions[test.action].action;
      if (test.fate == PressFate::TooSoon) told.lastActionMs = Ms(b, test.lastActionTime);
      pad->told = true;
      const std::size_t event = Add(b, at, PadPressed{pad->combo, told});
      if (test.fate == PressFate::Acted && heads[test.action] == kNoEvent) {
        heads[test.action] = event;
      }
    }
  }
}

// ---- what each action made ----

// The pass's glides: an action's under it; the timer's heads its action.
void TellGlides(Builder& b, const PassFacts& pass, std::vector<std::size_t>& heads) {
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
  for (std::uint8_t a = 0; a < r.actionCount; ++a) {
    const ActionTaken& taken = r.actions[a];
    if (taken.announced) TellNotice(b, r.notices[taken.notice], heads[a]);
  }
  TellPauseCalls(b, pass, heads);
  for (std::uint8_t a = 0; a < r.actionCount; ++a) {
    const ActionTaken& taken = r.actions[a];
    if (!taken.announced || taken.sound == kNone || taken.sound >= pass.sounds.size()) continue;
    const SoundPlayed& sound = pass.sounds[taken.sound];
    Add(b, Ms(b, sound.tick), sound, heads[a]);
  }
  for (std::uint8_t a = 0; a < r.actionCount; ++a) {
    const ActionTaken& taken = r.actions[a];
    if (!taken.announced) continue;
    if (const LogLine* line = LineOfLog(b, r.logLines[taken.logLine].number)) {
      Add(b, Ms(b, line->tick), *line, heads[a]);
    }
  }
}

}  // namespace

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
  // A run after a load clears the key table: what it held is no press.
  if (!r.start.keysCleared) return;
  for (const UntestedRelease& release : r.untested) TellUntested(b, release, Circumstance::Loading);
}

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
  TellGlides(b, pass, heads);
  TellAnnouncements(b, pass, heads);
  if (reload != nullptr) {
    TellLoadLinesNotShown(b, reload->firstLoadLine, reload->loadLines,
                          heads[static_cast<std::size_t>(reload - r.actions)]);
  }
}

}  // namespace hourvane::simulate_internal::timeline
