// `hourvane simulate`'s timeline as text: one line per event, what a press,
// the timer or a reload caused indented under it.
#include <fmt/format.h>

#include "controller/day_pace.h"
#include "host/key_state.h"
#include "tools/common/tool_text.h"
#include "tools/simulate/simulate_text.h"

namespace hourvane {

namespace {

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

std::string ComboOrNone(const ButtonCombo& combo) {
  return combo.count ? ComboText(combo) : std::string("none");
}

constexpr char kHeldAlready[] =
    "no effect: its buttons were held already (a press acts when they go down)";

// What became of a press, as both kinds share the words; `other`: what is
// said of a press that is none of the plug-in's.
std::string ToldText(const PressTold& t, const std::string& other) {
  switch (t.fate) {
    case PressFate::Acted: return fmt::format("accepted, {}", ActionText(t.action));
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
  return {};
}

std::string Text(const ScriptStarted& e) {
  return fmt::format("script starts{}: settings loaded from {}", e.again ? " again" : "",
                     e.file ? *e.file : "defaults (no file)");
}
std::string Text(const BannerShown& e) {
  return fmt::format("banner \"{}\" on screen until {}", e.text, Seconds(e.untilMs));
}
std::string Text(const NoticeShown& e) {
  return fmt::format("notice \"{}\" {}", e.text,
                     e.drawn ? fmt::format("on screen until {}", Seconds(e.untilMs))
                             : "never drawn (replaced at once, or DisplayDuration 0)");
}
std::string Text(const KeyReleased& e) {
  return fmt::format(
      "{} released: {}", KeyText(e.key),
      ToldText(e.told, fmt::format("not one of the plug-in's keys (cycle: {}, pause: {})",
                                   KeyText(e.cycleKey), KeyText(e.pauseKey))));
}
std::string Text(const PadPressed& e) {
  return fmt::format(
      "{} pressed: {}", ComboText(e.combo),
      ToldText(e.told, fmt::format("not one of the plug-in's combinations (cycle: {}, pause: {})",
                                   ComboOrNone(e.cycle), ComboOrNone(e.pause))));
}
std::string Text(const DeviceChanged& e) {
  return e.keyboardAndMouse ? "keyboard and mouse in use" : "the pad in use";
}
std::string Text(const GlideMade& e, std::uint64_t atMs) {
  const std::string glide = fmt::format("glide {} -> {}", ClockText(e.fromHour, e.fromMinute),
                                        ClockText(e.toHour, e.toMinute));
  if (e.heldAtEnd) {
    return fmt::format(
        "{}, held by the pause menu when the session ended at {}, with the clock at {} (it goes "
        "on once the menu closes)",
        glide, Seconds(e.untilMs), ClockText(e.stoppedHour, e.stoppedMinute));
  }
  if (e.cut) {
    return fmt::format(
        "{}, cut short at {} with the clock at {}: a save is loaded, and the script is deleted "
        "mid-glide (no sound, notice or time.log line for it)",
        glide, Seconds(e.untilMs), ClockText(e.stoppedHour, e.stoppedMinute));
  }
  return fmt::format("{}, until {} ({})", glide, Seconds(e.untilMs), Seconds(e.untilMs - atMs));
}
std::string Text(const PauseCalled& e) {
  if (e.heldAgain) {
    return "game clock paused again: the player's pause holds (the game had set the clock "
           "running)";
  }
  return e.pause ? "game clock paused" : "game clock set running";
}
std::string Text(const SoundHeard& e) {
  return fmt::format("sound {} ({}), {}", e.name, e.soundSet,
                     e.heard ? "heard" : "not heard: not a sound the game is known to play");
}
std::string Text(const LogLineWrittenEvent& e) { return fmt::format("time.log: {}", e.text); }
std::string Text(const LogLinesNotShown& e) {
  return fmt::format("time.log: {} more lines of skipped settings (the first {} are above)",
                     e.count, e.shown);
}
std::string Text(const PaceSetByPlugin& e) {
  std::string why = "pace set for DayLength: ";
  if (e.hour) {
    why = fmt::format("pace set for the {} (hour {}): ", IsNightHour(*e.hour) ? "night" : "day",
                      *e.hour);
  }
  if (e.pace == kStandardMsPerGameMinute && !e.hour) {
    why = e.missionRuns ? "pace set to the game's standard while a mission runs: "
                        : "pace set back to the game's standard: ";
  }
  return fmt::format("{}{} (the game's pace was {})", why, PaceText(e.pace), e.found);
}
std::string Text(const GameDid& e) {
  switch (e.kind) {
    case GameDid::Kind::MissionStarts:
      return fmt::format("mission starts: the game pauses the clock and sets {}{}",
                         ClockText(e.hour.value_or(0), 0), e.holdsHour ? ", which it holds" : "");
    case GameDid::Kind::MissionEnds: return "mission ends: its cleanup sets the game clock running";
    case GameDid::Kind::MissionHoldsHour:
      return fmt::format("the mission sets its hour again: {} (it holds its time while it runs)",
                         ClockText(e.hour.value_or(0), 0));
    case GameDid::Kind::CampStarts:
      return fmt::format("camp: the game runs the day at half speed ({})",
                         PaceText(e.pace.value_or(0)));
    case GameDid::Kind::CampEnds:
      return fmt::format("camp ends: the game sets its standard pace ({})",
                         PaceText(e.pace.value_or(0)));
    case GameDid::Kind::Death:
      return fmt::format(
          "death: the respawn sets the game clock running{}",
          e.hour ? fmt::format(", waking in camp at {}", ClockText(*e.hour, 0)) : "");
    case GameDid::Kind::MenuOpens:
      return fmt::format("pause menu open until {}: the script waits, keys still arrive",
                         Seconds(e.untilMs));
    case GameDid::Kind::SaveLoaded:
      if (!e.restartMs) {
        return fmt::format(
            "save loaded: the script is deleted where it waits; the loading ends at {}, the script "
            "starts again after the session",
            Seconds(e.untilMs));
      }
      return fmt::format(
          "save loaded: the script is deleted where it waits; the loading ends at {}, the script "
          "starts again at {}",
          Seconds(e.untilMs), Seconds(*e.restartMs));
  }
  return {};
}
std::string Text(const SettingsSaved& e) {
  return e.error.empty()
             ? fmt::format("settings file saved: it now holds {}", e.file)
             : fmt::format("settings file saved: cannot copy {} into it: {}", e.file, e.error);
}
std::string Text(const SettingsReadAgain&) { return "settings file read again: saved and settled"; }
std::string Text(const SessionCarriedOn& e, std::uint64_t) {
  return fmt::format(
      "--for ends the session here, but a glide is under way{}: the plug-in glides "
      "within one frame pass, which the simulated game does not cut short, so the "
      "session ends with that pass at {}",
      e.glideFromMs
          ? fmt::format(" (from {} to {})", Seconds(*e.glideFromMs), Seconds(*e.glideToMs))
          : std::string(),
      Seconds(e.endMs));
}

}  // namespace

std::string PaceText(std::uint32_t msPerGameMinute) {
  const std::string minutes = RealMinutes(std::uint64_t{msPerGameMinute} * 1440);
  return fmt::format("{} ms per game minute, a day of {} real minute{}", msPerGameMinute, minutes,
                     minutes == "1" ? "" : "s");
}

std::string EventText(const SimulateEvent& event) {
  return std::visit(
      [&](const auto& what) -> std::string {
        using T = std::decay_t<decltype(what)>;
        if constexpr (std::is_same_v<T, GlideMade> || std::is_same_v<T, SessionCarriedOn>) {
          return Text(what, event.atMs);
        } else {
          return Text(what);
        }
      },
      event.what);
}

void PrintTimeline(const SimulateOptions& options, const SimulateResult& result,
                   std::ostream& out) {
  out << fmt::format(
      "Session from {} to {}, frames of {} ms, game clock at {} (times are of the "
      "tick counter)\n",
      Seconds(options.startMs), Seconds(result.endMs), options.frameMs,
      ClockText(options.clockHour, options.clockMinute));
  for (const SimulateEvent& e : result.timeline) {
    // What a press, the timer or a reload caused is indented under it.
    out << fmt::format("{:>11}{}{}\n", Seconds(e.atMs), e.cause != kNoEvent ? "    " : "  ",
                       EventText(e));
  }
}

}  // namespace hourvane
