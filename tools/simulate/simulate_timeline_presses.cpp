// The timeline's presses: each key release and pad press with the fate the
// pass that tested it gave it, or, where none did, what the game saw.
#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "tools/simulate/simulate_timeline_builder.h"

namespace hourvane::simulate_internal {

namespace {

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

}  // namespace

// A release the key table held untested when it was cleared for a new run
// (`at`: Loading) or the session ended.
void TellUntested(Builder& b, const UntestedRelease& release, Circumstance at) {
  const bool untested = release.fate == PressFate::Untested;
  TellRelease(b, release.number, {release.fate, untested ? at : Circumstance::None},
              release.otherThan);
}

// ---- the presses of a pass ----

namespace {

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

}  // namespace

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

namespace {

// Whether a press holds just the buttons of one of the combinations `r` read.
bool OneOfTheCombinations(const PadPress& pad, const FramePassReport& r) {
  const auto same = [&](const ButtonCombo& combo) {
    return combo.count > 0 && SameButtons(combo, pad.combo);
  };
  return same(r.clock.press.button.combo) ||
         std::any_of(std::begin(r.presses), std::end(r.presses),
                     [&](const PressOutcome& p) { return same(p.button.combo); });
}

}  // namespace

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

}  // namespace hourvane::simulate_internal
