// A simulated game behind the native-call trio, playing the game build that
// players run: the clock, sounds played and heard, and the texts that reach
// the screen in the style they were drawn with.
// It knows exactly the natives of host/native_table.h. A native that does
// nothing on this build does nothing here; an unknown hash or a wrong number
// of arguments is a fault that names the hash. Shared by the native
// simulator and the Windows stand-in hook used under Wine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/game_paces.h"
#include "host/native_table.h"

namespace hourvane {

struct ClockSetting {
  std::uint32_t tick;
  std::int32_t hour, minute, second;
};
struct PauseSetting {
  std::uint32_t tick;
  std::int32_t flag;
};
// A change of the clock's pace, by a script (ours: `byUs`) or by the game.
struct PaceSetting {
  std::uint32_t tick;
  std::uint32_t msPerGameMinute;
  bool byUs;
};
// A sound the script asked for. Only a pair the game has is heard; any other
// is taken without complaint and plays nothing.
struct SoundPlayed {
  std::uint32_t tick;
  std::string name, soundSet;
  std::int32_t flag = 0;  // the third argument
  bool heard = false;
};

// The style the display native draws with: one state of the game, shared by
// every script running in it.
struct TextStyle {
  float xScale, yScale;
  std::int32_t red, green, blue, alpha;
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};
// What the style holds before any script sets it: not a value anyone chose.
inline constexpr TextStyle kGameStartTextStyle{1.0f, 1.0f, 0, 0, 0, 255};
// Another mod's script that runs before ours each frame and sets its own
// small, dark, half-transparent style.
inline constexpr TextStyle kForeignTextStyle{0.2f, 0.2f, 40, 40, 40, 120};
// A text as the game put it on the screen: the tick and frame of the call
// that asked for it, the text read when the frame was rendered, and where
// it was read from.
struct TextDrawn {
  std::uint32_t tick;
  std::uint64_t frame;
  float x, y;
  std::string text;
  TextStyle style;  // in effect at the draw call
  const char* source;
};

// What happens in the game of itself: one vocabulary for the simulated
// game, for what simulate plays and for what it tells. A new happening is
// a value here, its name, and a line in each of simulate's renderers.
enum class Happening : std::uint8_t {
  MissionStarts,     // it pauses the clock, sets its time and pace, may hold its hour
  MissionEnds,       // its cleanup: the standard pace, the clock running
  MissionHoldsHour,  // a mission that holds its hour set it again
  CampStarts,        // the day at half speed
  CampEnds,          // the standard pace again
  Death,             // the respawn sets the clock running (and may wake in camp)
  MenuOpens,         // the pause menu: the script is held, keys still arrive
  MenuCloses,
  SaveLoaded,   // the script is deleted where it waits, and a loading starts
  LoadingEnds,  // the loading screen goes
  StartUp,      // the session's start-up: the standard pace, then the script again
  PaceSet,      // a script of the game sets the pace (a chore's, the clock's steering)
};
inline constexpr const char* kHappeningNames[] = {
    "mission",    "mission's end", "mission's hour", "camp",          "camp's end", "death",
    "pause menu", "menu's close",  "load",           "loading's end", "start-up",   "pace"};
constexpr const char* HappeningName(Happening what) {
  return kHappeningNames[static_cast<std::size_t>(what)];
}

// The game's record of a happening and of what it did to the clock. Records
// are numbered in turn, from 1: the end of a mission, a camp, the menu or a
// loading, and a start-up, name the record of what they end or follow.
struct GameRecord {
  std::uint64_t id = 0;
  Happening what = Happening::MissionStarts;
  std::uint32_t tick = 0;
  std::uint64_t of = 0;    // what it ends or follows
  bool setsPause = false;  // it paused the clock, or set it running:
  bool paused = false;     //   which
  bool setsTime = false;   // it set the time of day:
  std::int32_t hour = 0, minute = 0;
  std::uint32_t pace = 0;       // the pace it set; 0: it left the pace as it was
  std::int32_t holdsHour = -1;  // a mission that holds this hour
  std::uint64_t lengthMs = 0;   // a menu's or a loading's, as the game starts it
};

// What the script is doing as the game goes on: waiting between two frame
// passes, waiting inside a pass (a glide's steps), or deleted by a load and
// not started again yet. The pause menu holds it in whichever wait it was.
enum class ScriptState : std::uint8_t { BetweenPasses, InAPass, Deleted };

// A front-end control a press of the player's holds down (the driver's
// number for the press; 0: none given).
struct HeldControl {
  std::uint32_t control;
  std::uint32_t press;
};
// A control of a press going down or up, at the press's own time, and what
// the script was doing then (held by the pause menu, or as ScriptState says).
struct PadChange {
  std::uint32_t tick;
  std::uint32_t press, control;
  bool down;
  bool menuOpen;
  ScriptState script;
};
// The player takes up keyboard and mouse, or the pad again.
struct DeviceChange {
  std::uint32_t tick;
  bool keyboardAndMouse;
};
// A reading of a control that the game answered "held", and a press that
// holds it down.
struct PadAnswer {
  std::uint32_t control, press;
};

// A display call of this frame, waiting for the frame to be rendered. The
// game keeps only the pointer it was given, as the real one does.
struct PendingDraw {
  std::uint32_t tick;
  float x, y;
  const char* text;
  TextStyle style;
};

// The clock's pace: real milliseconds per game minute. The game's start-up
// script sets the first at every session start (a new game, a load);
// missions set the second (the clock practically stands) and set the first
// back at their cleanup; camps run the day at half speed.
inline constexpr std::uint32_t kGameMsPerMinute = kStandardMsPerGameMinute;
inline constexpr std::uint32_t kMissionMsPerMinute = kStoppedMsPerGameMinute;
inline constexpr std::uint32_t kCampMsPerMinute = kCampMsPerGameMinute;

struct GameModel {
  std::uint32_t build = kOldestSupportedGameBuild;
  std::int32_t hour = 12, minute = 0, second = 0;
  bool paused = false;
  // The clock runs at this rate while not paused; 0 stands it still (for
  // tests that look at exact settings). `clockCarry` is the part of a game
  // second run since the clock last moved, in sixtieths of a millisecond.
  std::uint32_t msPerGameMinute = kGameMsPerMinute;
  std::uint64_t clockCarry = 0;
  // A mission runs: the game's flag is up, and the mission owns the clock.
  // One kind of mission sets its hour again whenever the hour differs
  // (missionHour 0-23; -1: it does not).
  bool missionRunning = false;
  std::int32_t missionHour = -1;
  std::uint64_t missionFlagCalls = 0;   // calls of the mission flag native
  std::uint64_t paceReads = 0;          // calls of the pace reading native
  std::uint64_t paceSets = 0;           // calls of the pace setting native
  std::uint64_t hourReads = 0;          // calls of the clock's hour native
  std::uint64_t minuteReads = 0;        // calls of the clock's minute native
  std::uint64_t nativeCalls = 0;        // calls of any native
  std::uint64_t missionHourResets = 0;  // times the mission set its hour again
  std::uint64_t frame = 0;
  bool record = true;  // off: keep the state, keep no history (benchmarks)
  TextStyle textStyle = kGameStartTextStyle;
  bool foreignScript = false;  // another mod sets its own style at the start of each frame
  // The pad: whether the player uses keyboard and mouse, and the front-end
  // controls (their hashes) held at this frame.
  bool usingKeyboardAndMouse = false;
  std::vector<std::uint32_t> heldControls;
  // The presses holding each control down (two presses may share one: the
  // control goes up with the first that lets go).
  std::vector<HeldControl> pressedControls;
  std::uint64_t padCalls = 0;  // calls of the pad natives
  ScriptState script = ScriptState::BetweenPasses;
  bool menuOpen = false;

  std::vector<ClockSetting> clockSettings;  // the scripts' calls
  std::vector<PauseSetting> pauseSettings;  // the scripts' calls
  std::vector<PaceSetting> paceSettings;    // ours and the game's, in their order
  std::vector<GameRecord> happened;         // the game's own, with what they did
  std::uint64_t records = 0;                // records so far: the last one's id
  // The records of what runs now, for the records that end them.
  std::uint64_t missionRecord = 0, campRecord = 0, menuRecord = 0, loadRecord = 0;
  std::vector<SoundPlayed> sounds;
  std::vector<PadChange> padChanges;
  std::vector<DeviceChange> deviceChanges;
  std::vector<PadAnswer> padAnswers;
  std::vector<TextDrawn> texts;      // what reached the screen, frame by frame
  std::uint64_t renderedChars = 0;   // texts rendered while not recording, by length
  std::uint64_t noOpCalls = 0;       // calls of natives that do nothing on this build
  std::uint64_t badTextHandles = 0;  // draws with a handle not made this frame
  std::string fault;                 // the first call the game could not take; empty if none

  // Texts made by the var-string call this frame; a handle indexes here.
  std::vector<const char*> frameTexts;
  std::vector<PendingDraw> frameDraws;
};

// One native call in the making: nativeInit, nativePush64..., nativeCall.
struct NativeCallFrame {
  static constexpr std::size_t kMaxArgs = 16;
  std::uint64_t hash = 0;
  std::uint64_t args[kMaxArgs] = {};
  std::size_t count = 0;
  std::uint64_t result = 0;
};

void NativeBegin(NativeCallFrame& call, std::uint64_t hash);
void NativePush(NativeCallFrame& call, std::uint64_t value);
// Runs the call against the game and returns the result slot. A call the
// game cannot take sets `game.fault` (if not set yet) and returns a zero slot.
std::uint64_t* NativeFinish(NativeCallFrame& call, GameModel& game, std::uint32_t tick);

// The script has yielded: the game renders this frame's texts, reading each
// through the pointer it was given.
void GameRenderFrame(GameModel& game);
// The game moves on to its next frame: text handles of the last one lapse,
// and a foreign script, if any, runs before ours.
void GameNextFrame(GameModel& game, std::uint32_t tick);
// The scripts that run before ours in a frame: the foreign one, if any.
void GameRunOtherScripts(GameModel& game, std::uint32_t tick);
// A front-end control goes down or up (for the player's press `press`).
void GameSetControl(GameModel& game, std::uint32_t control, bool held, std::uint32_t press = 0);

// `ms` of real time pass: the clock runs on at its rate unless paused.
void GameAdvanceClock(GameModel& game, std::uint64_t ms);
// The game's own hands on the clock, as its scripts do it:
// a mission starts: the flag goes up, the clock is paused and set to the
// mission's time, and its pace set (most practically stop it; 0: the
// mission leaves the pace as it is); `holdHour` makes the mission set that
// hour again whenever the hour differs while it runs;
struct MissionStart {
  std::int32_t hour = 21, minute = 0;
  bool holdHour = false;
  std::uint32_t pace = kMissionMsPerMinute;
};
void GameStartMission(GameModel& game, const MissionStart& mission, std::uint32_t tick);
// a camp: the day at half speed; and its end, at the standard pace;
void GameStartCamp(GameModel& game, std::uint32_t tick);
void GameEndCamp(GameModel& game, std::uint32_t tick);
// its cleanup: the flag goes down, the standard pace is set, and the clock
// is unpaused, whoever paused it;
void GameEndMission(GameModel& game, std::uint32_t tick);
// the player dies off a mission: the respawn unpauses the clock, and sets
// 8:00 when the player wakes in camp.
void GameDeath(GameModel& game, bool wakeInCamp, std::uint32_t tick);
// A script of the game sets the clock's pace (a chore, the script that
// steers the clock towards an hour).
void GameSetPace(GameModel& game, std::uint32_t msPerGameMinute, std::uint32_t tick);
// A new record of the game's: `of` the record of what it ends or follows.
// Kept only while recording; otherwise a record that goes nowhere.
GameRecord& GameRecordHappening(GameModel& game, Happening what, std::uint32_t tick,
                                std::uint64_t of = 0);

inline constexpr std::uint64_t kHighHalfNoise = 0xA5A5A5A500000000ull;

// Handles carry a tag in their high half, so a handle cut to 32 bits fails.
inline constexpr std::uint64_t kTextHandleTag = 0x7E47000000000000ull;

}  // namespace hourvane
