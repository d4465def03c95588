// `hourvane simulate`: what became of each key release and pad press, from
// the facts of the passes that could test it: the keys and combinations each
// tested, what it found, the action it set off, the releases the key table
// says later events replaced, and the game's menus and loads.
#include <algorithm>

#include "controller/cycle_controller.h"
#include "host/key_state.h"
#include "tools/simulate/simulate_facts.h"

namespace hourvane::simulate_internal {

namespace {

std::uint64_t Ms(const PressJudge& j, std::uint32_t tick) { return MsAt(j.options, j.facts, tick); }

PressJudged KeyEvent(const PressJudge& j, const PressJudge::Release& r, KeyReleased what,
                     PassIndex action = kNone) {
  what.key = r.key;
  return {{Ms(j, r.tick), what}, action};
}

// The key events delivered up to `untilMs`: releases wait for a test.
void TakeKeyEvents(PressJudge& j, std::uint64_t untilMs) {
  const auto& events = j.facts.keyEvents;
  for (; j.nextKeyEvent < events.size() && Ms(j, events[j.nextKeyEvent].tick) <= untilMs;
       ++j.nextKeyEvent) {
    const KeyEventFact& e = events[j.nextKeyEvent];
    if (e.up) j.pending.push_back({e.key, e.tick});
  }
}

// Judges the pending releases that `which` picks, in time order.
template <class Which, class Judge>
void JudgePending(PressJudge& j, std::vector<PressJudged>& out, Which&& which, Judge&& judge) {
  std::erase_if(j.pending, [&](const PressJudge::Release& r) {
    if (!which(r)) return false;
    out.push_back(judge(r));
    return true;
  });
}

// Whether `ms` falls while the pause menu was open.
bool InAMenu(const PressJudge& j, std::uint64_t ms) {
  for (const GameChange& c : j.facts.game) {
    const std::uint64_t open = Ms(j, c.tick);
    if (c.kind == GameChange::Kind::MenuOpens && open <= ms && ms < open + c.lengthMs) return true;
  }
  return false;
}

// The releases of a key a later event replaced before a test saw them.
void JudgeReplaced(PressJudge& j, std::vector<PressJudged>& out, std::uint32_t key,
                   std::uint32_t count, std::uint32_t lastAt) {
  if (count == 0) return;
  const std::uint64_t lastMs = Ms(j, lastAt);
  JudgePending(
      j, out, [&](const auto& r) { return r.key == key && Ms(j, r.tick) <= lastMs; },
      [&](const auto& r) { return KeyEvent(j, r, {.verdict = PressVerdict::Replaced}); });
}

// What the pass's test of one action's key found.
void JudgeKeyTest(PressJudge& j, std::vector<PressJudged>& out, const FramePassReport& report,
                  const KeyOutcome& test) {
  const std::uint64_t testMs = Ms(j, test.testedAt);
  TakeKeyEvents(j, testMs);
  JudgeReplaced(j, out, test.key, test.replaced, test.replacedAt);
  const auto tested = [&](const auto& r) { return r.key == test.key && Ms(j, r.tick) <= testMs; };
  switch (test.outcome) {
    case ReleaseOutcome::Acted:
      JudgePending(j, out, tested, [&](const auto& r) {
        const ActionTaken& taken = report.actions[test.action];
        return KeyEvent(j, r, {.verdict = PressVerdict::Accepted, .action = taken.action},
                        test.action);
      });
      break;
    case ReleaseOutcome::TooSoon:
      JudgePending(j, out, tested, [&](const auto& r) {
        return KeyEvent(
            j, r, {.verdict = PressVerdict::TooSoon, .lastActionMs = Ms(j, test.lastActionTime)});
      });
      break;
    case ReleaseOutcome::Stale:
      JudgePending(
          j, out, [&](const auto& r) { return r.key == test.key && r.tick == test.releasedAt; },
          [&](const auto& r) {
            const bool menu = InAMenu(j, Ms(j, r.tick));
            return KeyEvent(
                j, r, {.verdict = menu ? PressVerdict::ReleasedInMenu : PressVerdict::TooOld});
          });
      break;
    case ReleaseOutcome::NotReported:
    case ReleaseOutcome::Dropped: break;
  }
}

// Releases of keys that are neither action's (cycle, pause), judged once
// the release window is over (a reload may yet make one of them a key of the
// plug-in's while it is fresh), or all of them (`now`).
void JudgeOtherKeys(PressJudge& j, std::vector<PressJudged>& out, std::uint32_t cycle,
                    std::uint32_t pause, std::uint64_t testMs, bool now) {
  JudgePending(
      j, out,
      [&](const auto& r) {
        return r.key != cycle && r.key != pause &&
               (now || Ms(j, r.tick) + kReleaseWindowMs <= testMs);
      },
      [&](const auto& r) {
        return KeyEvent(
            j, r, {.verdict = PressVerdict::NotTheKeys, .cycleKey = cycle, .pauseKey = pause});
      });
}

PressJudged PadEvent(const PressJudge& j, const PressJudge::Pad& pad, std::uint64_t atMs,
                     PadPressed what, PassIndex action = kNone) {
  what.combo = pad.press.combo;
  static_cast<void>(j);
  return {{atMs, what}, action};
}

bool HeldAt(const PressJudge::Pad& pad, std::uint64_t ms) {
  return pad.press.atMs <= ms && ms <= pad.press.atMs + kButtonPressMs;
}

// The planned presses that may be held at `ms`: those down within a press's
// length before it (the presses are in time order).
std::pair<std::size_t, std::size_t> PadsAround(const PressJudge& j, std::uint64_t ms) {
  const auto downBy = [](const PressJudge::Pad& pad, std::uint64_t at) {
    return pad.press.atMs < at;
  };
  const auto from = std::lower_bound(j.pads.begin(), j.pads.end(),
                                     ms >= kButtonPressMs ? ms - kButtonPressMs : 0, downBy);
  const auto until = std::lower_bound(from, j.pads.end(), ms + 1, downBy);
  return {static_cast<std::size_t>(from - j.pads.begin()),
          static_cast<std::size_t>(until - j.pads.begin())};
}

// The planned press of `combo` held at `ms`, not yet judged: one of just its
// buttons, or else a larger one that holds them all (RB+Up+Down holds RB+Up).
PressJudge::Pad* PadHeldAt(PressJudge& j, const ButtonCombo& combo, std::uint64_t ms) {
  const auto [from, until] = PadsAround(j, ms);
  for (const bool exact : {true, false}) {
    for (std::size_t i = from; i < until; ++i) {
      PressJudge::Pad& pad = j.pads[i];
      const bool holds =
          exact ? SameButtons(pad.press.combo, combo) : ButtonsWithin(combo, pad.press.combo);
      if (!pad.judged && holds && HeldAt(pad, ms)) return &pad;
    }
  }
  return nullptr;
}

// What the pass's reading of one action's combination found.
void JudgeButtonTest(PressJudge& j, std::vector<PressJudged>& out, const FramePassReport& report,
                     const ButtonOutcome& test, bool firstOfRun) {
  if (test.heldUnseen) {
    if (PressJudge::Pad* pad = PadHeldAt(j, test.combo, Ms(j, report.startedAt))) {
      pad->judged = true;
      out.push_back(PadEvent(
          j, *pad, Ms(j, report.startedAt),
          {.verdict = firstOfRun ? PressVerdict::HeldWhenStarted : PressVerdict::HeldWhenResumed}));
    }
  }
  if (test.outcome == ReleaseOutcome::NotReported) return;
  const std::uint64_t at = Ms(j, test.testedAt);
  PressJudge::Pad* pad = PadHeldAt(j, test.combo, at);
  if (pad == nullptr) return;
  pad->judged = true;
  switch (test.outcome) {
    case ReleaseOutcome::Acted:
      out.push_back(PadEvent(
          j, *pad, at,
          {.verdict = PressVerdict::Accepted, .action = report.actions[test.action].action},
          test.action));
      break;
    case ReleaseOutcome::Dropped:
      out.push_back(PadEvent(j, *pad, at, {.verdict = PressVerdict::OtherPressActed}));
      break;
    default:
      out.push_back(
          PadEvent(j, *pad, at,
                   {.verdict = PressVerdict::TooSoon, .lastActionMs = Ms(j, test.lastActionTime)}));
  }
}

// The presses held when the pass tested its keys: read with the
// combinations in effect then, or not read with keyboard and mouse in use.
void NotePadsHeld(PressJudge& j, std::vector<PressJudged>& out, const FramePassReport& report) {
  const std::uint64_t at = Ms(j, report.presses[IndexOf(PlayerAction::Cycle)].key.testedAt);
  const auto [from, until] = PadsAround(j, at);
  for (std::size_t i = from; i < until; ++i) {
    PressJudge::Pad& pad = j.pads[i];
    if (pad.judged || !HeldAt(pad, at)) continue;
    if (report.keyboardInUse) {
      pad.judged = true;
      out.push_back(PadEvent(j, pad, pad.press.atMs, {.verdict = PressVerdict::KeyboardInUse}));
      continue;
    }
    pad.sawAPass = true;
    pad.cycle = report.presses[IndexOf(PlayerAction::Cycle)].button.combo;
    pad.pause = report.presses[IndexOf(PlayerAction::Pause)].button.combo;
  }
}

// Whether `ms` falls while the script did not run: from a load until the
// next run started (or the session ended).
bool ScriptStopped(const PressJudge& j, std::uint64_t ms) {
  for (const GameChange& c : j.facts.game) {
    if (c.kind != GameChange::Kind::SaveLoaded || Ms(j, c.tick) > ms) continue;
    const auto restart = std::find_if(
        j.facts.runs.begin(), j.facts.runs.end(),
        [&](const RunFacts& r) { return r.start.afterLoad && Ms(j, r.start.at) >= Ms(j, c.tick); });
    if (restart == j.facts.runs.end() || ms < Ms(j, restart->start.at)) return true;
  }
  return false;
}

// Whether `pad` was held only within one pass under way (a glide).
bool HeldWithinAPass(const PressJudge& j, const PressJudge::Pad& pad) {
  const std::uint64_t up = pad.press.atMs + kButtonPressMs;
  return std::any_of(j.facts.passes.begin(), j.facts.passes.end(), [&](const PassFacts& p) {
    return Ms(j, p.report.startedAt) < pad.press.atMs && up < Ms(j, p.endedAt);
  });
}

// A press no pass acted on, once the session is over.
PadPressed PadLeft(const PressJudge& j, const PressJudge::Pad& pad) {
  const FramePassReport& last = j.facts.passes.back().report;
  const ButtonCombo cycle = pad.sawAPass ? pad.cycle : last.presses[0].button.combo;
  const ButtonCombo pause = pad.sawAPass ? pad.pause : last.presses[1].button.combo;
  const bool ours = (cycle.count > 0 && SameButtons(pad.press.combo, cycle)) ||
                    (pause.count > 0 && SameButtons(pad.press.combo, pause));
  if (!ours) return {.verdict = PressVerdict::NotTheCombinations, .cycle = cycle, .pause = pause};
  if (pad.sawAPass) return {.verdict = PressVerdict::AlreadyHeld};
  if (ScriptStopped(j, pad.press.atMs)) return {.verdict = PressVerdict::ScriptNotRunning};
  if (InAMenu(j, pad.press.atMs)) return {.verdict = PressVerdict::PressedInMenu};
  if (HeldWithinAPass(j, pad)) return {.verdict = PressVerdict::HeldDuringGlide};
  return {.verdict = PressVerdict::NotYetTested};
}

}  // namespace

PressJudge StartJudging(const SimulateOptions& options, const SessionFacts& facts) {
  PressJudge judge{options, facts};
  for (const SimulateButtons& press : options.buttons) {
    if (press.atMs <= options.startMs + options.forMs) judge.pads.push_back({press});
  }
  std::stable_sort(judge.pads.begin(), judge.pads.end(),
                   [](const auto& a, const auto& b) { return a.press.atMs < b.press.atMs; });
  return judge;
}

std::vector<PressJudged> JudgeAtPass(PressJudge& judge, std::size_t pass) {
  const PassFacts& facts = judge.facts.passes[pass];
  const FramePassReport& report = facts.report;
  std::vector<PressJudged> out;
  const KeyOutcome& cycle = report.presses[IndexOf(PlayerAction::Cycle)].key;
  if (cycle.key == 0) return out;  // a load cut the pass before it tested the keys
  TakeKeyEvents(judge, Ms(judge, cycle.testedAt));
  JudgeOtherKeys(judge, out, cycle.key, report.presses[IndexOf(PlayerAction::Pause)].key.key,
                 Ms(judge, cycle.testedAt), false);
  for (const PressOutcome& press : report.presses) {
    if (press.key.key != 0) JudgeKeyTest(judge, out, report, press.key);
  }
  const bool firstOfRun = pass == 0 || judge.facts.passes[pass - 1].run != facts.run;
  for (const PressOutcome& press : report.presses) {
    JudgeButtonTest(judge, out, report, press.button, firstOfRun);
  }
  NotePadsHeld(judge, out, report);
  return out;
}

std::vector<PressJudged> JudgeAtStop(PressJudge& judge, const ScriptStop& stop, bool atEnd,
                                     std::uint64_t untilMs) {
  std::vector<PressJudged> out;
  TakeKeyEvents(judge, untilMs);
  for (const KeyLeft& key : stop.keysLeft) {
    JudgeReplaced(judge, out, key.key, key.replaced, key.replacedAt);
  }
  JudgeOtherKeys(judge, out, stop.cycleKey, stop.pauseKey, 0, true);
  const PressVerdict verdict = atEnd ? PressVerdict::NotYetTested : PressVerdict::LoadedBeforeTest;
  JudgePending(
      judge, out, [](const auto&) { return true; },
      [&](const auto& r) { return KeyEvent(judge, r, {.verdict = verdict}); });
  return out;
}

std::vector<PressJudged> JudgePadsLeft(PressJudge& judge) {
  std::vector<PressJudged> out;
  if (judge.facts.passes.empty()) return out;
  for (PressJudge::Pad& pad : judge.pads) {
    if (pad.judged) continue;
    pad.judged = true;
    out.push_back(PadEvent(judge, pad, pad.press.atMs, PadLeft(judge, pad)));
  }
  return out;
}

}  // namespace hourvane::simulate_internal
