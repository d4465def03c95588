// DayLength: our pace stretches the game's standard pace only. The game's
// own paces (camps, chores, missions, its steering of the clock) are left as
// they are, and ours comes back once they end. The whole script runs under
// the simulated hook, which plays the game's pace changes.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "controller_fixture.h"
#include "host/game_paces.h"
#include "host/key_state.h"

using namespace hourvane;

namespace {

constexpr std::uint32_t kPaceStart = 100000;  // the tick at elapsed 0; passes every 16 ms

// The paces we set, as (elapsed ms, pace).
using PaceCalls = std::vector<std::pair<std::uint64_t, std::uint32_t>>;

class DayLength : public ControllerTest {
 protected:
  void LoadModule(const std::string& ini) { Load(ini, {.startTick = kPaceStart, .frameMs = 16}); }
  static PaceCalls OurPaces() {
    PaceCalls calls;
    for (const PaceSetting& p : SimGame().paceSettings) {
      if (p.byUs) calls.emplace_back(p.tick - kPaceStart, p.msPerGameMinute);
    }
    return calls;
  }
  static void GamePace(std::uint64_t at, std::uint32_t pace) {
    SimScheduleGame({.atMs = at, .what = Happening::PaceSet, .pace = pace});
  }
  static void Mission(std::uint64_t from, std::uint64_t to, std::uint32_t pace) {
    SimScheduleGame({.atMs = from, .what = Happening::MissionStarts, .pace = pace});
    SimScheduleGame({.atMs = to, .what = Happening::MissionEnds});
  }
};

// One row per line of the rule. Every run lasts 8 s; the game starts at
// its standard pace. A reload's save comes at 2500; it is read at 4032.
TEST_F(DayLength, OnlyTheStandardPaceIsStretched) {
  struct Case {
    const char* name;
    std::string ini;
    std::function<void()> game;  // what the game and the player do
    const char* save;            // the settings file saved at 2500, or nullptr
    PaceCalls ours;
    std::uint32_t paceAtEnd;
    bool missionAsked;
  };
  const auto none = [] {};
  std::vector<Case> cases = {
      {"the first pass stretches the standard pace",
       "DayLength=96\n",
       none,
       nullptr,
       {{0, 4001}},
       4001,
       true},
      {"48 is the game's own pace: read, never set",
       "DayLength=48\n",
       none,
       nullptr,
       {},
       2000,
       true},
      {"off: no pace native at all", "DayLength=0\n", none, nullptr, {}, 2000, false},
      {"no line: no pace native at all", "", none, nullptr, {}, 2000, false},
      {"a camp at another pace holds; its end is stretched",
       "DayLength=100\n",
       [] { GamePace(2000, 4000), GamePace(5000, 2000); },
       nullptr,
       {{0, 4167}, {5008, 4167}},
       4167,
       true},
      {"a camp at what would be our value is the camp's",
       "DayLength=96\n",
       [] { GamePace(2000, 4000), GamePace(5000, 2000); },
       nullptr,
       {{0, 4001}, {5008, 4001}},
       4001,
       true},
      {"a reload to 100 during a camp at 96's pace leaves the camp's",
       "ReloadOnSave=1\nDayLength=96\n",
       [] { GamePace(2000, 4000), GamePace(5000, 2000); },
       "ReloadOnSave=1\nDayLength=100\n",
       {{0, 4001}, {5008, 4167}},
       4167,
       true},
      {"a reload to 1440 during a camp at 96's pace leaves the camp's",
       "ReloadOnSave=1\nDayLength=96\n",
       [] { GamePace(2000, 4000), GamePace(5000, 2000); },
       "ReloadOnSave=1\nDayLength=1440\n",
       {{0, 4001}, {5008, 60000}},
       60000,
       true},
      {"a mission that keeps the pace, in a camp, keeps the camp's",
       "DayLength=96\n",
       [] { GamePace(1000, 4000), Mission(2000, 5000, 0); },
       nullptr,
       {{0, 4001}, {5008, 4001}},
       4001,
       true},
      {"a mission's own pace is left; its cleanup's 2000 stretched",
       "DayLength=96\n",
       [] { Mission(2000, 5000, 9999999); },
       nullptr,
       {{0, 4001}, {5008, 4001}},
       4001,
       true},
      {"a mission that keeps our pace gets the standard one while it runs",
       "DayLength=96\n",
       [] { Mission(2000, 5000, 0); },
       nullptr,
       {{0, 4001}, {2000, 2000}, {5008, 4001}},
       4001,
       true},
      {"ActDuringMissions=1: the mission keeps ours, never asked",
       "DayLength=96\nActDuringMissions=1\n",
       [] { Mission(2000, 5000, 0); },
       nullptr,
       {{0, 4001}, {5008, 4001}},
       4001,
       false},
      {"a reload that turns it off gives the standard pace back",
       "ReloadOnSave=1\nDayLength=96\n",
       none,
       "ReloadOnSave=1\n",
       {{0, 4001}, {4032, 2000}},
       2000,
       true},
      {"a reload that changes it",
       "ReloadOnSave=1\nDayLength=96\n",
       none,
       "ReloadOnSave=1\nDayLength=100\n",
       {{0, 4001}, {4032, 4167}},
       4167,
       true},
      {"a load: the start-up sets 2000, the new run stretches it",
       "DayLength=96\n",
       [] { SimScheduleGame({.atMs = 3000, .what = Happening::SaveLoaded, .lengthMs = 1000}); },
       nullptr,
       {{0, 4001}, {4000, 4001}},
       4001,
       true},
      {"the game steering the clock towards an hour is left alone",
       "DayLength=96\n",
       [] {
         GamePace(2000, 1500), GamePace(3000, 9999999), GamePace(4000, 2200), GamePace(5000, 2000);
       },
       nullptr,
       {{0, 4001}, {5008, 4001}},
       4001,
       true},
      {"the game setting 2000 every second",
       "DayLength=96\n",
       [] { GamePace(2000, 2000), GamePace(3000, 2000); },
       nullptr,
       {{0, 4001}, {2000, 4001}, {3008, 4001}},
       4001,
       true},
      {"the player's pause and a death leave it",
       "DayLength=96\n",
       [] {
         SimScheduleRelease(1000, kKeyF2);
         SimScheduleGame({.atMs = 3000, .what = Happening::Death, .wakeInCamp = true});
       },
       nullptr,
       {{0, 4001}},
       4001,
       true},
  };
  // Every day length whose pace would be one of the game's own sets one
  // more: a reload that turns it off while the game runs that very pace
  // leaves the game's pace alone.
  for (const std::uint32_t minutes : {6u, 12u, 18u, 24u, 96u, 144u, 192u, 240u}) {
    const std::uint32_t games = minutes * 125 / 3;
    ASSERT_TRUE(IsAGamesOwnPace(games)) << minutes;
    cases.push_back({"a day length at a game's pace, turned off in that pace",
                     "ReloadOnSave=1\nDayLength=" + std::to_string(minutes) + "\n",
                     [games] { GamePace(2000, games), GamePace(5000, 2000); }, "ReloadOnSave=1\n",
                     PaceCalls{{0, games + 1}}, 2000, true});
  }

  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.name) + ": " + k.ini);
    LoadModule(k.ini);
    if (k.ini.empty()) std::filesystem::remove("Hourvane.ini");
    k.game();
    // The settings file saved at the first wait from 2500 on: looked at
    // 3024, read at 4032.
    bool saved = false;
    SimSetWaitObserver([&](std::uint32_t) {
      if (k.save == nullptr || saved || SimElapsed() < 2500) return;
      Save(k.save);
      saved = true;
    });
    SimRunScript(8000);
    SimSetWaitObserver({});
    EXPECT_EQ(OurPaces(), k.ours);
    EXPECT_EQ(SimGame().msPerGameMinute, k.paceAtEnd);
    EXPECT_EQ(SimGame().missionFlagCalls > 0, k.missionAsked);
  }
}

}  // namespace

namespace {

// The simulated clock runs at the pace in effect: with a day of 72 minutes,
// a game hour lasts three real minutes.
TEST_F(DayLength, TheClockRunsAtOurPace) {
  LoadModule("DayLength=72\n");
  SimRunScript(180000);
  EXPECT_EQ(SimGame().hour, 13);
  EXPECT_EQ(SimGame().minute, 0);
}

}  // namespace

namespace {

// NightLength: from 20:00 to 5:59 the night's pace, the day's the rest of
// the time, decided by the hour read in a pass that finds the pace ours.
// DayLength=96 runs the day at 4001, NightLength=24 the night at 1001.
// Every run lasts 8 s; a save comes at 2500 and is read at 4032.
TEST_F(DayLength, NightsRunAtTheirOwnPace) {
  struct Case {
    const char* name;
    std::string ini;
    std::int32_t hour, minute;   // the clock at the start
    std::function<void()> game;  // what the game and the player do
    const char* save;            // the settings file saved at 2500, or nullptr
    PaceCalls ours;
    std::uint32_t paceAtEnd;
  };
  const std::string both = "ReloadOnSave=1\nDayLength=96\nNightLength=24\n";
  const auto none = [] {};
  const Case cases[] = {
      // 19:59 at 4001: 20:00 comes at 4001, read by the pass at 4016.
      {"dusk with both", both, 19, 59, none, nullptr, {{0, 4001}, {4016, 1001}}, 1001},
      // 5:58 at 1001: 6:00 at 2002, the pass at 2016.
      {"dawn with both", both, 5, 58, none, nullptr, {{0, 1001}, {2016, 4001}}, 4001},
      {"dusk with NightLength alone: the day is the game's own",
       "NightLength=24\n",
       19,
       59,
       none,
       nullptr,
       {{2000, 1001}},
       1001},
      {"dawn with NightLength alone: the standard pace back",
       "NightLength=24\n",
       5,
       59,
       none,
       nullptr,
       {{0, 1001}, {1008, 2000}},
       2000},
      {"a bad NightLength is no NightLength",
       "DayLength=96\nNightLength=night\n",
       21,
       0,
       none,
       nullptr,
       {{0, 4001}},
       4001},
      {"a camp at night keeps its pace; its end's 2000 becomes the night's",
       both,
       21,
       0,
       [] { GamePace(2000, 4000), GamePace(5000, 2000); },
       nullptr,
       {{0, 1001}, {5008, 1001}},
       1001},
      {"a mission at night keeps its pace; its cleanup's 2000 becomes the night's",
       both,
       21,
       0,
       [] { Mission(2000, 5000, 9999999); },
       nullptr,
       {{0, 1001}, {5008, 1001}},
       1001},
      {"a mission that keeps the pace gets the standard one",
       both,
       21,
       0,
       [] { Mission(2000, 5000, 0); },
       nullptr,
       {{0, 1001}, {2000, 2000}, {5008, 1001}},
       1001},
      {"ActDuringMissions=1 at night: the night's pace through the mission",
       both + "ActDuringMissions=1\n",
       21,
       0,
       [] { Mission(2000, 5000, 0); },
       nullptr,
       {{0, 1001}, {5008, 1001}},
       1001},
      {"a glide into the night puts the night's pace on in its own pass",
       both + "Time1=21,0\n",
       12,
       0,
       [] { SimScheduleRelease(1000, kKeyF1); },
       nullptr,
       {{0, 4001}, {3360, 1001}},
       1001},
      {"the player's pause at night changes nothing",
       both,
       21,
       0,
       [] { SimScheduleRelease(1000, kKeyF2); },
       nullptr,
       {{0, 1001}},
       1001},
      {"a reload turning NightLength on at night",
       "ReloadOnSave=1\nDayLength=96\n",
       21,
       0,
       none,
       "ReloadOnSave=1\nDayLength=96\nNightLength=24\n",
       {{0, 4001}, {4032, 1001}},
       1001},
      {"a reload turning NightLength off at night",
       both,
       21,
       0,
       none,
       "ReloadOnSave=1\nDayLength=96\n",
       {{0, 1001}, {4032, 4001}},
       4001},
      {"a reload turning both off at night gives the standard pace back",
       both,
       21,
       0,
       none,
       "ReloadOnSave=1\n",
       {{0, 1001}, {4032, 2000}},
       2000},
      {"a load at night: the new run stretches the start-up's 2000 to the night's",
       both,
       21,
       0,
       [] { SimScheduleGame({.atMs = 3000, .what = Happening::SaveLoaded, .lengthMs = 1000}); },
       nullptr,
       {{0, 1001}, {4000, 1001}},
       1001},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.name) + ": " + k.ini);
    Load(k.ini,
         {.startTick = kPaceStart, .frameMs = 16, .clockHour = k.hour, .clockMinute = k.minute});
    k.game();
    bool saved = false;
    std::uint64_t readsBefore = 0, setsBefore = 0, mostReadsInAPass = 0;
    SimSetWaitObserver([&](std::uint32_t milliseconds) {
      if (k.save != nullptr && !saved && SimElapsed() >= 2500) {
        Save(k.save);
        saved = true;
      }
      if (milliseconds != 0) return;
      // A pass's end: the hours it read, unless it glided (a glide reads
      // the hour it starts from).
      const GameModel& game = SimGame();
      if (game.clockSettings.size() == setsBefore) {
        mostReadsInAPass = std::max(mostReadsInAPass, game.hourReads - readsBefore);
      }
      readsBefore = game.hourReads;
      setsBefore = game.clockSettings.size();
    });
    SimRunScript(8000);
    SimSetWaitObserver({});
    EXPECT_EQ(OurPaces(), k.ours);
    EXPECT_EQ(SimGame().msPerGameMinute, k.paceAtEnd);
    EXPECT_LE(mostReadsInAPass, 1u) << "the hour is read at most once a pass";
  }
}

// A reload of scripts at 1000 unloads the module and loads it again: the
// new instance did not set the pace in effect, but takes its own day's or
// night's pace for its own at its first read, as no pace of the game's is
// one of ours. Any other pace is left until the game sets one of its own.
// The new instance's passes come at 1000, 1016, ...
TEST_F(DayLength, AReloadOfScriptsTakesBackOurOwnPaces) {
  struct Case {
    const char* name;
    std::string ini, reloaded;  // the settings file before and after the reload
    std::int32_t hour, minute;  // the clock at the start
    std::function<void()> game;
    PaceCalls ours;
    std::uint32_t paceAtEnd;
  };
  const std::string both = "DayLength=96\nNightLength=24\n";
  const auto none = [] {};
  const Case cases[] = {
      // 5:58 at 1001: 6:00 at 2002, read by the pass at 2008.
      {"the night's pace left into the day gives way at dawn",
       both,
       both,
       5,
       58,
       none,
       {{0, 1001}, {2008, 4001}},
       4001},
      // 19:59 at 4001: 20:00 at 4001, the pass at 4008.
      {"the day's pace left gives way at dusk",
       both,
       both,
       19,
       59,
       none,
       {{0, 4001}, {4008, 1001}},
       1001},
      {"the night's pace left is still ours when the reload swaps the lengths",
       both,
       "DayLength=24\nNightLength=96\n",
       21,
       0,
       none,
       {{0, 1001}, {1000, 4001}},
       4001},
      {"a camp's pace at the reload stays the camp's",
       "DayLength=96\n",
       "DayLength=96\n",
       12,
       0,
       [] { GamePace(500, 4000), GamePace(5000, 2000); },
       {{0, 4001}, {5000, 4001}},
       4001},
      {"a pace of the lengths before the reload stays until the game sets its own",
       "DayLength=96\n",
       "DayLength=100\n",
       12,
       0,
       [] { GamePace(5000, 2000); },
       {{0, 4001}, {5000, 4167}},
       4167},
      {"with the lengths removed the pace is not read, and the one left stays",
       "DayLength=96\n",
       "",
       12,
       0,
       none,
       {{0, 4001}},
       4001},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Load(k.ini,
         {.startTick = kPaceStart, .frameMs = 16, .clockHour = k.hour, .clockMinute = k.minute});
    k.game();
    SimRunScript(1000);
    WriteFileBytes("Hourvane.ini", k.reloaded);
    ReloadScripts();
    const std::uint64_t readsBefore = SimGame().paceReads;
    SimRunScript(8000);
    EXPECT_EQ(OurPaces(), k.ours);
    EXPECT_EQ(SimGame().msPerGameMinute, k.paceAtEnd);
    EXPECT_EQ(SimGame().paceReads > readsBefore, !k.reloaded.empty());
  }
}

// With NightLength off the hour is never read outside a glide, whatever
// the hour; with it on, once a pass while the pace is ours.
TEST_F(DayLength, TheHourIsReadOnlyForNightLength) {
  for (const char* ini : {"DayLength=96\n", "DayLength=96\nNightLength=0\n", ""}) {
    SCOPED_TRACE(ini);
    Load(ini, {.startTick = kPaceStart, .frameMs = 16, .clockHour = 19, .clockMinute = 59});
    SimRunScript(8000);
    EXPECT_EQ(SimGame().hourReads, 0u);
  }
  Load("NightLength=24\n", {.startTick = kPaceStart, .frameMs = 16, .clockHour = 12});
  SimRunScript(1600);
  EXPECT_EQ(SimGame().hourReads, 101u) << "one a pass: 0, 16, ..., 1600";
}

}  // namespace
