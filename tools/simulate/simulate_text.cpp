// `hourvane simulate`'s timeline as text: one line per event, what a press,
// the timer or a reload caused indented under it.
#include <fmt/format.h>

#include "controller/day_pace.h"
#include "host/key_state.h"
#include "tools/common/tool_text.h"
#include "tools/simulate/simulate.h"

namespace hourvane {

namespace {

// The words for a press the plug-in acted on, put after "accepted, " by ToldText. Both held
// actions share one phrase, because the mission's hold on the clock is the reason in either case.
// The switch has no default, so a compiler that checks enum switches can point out a new action
// without words.
const char* ActionText(ControllerAction action) {
  switch (action) {
    case ControllerAction::CycleOn: return "cycling on";
    case ControllerAction::CycleOff: return "cycling off";
    case ControllerAction::Pause: return "clock paused (cycling off)";
    case ControllerAction::Resume: return "clock running again";
    case ControllerAction::CycleHeld:
    case ControllerAction::PauseHeld: return "held: a mission owns the clock";
    // These two have no words here and end in the empty string, which ToldText would print as a
    // bare "accepted, ".
    case ControllerAction::AutoAdvance:
    case ControllerAction::SettingsReloaded: break;
  }
  return "";
}

// A combination with a count of zero is an unset one. Cycle and pause are named even then, as
// "none", while an unset clock combination is left out by ClocksToo.
std::string ComboOrNone(const ButtonCombo& combo) {
  return combo.count ? ComboText(combo) : std::string("none");
}

// Shared by the two ways a press can be told as held already: the fate StillHeld and the
// circumstance ButtonsHeldAlready.
constexpr char kHeldAlready[] =
    "no effect: its buttons were held already (a press acts when they go down)";

// What became of a press, as both kinds share the words; `other`: what is
// said of a press that is none of the plug-in's.
std::string ToldText(const PressTold& t, const std::string& other) {
  // The plug-in's own verdict goes first. Every fate listed here returns except None, so the
  // circumstance decides alone only for a press that was given no fate; under TooOld and Untested
  // it merely picks the wording.
  switch (t.fate) {
    case PressFate::Acted:
      // Two questions in one line: whether the press toggled the clock's display at all, then
      // which way. A stored false is still an answer, "clock hidden", and must not fall through to
      // ActionText.
      if (t.clockShown) return *t.clockShown ? "accepted, clock shown" : "accepted, clock hidden";
      return fmt::format("accepted, {}", ActionText(t.action));
    case PressFate::TooSoon:
      return fmt::format("dropped, within {} ms of the last action (at {})", kDebounceMs,
                         Seconds(t.lastActionMs));
    case PressFate::TooOld:
      if (t.circumstance == Circumstance::InTheMenu) {
        return "dropped: released while the pause menu was open, too old when the script resumed";
      }
      return fmt::format(
          "dropped, too old: not tested within {} ms (the frame loop was busy "
          "gliding, or frames are too long)",
          kReleaseWindowMs);
    case PressFate::Replaced:
      return "dropped, replaced by a later event of the key before it was tested";
    case PressFate::NotABinding: return other;
    case PressFate::Untested:
      if (t.circumstance == Circumstance::Loading) {
        return "dropped: a save was loaded before it was tested";
      }
      return "not yet tested when the session ended";
    case PressFate::Dropped:
      return "dropped: another press acted in the same frame (one press, one action)";
    case PressFate::HeldAtRunStart: return "held when the script started: waits for a new press";
    case PressFate::HeldAfterAHold: return "held when the pause menu closed: waits for a new press";
    case PressFate::StillHeld: return kHeldAlready;
    // No fate was given, so the second switch explains the press from its circumstance.
    case PressFate::None: break;
  }
  switch (t.circumstance) {
    case Circumstance::KeyboardInUse:
      return "no effect: keyboard and mouse are in use, and combinations act only while the pad "
             "is";
    case Circumstance::NotACombination: return other;
    case Circumstance::ButtonsHeldAlready: return kHeldAlready;
    case Circumstance::LetGoBetweenPasses:
      return "no effect: let go before the next frame pass read the pad";
    case Circumstance::DuringAGlide:
      return "no effect: held only during a glide, while the frame loop was busy";
    case Circumstance::InTheMenu:
      return "no effect: pressed and let go while the pause menu was open (the script did not run)";
    case Circumstance::Loading: return "no effect: the script is not running (a save is loading)";
    case Circumstance::SessionOver: return "not yet tested when the session ended";
    case Circumstance::None: break;
  }
  // Reached with neither a fate nor a circumstance: the line then ends after "released: " or
  // "pressed: ".
  return {};
}

// Each event's words; `e` is the event itself, with its times.
std::string Text(const ScriptStarted& w, const SimulateEvent&) {
  return fmt::format("script starts{}: settings loaded from {}", w.again ? " again" : "",
                     w.file ? *w.file : "defaults (no file)");
}
std::string Text(const TextShown& w, const SimulateEvent& e) {
  const std::string onScreen =
      w.again ? fmt::format("on screen again until {} (the glide drew nothing of it)",
                            Seconds(e.untilMs))
              : fmt::format("on screen until {}", Seconds(e.untilMs));
  // Announcement 0 marks the banner, the same test RankOf uses to sort it. For a notice that was
  // never drawn the span built above goes unused: TellNotice adds such an event without setting
  // untilMs.
  if (w.announcement == 0) return fmt::format("banner \"{}\" {}", w.text, onScreen);
  return fmt::format("notice \"{}\" {}", w.text,
                     w.drawn ? onScreen : "never drawn (replaced at once, or DisplayDuration 0)");
}
// ", clock: F3" when the clock has a key or a combination of its own.
std::string ClocksToo(const std::string& name) {
  // An empty name stays empty, so the list in the parentheses simply ends after the pause binding.
  return name.empty() ? name : fmt::format(", clock: {}", name);
}
std::string Text(const KeyReleased& w, const SimulateEvent&) {
  // Zero means that the clock has no key. It is turned into an empty name below, so that KeyText
  // is not asked for a key that is not set.
  const std::uint32_t clock = w.otherThan.clock;
  return fmt::format(
      "{} released: {}", KeyText(w.key),
      ToldText(w.told, fmt::format("not one of the plug-in's keys (cycle: {}, pause: {}{})",
                                   KeyText(w.otherThan.cycle), KeyText(w.otherThan.pause),
                                   ClocksToo(clock ? KeyText(clock) : ""))));
}
std::string Text(const PadPressed& w, const SimulateEvent&) {
  return fmt::format(
      "{} pressed: {}", ComboText(w.combo),
      ToldText(w.told, fmt::format("not one of the plug-in's combinations (cycle: {}, pause: {}{})",
                                   ComboOrNone(w.cycle), ComboOrNone(w.pause),
                                   ClocksToo(w.clock.count ? ComboText(w.clock) : ""))));
}
std::string Text(const ClockOnScreen& w, const SimulateEvent& e) {
  // Both ends count: frames 10 to 12 are 12 - 10 + 1 = 3. The last frame must not lie before the
  // first. With a single frame the text at last is left out, as there is only the one to quote.
  const std::uint64_t frames = w.untilFrame - w.fromFrame + 1;
  return fmt::format(
      "clock on screen until {}, drawn on every frame the script ran ({}{}): \"{}\"{}",
      Seconds(e.untilMs), frames == 1 ? "1 frame" : fmt::format("{} frames", frames),
      w.glideFrames > 0 ? fmt::format(", {} of them in glides", w.glideFrames) : "", w.first,
      frames > 1 ? fmt::format(" at first, \"{}\" at last", w.last) : "");
}
std::string Text(const DeviceChange& w, const SimulateEvent&) {
  return w.keyboardAndMouse ? "keyboard and mouse in use" : "the pad in use";
}
std::string Text(const GlideMade& w, const SimulateEvent& e) {
  const std::string glide = fmt::format("glide {} -> {}", ClockText(w.fromHour, w.fromMinute),
                                        ClockText(w.toHour, w.toMinute));
  // TellGlides sets either heldAtEnd or cut for a glide that did not land, and fills the stopped
  // hour and minute only then. The landed case below must therefore not use them.
  if (w.heldAtEnd) {
    return fmt::format(
        "{}, held by the pause menu when the session ended at {}, with the clock at {} (it goes "
        "on once the menu closes)",
        glide, Seconds(e.untilMs), ClockText(w.stoppedHour, w.stoppedMinute));
  }
  if (w.cut) {
    return fmt::format(
        "{}, cut short at {} with the clock at {}: a save is loaded, and the script is deleted "
        "mid-glide (no sound, notice or time.log line for it)",
        glide, Seconds(e.untilMs), ClockText(w.stoppedHour, w.stoppedMinute));
  }
  // The last figure is the glide's length: one from 12000 ms to 14500 ms took 2500 ms. It needs
  // untilMs, which TellGlides sets right after adding the event.
  return fmt::format("{}, until {} ({})", glide, Seconds(e.untilMs), Seconds(e.untilMs - e.atMs));
}
std::string Text(const PauseCalled& w, const SimulateEvent&) {
  // Tested before the plain call, because a pause applied again also has its pause flag set and
  // would otherwise read as an ordinary "game clock paused".
  if (w.heldAgain) {
    return "game clock paused again: the player's pause holds (the game had set the clock "
           "running)";
  }
  return w.pause ? "game clock paused" : "game clock set running";
}
std::string Text(const SoundPlayed& w, const SimulateEvent&) {
  return fmt::format("sound {} ({}), {}", w.name, w.soundSet,
                     w.heard ? "heard" : "not heard: not a sound the game is known to play");
}
std::string Text(const LogLine& w, const SimulateEvent&) {
  return fmt::format("time.log: {}", w.text);
}
std::string Text(const LogLinesNotShown& w, const SimulateEvent&) {
  // The builder derives the shown count from line numbers: if the load's first line is number 10
  // and the last one kept before the gap is 14, then 14 - 10 + 1 = 5 are above.
  return fmt::format("time.log: {} more lines of skipped settings (the first {} are above)",
                     w.count, w.shown);
}
std::string Text(const PaceSetByPlugin& w, const SimulateEvent&) {
  // The reason is chosen in steps. An hour, present only when the pass read one, gives the day or
  // night wording. The standard pace without an hour means a mission or a return to the game's own
  // pace. What remains is put down to DayLength.
  std::string why = "pace set for DayLength: ";
  if (w.hour) {
    why = fmt::format("pace set for the {} (hour {}): ", IsNightHour(*w.hour) ? "night" : "day",
                      *w.hour);
  }
  // The test for a missing hour keeps the day or night wording when the pace chosen for that hour
  // happens to equal the standard.
  if (w.pace == kStandardMsPerGameMinute && !w.hour) {
    why = w.missionRuns ? "pace set to the game's standard while a mission runs: "
                        : "pace set back to the game's standard: ";
  }
  return fmt::format("{}{} (the game's pace was {})", why, PaceText(w.pace), w.found);
}

// What a record of the game says it did to the clock: "pauses the clock
// and sets 21:00", "sets the game clock running".
std::string ClockDone(const GameRecord& r, const char* running) {
  // The paused flag counts only when the record sets the pause at all. A record that sets neither
  // pause nor time gives an empty string, which the caller tests before adding its lead-in.
  std::string done = r.setsPause ? (r.paused ? "pauses the clock" : running) : "";
  if (r.setsTime) {
    fmt::format_to(std::back_inserter(done), "{}sets {}", done.empty() ? "" : " and ",
                   ClockText(r.hour, r.minute));
  }
  return done;
}
// A pace a record of the game set, as the game means it.
std::string PaceDone(std::uint32_t pace) {
  // A pace is milliseconds per game minute, so a larger number is a slower clock: twice the
  // standard is half the speed.
  const char* what = pace == kStandardMsPerGameMinute       ? "its standard pace"
                     : pace == 2 * kStandardMsPerGameMinute ? "the day at half speed"
                                                            : "a pace of its own";
  return fmt::format("{} ({})", what, PaceText(pace));
}
std::string Text(const GameRecord& w, const SimulateEvent& e) {
  const std::string clock = ClockDone(w, "sets the clock running");
  switch (w.what) {
    // The held hour is negative when the mission holds none. Zero is midnight and counts as held,
    // hence the test for zero or more.
    case Happening::MissionStarts:
      return fmt::format("mission starts{}{}{}", clock.empty() ? "" : ": the game ", clock,
                         w.holdsHour >= 0 ? ", which it holds" : "");
    case Happening::MissionEnds:
      return fmt::format("mission ends{}", w.setsPause && !w.paused
                                               ? ": its cleanup sets the game clock running"
                                               : "");
    case Happening::MissionHoldsHour:
      return fmt::format("the mission sets its hour again: {} (it holds its time while it runs)",
                         ClockText(w.hour, w.minute));
    // A pace of zero means that the record set none, and the line is then just "camp"; the same
    // goes for the camp's end below.
    case Happening::CampStarts:
      return fmt::format("camp{}", w.pace ? ": the game runs " + PaceDone(w.pace) : "");
    case Happening::CampEnds:
      return fmt::format("camp ends{}", w.pace ? ": the game sets " + PaceDone(w.pace) : "");
    case Happening::Death:
      return fmt::format(
          "death: the respawn {}{}", w.setsPause && !w.paused ? "sets the game clock running" : "",
          w.setsTime ? fmt::format(", waking in camp at {}", ClockText(w.hour, w.minute)) : "");
    case Happening::MenuOpens:
      return fmt::format("pause menu open until {}: the script waits, keys still arrive",
                         Seconds(e.untilMs));
    // The restart time is empty when the script did not start again within the session, and the
    // line then says "after the session".
    case Happening::SaveLoaded:
      return fmt::format(
          "save loaded: the script is deleted where it waits; the loading ends at {}, the script "
          "starts again {}",
          Seconds(e.untilMs),
          e.restartMs ? fmt::format("at {}", Seconds(*e.restartMs)) : "after the session");
    case Happening::PaceSet: return fmt::format("a script of the game sets {}", PaceDone(w.pace));
    case Happening::MenuCloses:
    case Happening::LoadingEnds:
    case Happening::StartUp: break;  // told as the end of what they end
  }
  return HappeningName(w.what);
}
// An empty error means that the copy succeeded; otherwise the same file name is told as the one
// that could not be copied.
std::string Text(const SettingsSaved& w, const SimulateEvent&) {
  return w.error.empty()
             ? fmt::format("settings file saved: it now holds {}", w.file)
             : fmt::format("settings file saved: cannot copy {} into it: {}", w.file, w.error);
}
std::string Text(const SettingsReadAgain&, const SimulateEvent&) {
  return "settings file read again: saved and settled";
}
// Testing the glide's start alone is enough to read its end too, as TellTheEnd sets both together.
// With several glides told, it keeps the last one added.
std::string Text(const SessionCarriedOn& w, const SimulateEvent&) {
  return fmt::format(
      "--for ends the session here, but a glide is under way{}: the plug-in glides "
      "within one frame pass, which the simulated game does not cut short, so the "
      "session ends with that pass at {}",
      w.glideFromMs
          ? fmt::format(" (from {} to {})", Seconds(*w.glideFromMs), Seconds(*w.glideToMs))
          : std::string(),
      Seconds(w.endMs));
}

}  // namespace

// A game day has 1440 minutes: 4000 ms each make 5,760,000 ms, or 96 real minutes. The pace is
// widened to 64 bits before the product, which would wrap in 32 bits from 2,982,617 ms on. The
// plural goes by the printed text, so the two agree.
std::string PaceText(std::uint32_t msPerGameMinute) {
  const std::string minutes = RealMinutes(std::uint64_t{msPerGameMinute} * 1440);
  return fmt::format("{} ms per game minute, a day of {} real minute{}", msPerGameMinute, minutes,
                     minutes == "1" ? "" : "s");
}

// The overload of Text is picked by the type the event holds, so a new kind of event needs its own
// overload or this does not compile. The whole event goes along because its times are kept there
// and not in the kind.
std::string EventText(const SimulateEvent& event) {
  return std::visit([&](const auto& what) { return Text(what, event); }, event.what);
}

// The start, frame length and clock come from the options, but the end comes from the result: it
// can be later than the one asked for, when a glide carried the session on.
void PrintTimeline(const SimulateOptions& options, const SimulateResult& result,
                   std::ostream& out) {
  out << fmt::format(
      "Session from {} to {}, frames of {} ms, game clock at {} (times are of the "
      "tick counter)\n",
      Seconds(options.startMs), Seconds(result.endMs), options.frameMs,
      ClockText(options.clockHour, options.clockMinute));
  // Nothing is sorted here: the builder has already placed each caused event after its cause. The
  // cause is only tested for being there, so every caused line gets the same indent. Times are
  // right-aligned to 11 columns, which keeps the words lined up.
  for (const SimulateEvent& e : result.timeline) {
    // What a press, the timer or a reload caused is indented under it.
    out << fmt::format("{:>11}{}{}\n", Seconds(e.atMs), e.cause != kNoEvent ? "    " : "  ",
                       EventText(e));
  }
}

}  // namespace hourvane
