// The events of a simulated session, typed: what happened, when, and which
// earlier event caused it. The timeline's text and the picture are both
// drawn from these; a new kind of event is one struct here and one line in
// each renderer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "controller/controller_state.h"
#include "settings/button_names.h"

namespace hourvane {

// The script starts (again, after a load) with what the settings file held.
struct ScriptStarted {
  bool again = false;
  std::optional<std::string> file = {};  // none: no file, the defaults
};

// A text on screen: the banner of a run, or a notice.
struct BannerShown {
  std::string text = {};
  std::uint64_t untilMs = {};  // the last frame it was drawn
};
struct NoticeShown {
  std::string text = {};
  bool drawn = {};             // false: replaced at once, or DisplayDuration 0
  std::uint64_t untilMs = {};  // drawn: the last frame it was drawn
};

// What became of a key's release or a pad press.
enum class PressVerdict : std::uint8_t {
  Accepted,            // `action` is what it did
  TooSoon,             // within the debounce of the action at lastActionMs
  TooOld,              // not tested within the release window
  ReleasedInMenu,      // released while the pause menu was open
  Replaced,            // a later event of the key replaced it before a test
  NotTheKeys,          // neither action's key (cycle, pause) at the pass that could test it
  LoadedBeforeTest,    // a save was loaded before a pass tested it
  NotYetTested,        // the session ended first
  OtherPressActed,     // a combination dropped: another press acted in the pass
  KeyboardInUse,       // a combination while keyboard and mouse were in use
  NotTheCombinations,  // neither action's combination at the passes it was held
  ScriptNotRunning,    // held only while a load had the script stopped
  HeldWhenResumed,     // held when the script resumed after the pause menu: waits for a new press
  HeldWhenStarted,     // held when the script started: waits for a new press
  HeldDuringGlide,     // held only while a glide had the frame loop busy
  AlreadyHeld,         // held still from before: a press acts when all its buttons go down
  PressedInMenu,       // pressed and let go while the pause menu was open
};

struct KeyReleased {
  std::uint32_t key = {};
  PressVerdict verdict = {};
  ControllerAction action = ControllerAction::CycleOn;  // Accepted
  std::uint64_t lastActionMs = 0;                       // TooSoon
  std::uint32_t cycleKey = 0, pauseKey = 0;             // NotTheKeys
};

struct PadPressed {
  ButtonCombo combo = {};
  PressVerdict verdict = {};
  ControllerAction action = ControllerAction::CycleOn;  // Accepted
  std::uint64_t lastActionMs = 0;                       // TooSoon
  ButtonCombo cycle = {}, pause = {};                   // NotTheCombinations
};

// The player takes up keyboard and mouse, or the pad.
struct DeviceChanged {
  bool keyboardAndMouse = {};
};

// A glide of the clock, and where it went; a glide the hook stopped with
// the script (a load) never lands.
struct GlideMade {
  std::int32_t fromHour = {}, fromMinute = {}, toHour = {}, toMinute = {};
  std::uint64_t untilMs = {};  // its last setting, or where it was cut
  bool cut = false;            // it never landed: a load deleted the script during it
  bool heldAtEnd = false;      // it never landed: the pause menu held it when the session ended
  std::int32_t stoppedHour = 0, stoppedMinute = 0;  // cut: the last time it set
};

// A pause call of the plug-in: an action's, or the player's pause applied
// again after the game lifted it.
struct PauseCalled {
  bool pause = {};
  bool heldAgain = false;
};

struct SoundHeard {
  std::string name = {}, soundSet = {};
  bool heard = {};
};

struct LogLineWrittenEvent {
  std::string text = {};  // printable
};
struct LogLinesNotShown {
  std::uint64_t count = {};
  std::uint64_t shown = {};
};

// The pace the plug-in set for DayLength or NightLength (or back to the
// standard one), and why.
struct PaceSetByPlugin {
  std::uint32_t pace = {};
  std::uint32_t found = {};               // the game's pace it replaced
  bool missionRuns = false;               // the standard pace, for a mission that runs
  std::optional<std::int32_t> hour = {};  // with NightLength: the hour read (night or day)
};

// What the game itself did, from its own records.
struct GameDid {
  enum class Kind : std::uint8_t {
    MissionStarts,
    MissionEnds,
    MissionHoldsHour,
    CampStarts,
    CampEnds,
    Death,
    MenuOpens,
    SaveLoaded
  } kind;
  bool paused = false, ran = false;        // it paused the clock, or set it running
  std::optional<std::int32_t> hour = {};   // the hour it set (and, a mission, holds)
  std::optional<std::uint32_t> pace = {};  // the pace it set
  bool holdsHour = false;
  std::uint64_t untilMs = 0;  // a menu: when it closes; a load: when its loading ends
  // A load: the script's first frame after the loading, when within the session.
  std::optional<std::uint64_t> restartMs = {};
};

// The settings file saved with another file's content, and read again.
struct SettingsSaved {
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
    std::variant<ScriptStarted, BannerShown, NoticeShown, KeyReleased, PadPressed, DeviceChanged,
                 GlideMade, PauseCalled, SoundHeard, LogLineWrittenEvent, LogLinesNotShown,
                 PaceSetByPlugin, GameDid, SettingsSaved, SettingsReadAgain, SessionCarriedOn>;

inline constexpr std::size_t kNoEvent = ~std::size_t{0};

struct SimulateEvent {
  std::uint64_t atMs = {};
  EventWhat what = {};
  std::size_t cause = kNoEvent;  // the earlier event (its index in the timeline) that caused it
};

}  // namespace hourvane
