// `hourvane simulate`: what became of each key release and pad press, from
// what the pass that tested it reports.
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

// Closes the pending release of `key` and tells its fate at the tick it was released, not at the
// time of the test. It doesn't check `active`, so callers must make sure that `pending[key]` holds
// the release they mean. The index returned is that of the added event, which JudgeKey keeps as
// the head of the action set off.
std::size_t Resolve(SimulateRun& s, std::uint32_t key, bool accepted, const std::string& why) {
  PendingRelease& p = s.pending[key];
  const std::uint64_t at = s.clock.At(p.tick);
  const std::size_t index = Add(s, at, Rank::Key, KeyText(key) + " released: " + why);
  s.result.keys.push_back({at, key, accepted});
  p.active = false;
  return index;
}

namespace {

// Either kind of event displaces a waiting release, but only an up leaves a new one. An up at tick
// 100 and a down at tick 150, with no test between, report the release of tick 100 as replaced and
// leave nothing pending.
void Deliver(SimulateRun& s, const Delivery& d) {
  PendingRelease& p = s.pending[d.key];
  // This must come before the new tick is stored, since Resolve reads the old one from the same
  // entry.
  if (p.active)
    Resolve(s, d.key, false, "dropped, replaced by a later event of the key before it was tested");
  if (d.isUp) p = {true, d.tick};
}

// A release of a key that is neither action's: nothing to wait for.
void DeliverOtherKey(SimulateRun& s, const Delivery& d) {
  if (!d.isUp) return;
  // The entry is filled only so that Resolve can read the tick; Resolve clears it again at once.
  s.pending[d.key] = {true, d.tick};
  Resolve(s, d.key, false,
          "not one of the plug-in's keys (cycle: " + KeyText(s.cycleKey) +
              ", pause: " + KeyText(s.pauseKey) + ")");
}

// Gives an empty text for the two actions that no press sets off.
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

// False covers the pause key's actions and also those of neither key, so JudgeKey rules the latter
// out first.
bool IsCycleKeyAction(ControllerAction action) {
  return action == ControllerAction::CycleOn || action == ControllerAction::CycleOff ||
         action == ControllerAction::CycleHeld;
}

// Whether `atMs` falls while a pause menu was open.
bool InAMenu(const SimulateRun& s, std::uint64_t atMs) {
  // Only the first `nextHeld` entries are looked at. The end is exclusive: a menu opened at 1000
  // for 500 ms covers 1000 to 1499.
  for (std::size_t i = 0; i < s.nextHeld; ++i) {
    const SimulateGameEvent& e = s.held[i];
    if (e.kind == SimulateGameEvent::Kind::Menu && e.atMs <= atMs && atMs < e.atMs + e.lengthMs)
      return true;
  }
  return false;
}

}  // namespace

// First brings the key's state up to the moment of the test, then explains the one release left by
// the outcome reported. For an accepted release, `heads[i]` gets the index of its event, with `i`
// the action's place in the report. A release that no branch explains stays pending for a later
// pass.
void JudgeKey(SimulateRun& s, std::uint32_t key, const KeyOutcome& outcome,
              const FramePassReport& report, ActionHeads& heads) {
  // Events of the key delivered up to the test came before it.
  const std::uint64_t testAt = s.clock.At(outcome.testedAt);
  const auto beforeTest = [&](const Delivery& d) {
    return d.key == key && s.clock.At(d.tick) <= testAt;
  };
  // Delivered in queue order, so that of several events the last one decides what is pending.
  for (const Delivery& d : s.queue) {
    if (beforeTest(d)) Deliver(s, d);
  }
  // The same condition as the loop above, so exactly the events delivered leave the queue and none
  // is delivered twice.
  std::erase_if(s.queue, beforeTest);
  // Nothing is left to explain if, say, the last event before the test was a key down.
  if (!s.pending[key].active) return;
  if (outcome.outcome == ReleaseOutcome::Acted) {
    for (std::size_t i = 0; i < report.actionCount; ++i) {
      const ControllerAction action = report.actions[i].action;
      // Without the two exclusions, an action of neither key would pass below for one of the pause
      // key, as IsCycleKeyAction is false for both.
      const bool byKey = report.actions[i].trigger == Trigger::Key &&
                         action != ControllerAction::AutoAdvance &&
                         action != ControllerAction::SettingsReloaded;
      // Compares two truths: a cycle action must meet the cycle key, and a pause action the other
      // key. CycleOn while judging the pause key gives true == false and is skipped.
      const bool ofThisKey = byKey && IsCycleKeyAction(action) == (key == s.cycleKey);
      if (ofThisKey)
        heads[i] = Resolve(s, key, true, std::string("accepted, ") + ActionText(action));
    }
  } else if (outcome.outcome == ReleaseOutcome::TooSoon) {
    Resolve(s, key, false,
            "dropped, within " + std::to_string(kDebounceMs) + " ms of the last action (at " +
                Seconds(s.clock.At(outcome.lastActionTime)) + ")");
  } else if (outcome.outcome == ReleaseOutcome::Stale &&
             outcome.releasedAt == s.pending[key].tick &&
             InAMenu(s, s.clock.At(outcome.releasedAt))) {
    // The outcome is Stale here as in the next branch, so the menu has to be tested first to give
    // the more exact reason. Both require the reported tick to match the pending one, so that a
    // report on another release isn't pinned on this one.
    Resolve(s, key, false,
            "dropped: released while the pause menu was open, too old when the script resumed");
  } else if (outcome.outcome == ReleaseOutcome::Stale &&
             outcome.releasedAt == s.pending[key].tick) {
    Resolve(s, key, false,
            "dropped, too old: not tested within " + std::to_string(kReleaseWindowMs) +
                " ms (the frame loop was busy gliding, or frames are too long)");
  }
}

std::size_t ResolvePress(SimulateRun& s, SimulateRun::ButtonPress& press, std::uint64_t atMs,
                         const std::string& why) {
  press.resolved = true;
  // The mark's accepted state is read from the wording, so the text for a press that acted must
  // begin with "accepted".
  const bool acted = why.starts_with("accepted");
  s.result.marks.push_back({SimulateMark::Kind::Pad, atMs, atMs, ComboText(press.combo), acted});
  return Add(s, atMs, Rank::Key, ComboText(press.combo) + " pressed: " + why);
}

namespace {

// Moves the window of held presses on to the pass from `fromMs` to `untilMs`
// (one frame, or a whole glide): presses down by its end join it; those told
// of, or up before it began, leave.
void MoveHeldPresses(SimulateRun& s, std::uint64_t fromMs, std::uint64_t untilMs) {
  // `nextPress` only moves forward and the loop stops at the first press still to come, which
  // relies on `buttonPresses` being ordered by `downMs`.
  for (; s.nextPress < s.buttonPresses.size() && s.buttonPresses[s.nextPress].downMs <= untilMs;
       ++s.nextPress) {
    s.heldPresses.push_back(s.nextPress);
  }
  // A press stays one frame longer than it was held. With 16 ms frames and a pass from 1000, one
  // up at 984 stays and one up at 983 leaves.
  std::erase_if(s.heldPresses, [&](std::size_t i) {
    const SimulateRun::ButtonPress& press = s.buttonPresses[i];
    return press.resolved || press.upMs + s.options.frameMs < fromMs;
  });
}

// The planned press of `combo` held at `atMs`, not yet told of: one of just
// its buttons, or else a larger one that holds them all (RB+Up+Down holds
// RB+Up).
SimulateRun::ButtonPress* PressHeldAt(SimulateRun& s, const ButtonCombo& combo,
                                      std::uint64_t atMs) {
  // The exact search goes through all held presses before a larger one may match, so an earlier
  // RB+Up+Down can't take the place of a held RB+Up.
  for (const bool exact : {true, false}) {
    for (const std::size_t i : s.heldPresses) {
      SimulateRun::ButtonPress& press = s.buttonPresses[i];
      const bool holds =
          exact ? SameButtons(press.combo, combo) : ButtonsWithin(combo, press.combo);
      if (!press.resolved && holds && press.downMs <= atMs && atMs <= press.upMs) return &press;
    }
  }
  return nullptr;
}

}  // namespace

// Call it at the end of the pass, with `passStartMs` still that of the pass, because the elapsed
// time read here closes the window of held presses.
void JudgeButtons(SimulateRun& s, const FramePassReport& report, ActionHeads& heads) {
  MoveHeldPresses(s, s.passStartMs, s.options.startMs + SimElapsed());
  for (const bool cycle : {true, false}) {
    const ButtonOutcome& outcome =
        report.presses[IndexOf(cycle ? PlayerAction::Cycle : PlayerAction::Pause)].button;
    if (outcome.outcome == ReleaseOutcome::NotReported) continue;
    const std::uint64_t at = s.clock.At(outcome.testedAt);
    // A press told of for the cycle combination is resolved, so the second round can't find it
    // again for pause.
    SimulateRun::ButtonPress* press = PressHeldAt(s, cycle ? s.cycleButton : s.pauseButton, at);
    if (press == nullptr) continue;
    if (outcome.outcome == ReleaseOutcome::Acted) {
      for (std::size_t i = 0; i < report.actionCount; ++i) {
        const ActionTaken& taken = report.actions[i];
        if (taken.trigger == Trigger::Button && IsCycleKeyAction(taken.action) == cycle) {
          heads[i] =
              ResolvePress(s, *press, at, std::string("accepted, ") + ActionText(taken.action));
        }
      }
    } else if (outcome.outcome == ReleaseOutcome::Dropped) {
      ResolvePress(s, *press, at,
                   "dropped: another press acted in the same frame (one press, one action)");
    } else {
      ResolvePress(s, *press, at,
                   "dropped, within " + std::to_string(kDebounceMs) +
                       " ms of the last action (at " + Seconds(s.clock.At(outcome.lastActionTime)) +
                       ")");
    }
  }
  if (!report.keyboardInUse) return;
  // One test time serves for all held presses here.
  const std::uint64_t at = s.clock.At(report.presses[IndexOf(PlayerAction::Cycle)].key.testedAt);
  for (const std::size_t i : s.heldPresses) {
    SimulateRun::ButtonPress& press = s.buttonPresses[i];
    if (!press.resolved && press.downMs <= at && at <= press.upMs) {
      // Placed at the moment the press went down, unlike the outcomes above, which are placed at
      // their test.
      ResolvePress(s, press, press.downMs,
                   "no effect: keyboard and mouse are in use, and combinations act only "
                   "while the pad is");
    }
  }
}

// Appends the deliveries in call order, which Deliver depends on. It doesn't look for events
// already queued, so the list of host calls must hold only ones not yet taken.
void TakeKeyDeliveries(SimulateRun& s) {
  for (const HostCall& call : SimHostCalls()) {
    if (call.kind != HostCallKind::KeyDelivered) continue;
    s.queue.push_back({call.tick, static_cast<std::uint32_t>(call.value), call.detail != 0});
  }
}

namespace {

bool IsPluginKey(const SimulateRun& s, std::uint32_t key) {
  return key == s.cycleKey || key == s.pauseKey;
}

}  // namespace

// Sorts by the keys in effect at the time of the call and leaves the queue alone; removing the
// event is up to the caller.
void DeliverAny(SimulateRun& s, const Delivery& d) {
  if (IsPluginKey(s, d.key)) {
    Deliver(s, d);
  } else {
    DeliverOtherKey(s, d);
  }
}

void JudgeOtherKeys(SimulateRun& s, std::uint32_t testedAt) {
  // A reload in a later pass may yet make it a key of the plug-in's while
  // its release is fresh.
  const std::uint64_t testAt = s.clock.At(testedAt);
  // A release at 2000 is taken once the test time reaches 2000 + kReleaseWindowMs, that moment
  // included.
  const auto other = [&](const Delivery& d) {
    return !IsPluginKey(s, d.key) && s.clock.At(d.tick) + kReleaseWindowMs <= testAt;
  };
  for (const Delivery& d : s.queue) {
    if (other(d)) DeliverOtherKey(s, d);
  }
  // Key downs of that age go as well, though DeliverOtherKey reports nothing for them.
  std::erase_if(s.queue, other);
}

}  // namespace hourvane::simulate_internal
