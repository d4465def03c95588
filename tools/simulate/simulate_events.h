// The events of a simulated session, typed: what happened, when, until
// when, and which earlier event caused it. A record that tells a thing whole
// (the game's of a happening or a sound, a line of the log, a text on
// screen, a save) is the event itself; the timeline's own types join what
// several records tell. Both renderers draw from these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "controller/controller_state.h"
#include "host/key_state.h"
#include "host/press_fate.h"
#include "settings/button_names.h"
#include "sim/game_model.h"

namespace hourvane {

// The script starts (again, after a load) with what the settings file held.
struct ScriptStarted {
  bool again = false;
  std::optional<std::string> file = {};  // none: no file, the defaults
};

// A text the game rendered, from its first frame to its last: the banner of
// a run, or the notice of an announcement; or a notice never drawn. A glide
// draws neither (the frames of its steps are the pass's own), so a text on
// screen across one is two spans: the second drawn again after the glide.
struct TextShown {
  std::uint64_t announcement = {};  // 0: the banner
  std::size_t run = {};
  std::string text = {};
  std::uint32_t fromTick = {}, untilTick = {};
  bool drawn = true;
  bool again = false;        // a span after frames that drew it not
  std::size_t gapPass = {};  // again: the pass whose frames those were (its index)
};

// The clock on screen: a stretch of the frames the script ran on, in a
// row, on each of which the plug-in drew it (the game's records of them),
// and what it read on the first and the last.
struct ClockOnScreen {
  std::size_t run = {};
  std::string first = {}, last = {};
  std::uint32_t fromTick = {}, untilTick = {};
  std::uint64_t fromFrame = {}, untilFrame = {};  // the game's numbers of those frames
  std::uint64_t glideFrames = {};                 // of them, frames of a glide's waits
};

// Why a press the plug-in told no fate of did nothing, as the game saw it
// (and what is said with some fates).
enum class Circumstance : std::uint8_t {
  None,
  InTheMenu,           // it came while the pause menu held the script
  Loading,             // a save was loading: the script was deleted
  KeyboardInUse,       // a pass found keyboard and mouse in use, and read no button
  NotACombination,     // a pass read the pad, and none of its combinations was held by it
  ButtonsHeldAlready,  // it is a combination whose buttons another press held already
  DuringAGlide,        // no pass began while it was held: the script was inside a pass
  LetGoBetweenPasses,  // it was let go before the next pass began
  SessionOver,         // the session ended first
};

// What became of a key's release or a pad press: the plug-in's fate of it,
// and what the game saw.
struct PressTold {
  PressFate fate = PressFate::None;
  Circumstance circumstance = Circumstance::None;
  ControllerAction action = ControllerAction::CycleOn;  // Acted
  std::uint64_t lastActionMs = 0;                       // TooSoon
  std::optional<bool> clockShown = {};  // Acted on the clock, not an action: shown after it
};

struct KeyReleased {
  std::uint32_t key = {};
  PressTold told = {};
  TestedKeys otherThan = {};  // NotABinding: the keys the run tested
};

struct PadPressed {
  ButtonCombo combo = {};
  PressTold told = {};
  ButtonCombo cycle = {}, pause = {}, clock = {};  // NotACombination: the combinations in effect
};

// A glide of the clock, and where it went.
struct GlideMade {
  std::int32_t fromHour = {}, fromMinute = {}, toHour = {}, toMinute = {};
  bool cut = false;        // it never landed: a load deleted the script during it
  bool heldAtEnd = false;  // it never landed: the pause menu held it when the session ended
  std::int32_t stoppedHour = 0, stoppedMinute = 0;  // cut: the last time it set
};

// A pause call of the plug-in: an action's, or the player's pause applied again.
struct PauseCalled {
  bool pause = {};
  bool heldAgain = false;
};

// A line of time.log, by its number.
struct LogLine {
  std::uint64_t number = {};
  std::uint32_t tick = {};
  bool ofALoad = {};
  std::string text = {};  // printable
};
struct LogLinesNotShown {
  std::uint64_t count = {};
  std::uint64_t shown = {};
};

// The pace the plug-in set for DayLength or NightLength (or back), and why.
struct PaceSetByPlugin {
  std::uint32_t pace = {};
  std::uint32_t found = {};               // the game's pace it replaced
  bool missionRuns = false;               // the standard pace, for a mission that runs
  std::optional<std::int32_t> hour = {};  // with NightLength: the hour read (night or day)
};

// The settings file saved with another file's content, and read again.
struct SettingsSaved {
  std::uint32_t tick = {};
  std::string file = {};
  std::string error = {};  // empty: saved
};
struct SettingsReadAgain {};

// --for ends the session while a glide is under way.
struct SessionCarriedOn {
  std::optional<std::uint64_t> glideFromMs = {}, glideToMs = {};
  std::uint64_t endMs = {};
};

using EventWhat =
    std::variant<ScriptStarted, TextShown, KeyReleased, PadPressed, DeviceChange, GlideMade,
                 PauseCalled, SoundPlayed, LogLine, LogLinesNotShown, PaceSetByPlugin, GameRecord,
                 SettingsSaved, SettingsReadAgain, SessionCarriedOn, ClockOnScreen>;

inline constexpr std::size_t kNoEvent = ~std::size_t{0};

struct SimulateEvent {
  std::uint64_t atMs = {};
  EventWhat what = {};
  std::size_t cause = kNoEvent;  // the earlier event (its index in the timeline) that caused it
  // When what it tells ended: a text's last frame, a glide's last step, a
  // span of the game's (a load's: its loading); else the moment itself.
  std::uint64_t untilMs = atMs;
  std::optional<std::uint64_t> restartMs = {};  // a load: the script's first frame after it
};

}  // namespace hourvane
