// `hourvane simulate`: runs the plug-in's real controller on the simulated
// hook with a settings file and planned key presses, and tells what the
// player would see, hear and find in time.log, and when.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "settings/button_names.h"
#include "sim/game_model.h"
#include "tools/simulate/simulate_events.h"

namespace hourvane {

struct SimulateKey {
  std::uint64_t atMs;  // on the tick clock, like every time of the simulation
  std::uint32_t key;   // virtual-key code
};

// A pad combination pressed at `atMs` and held for a short press.
struct SimulateButtons {
  std::uint64_t atMs;
  ButtonCombo combo;
};
inline constexpr std::uint64_t kButtonPressMs = 150;

// From `atMs` on, the player uses keyboard and mouse (or the pad again).
struct SimulateDevice {
  std::uint64_t atMs;
  bool keyboardAndMouse;
};

// At `atMs` the settings file is saved holding `file`'s content.
struct SimulateSave {
  std::uint64_t atMs;
  std::string file;
};

// What the game itself does during the session, from `atMs` for `lengthMs`
// (sim/game_model.h says what each does): a mission, a camp, a death, the
// pause menu, a save loaded (`lengthMs` its loading).
struct SimulateGameEvent {
  Happening what;
  std::uint64_t atMs;
  std::uint64_t lengthMs = 0;
};
inline constexpr std::uint64_t kDefaultLoadingMs = 5000;

// Puts events in the order of their times, those of one time as given.
template <class Event>
void SortByTime(std::vector<Event>& events) {
  std::stable_sort(events.begin(), events.end(),
                   [](const Event& a, const Event& b) { return a.atMs < b.atMs; });
}

struct SimulateOptions {
  std::optional<std::string> ini;       // none: the defaults
  std::vector<SimulateGameEvent> game;  // in time order
  std::vector<SimulateSave> saves;
  std::vector<SimulateKey> keys;
  std::vector<SimulateButtons> buttons;
  std::vector<SimulateDevice> devices;
  std::uint64_t startMs = 10000;  // tick when the script starts
  std::uint64_t forMs = 120000;   // length of the session
  std::uint32_t frameMs = 16;
  std::int32_t clockHour = 12, clockMinute = 0;
  std::optional<std::string> svg;  // where to draw the picture
};

// The options for --help, "[--ini FILE] [--keys ...] ...", from the table
// that reads them: after `lead` on the first line, and as far in on the
// next ones, in lines of at most `width` columns.
std::string SimulateUsageOptions(const std::string& lead, std::size_t width);

// Reads the arguments after "simulate"; returns an error message on failure.
std::optional<std::string> ParseSimulateArgs(const std::vector<std::string>& args,
                                             SimulateOptions& options);

struct ClockPoint {
  std::uint64_t atMs;
  std::int32_t hour, minute;
  enum class How : std::uint8_t {
    Set,     // by the plug-in (or the session's start): a step forward from its own last
    Jumped,  // set by the game, from wherever the clock was
    Read     // read as the clock ran on since the point before
  } how = How::Set;
  std::uint32_t msPerGameMinute = 0;  // the pace the clock runs at from here
};

// While the game clock stood paused.
struct PausedSpan {
  std::uint64_t fromMs, untilMs;
};

struct SimulateResult {
  std::vector<SimulateEvent> timeline;  // in the order it is told: each cause before what it caused
  std::vector<std::string> warnings;    // what the session leaves out, and the lint of its files
  std::vector<ClockPoint> clock;        // every time the clock was set, and readings as it ran
  std::vector<PausedSpan> paused;
  std::uint64_t endMs = 0;
  bool nightsOwnPace = false;  // NightLength decided a pace: the picture shades the night
};

// Runs the session on the simulated game: no file is written, and memory
// grows with the session's events, not its frames. Returns nothing and fills
// `error` when a file it reads cannot be read.
std::optional<SimulateResult> Simulate(const SimulateOptions& options, std::string& error);

// The words of one event, as its line of the timeline tells it.
std::string EventText(const SimulateEvent& event);
// A pace as the timeline tells it: "4000 ms per game minute, a day of 96
// real minutes".
std::string PaceText(std::uint32_t msPerGameMinute);
// The session's line, then one line per event: its time, and what a press,
// the timer or a reload caused indented under it.
void PrintTimeline(const SimulateOptions& options, const SimulateResult& result, std::ostream& out);

// The session as a picture: the game clock (time of day) against real time,
// with glides, notices and key presses marked. Plain SVG for a browser.
std::string SimulateSvg(const SimulateOptions& options, const SimulateResult& result);

// The whole command: prints the timeline, writes the picture. Exit status.
int RunSimulateCommand(const SimulateOptions& options, std::ostream& out, std::ostream& err);

}  // namespace hourvane
