// The game's own hands on the clock: missions pause and set it and lift any
// pause at their end, a death lifts it too, the pause menu holds the script
// while keys still arrive, and a load deletes the script mid-wait and starts
// it again. The whole script runs under the simulated hook, as in the game.
#include <algorithm>
#include <filesystem>

#include "controller_fixture.h"
#include "host/key_state.h"
#include "host/native_table.h"

using namespace hourvane;

namespace {

constexpr std::uint32_t kStart = 100000;  // the tick at elapsed 0

class GameHands : public ControllerTest {
 protected:
  void LoadModule(const std::string& ini = "") { Load(ini, {.startTick = kStart, .frameMs = 16}); }
  static void Mission(std::uint64_t from, std::uint64_t to, std::int32_t hour = 21,
                      bool holdHour = true) {
    SimScheduleGame({from, Happening::MissionStarts, 0, hour, 0, holdHour});
    SimScheduleGame({to, Happening::MissionEnds});
  }
  // The plug-in's pause calls made at elapsed `from` or later.
  static std::vector<std::int32_t> PauseFlagsFrom(std::uint64_t from) {
    std::vector<std::int32_t> flags;
    for (const PauseSetting& p : SimGame().pauseSettings) {
      if (p.tick >= kStart + from) flags.push_back(p.flag);
    }
    return flags;
  }
  static bool Logged(const std::string& prefix) {
    const auto lines = LogLines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.starts_with(prefix); });
  }
};

// The player's pause is lifted by a mission's cleanup or a death; the next
// frame pauses the clock again, at whatever time the game left.
TEST_F(GameHands, APauseLiftedByTheGameIsBackOnTheNextFrame) {
  struct Case {
    const char* name;
    void (*lift)();
    const char* timeLeft;
  };
  const Case cases[] = {
      {"a mission's end", [] { Mission(3000, 6000); }, "21:00"},
      {"a death that wakes in camp",
       [] {
         SimScheduleGame({6000, Happening::Death, 0, 0, 0, false, true});
       },
       "8:00"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::filesystem::remove("time.log");
    LoadModule();
    SimScheduleRelease(1000, kKeyF2);
    k.lift();
    SimRunScript(8000);
    const auto& pauses = SimGame().pauseSettings;
    const auto firstAfter = std::find_if(pauses.begin(), pauses.end(), [](const PauseSetting& p) {
      return p.tick >= kStart + 6000;
    });
    ASSERT_NE(firstAfter, pauses.end());
    EXPECT_EQ(firstAfter->flag, 1);
    EXPECT_LT(firstAfter->tick, kStart + 6000 + 16)
        << "on the first frame after the game lifted it";
    EXPECT_TRUE(SimGame().paused);
    EXPECT_EQ(std::to_string(SimGame().hour) + ":" + (SimGame().minute < 10 ? "0" : "") +
                  std::to_string(SimGame().minute),
              k.timeLeft);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"Time paused with F2 at 101008"}))
        << "no line for holding it";
    EXPECT_EQ(SimGame().sounds.size(), 1u) << "no sound for holding it";
  }
}

// During a mission a press shows a notice and logs a line, and nothing
// else: no clock call, no sound, no change of cycling or pause; it counts
// for the debounce. While the mission runs the pause is not applied again.
TEST_F(GameHands, PressesDuringAMissionOnlySaySo) {
  LoadModule("CycleButton=RB+Up\n");
  Mission(2000, 10000);
  SimScheduleRelease(3000, kKeyF1);
  SimScheduleRelease(3300, kKeyF2);  // within 500 ms of the held F1: dropped
  SimScheduleRelease(5000, kKeyF2);
  for (const std::uint32_t control : {0x17BEC168u, 0x6319DB71u}) {  // RB+Up held
    SimSchedulePad({7000, SimPadEvent::Kind::Control, control, true});
    SimSchedulePad({7200, SimPadEvent::Kind::Control, control, false});
  }
  SimRunScript(9000);
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"Time held for a mission with F1 at 103008",
                                                  "Time held for a mission with F2 at 105008",
                                                  "Time held for a mission with RB+Up at 107008"}));
  EXPECT_TRUE(SimGame().clockSettings.empty());
  EXPECT_TRUE(SimGame().pauseSettings.empty());
  EXPECT_TRUE(SimGame().sounds.empty());
  const auto notice = DrawTicks("Not during a mission!");
  ASSERT_FALSE(notice.empty());
  EXPECT_EQ(notice.front(), kStart + 3008);
  EXPECT_EQ(notice.back(), kStart + 8992) << "shown for the display duration";
  EXPECT_EQ(SimGame().hour, 21) << "the mission's time stands";
  EXPECT_TRUE(SimGame().paused) << "the mission's pause stands";
}

TEST_F(GameHands, AMoveDueDuringAMissionComesOneIntervalAfterIt) {
  LoadModule("CycleInterval=10\n");
  SimScheduleRelease(1000, kKeyF1);  // on at 101008: glide to 6:00
  Mission(5000, 20000);              // the move due at 111009 waits
  SimRunScript(40000);
  const auto& sets = SimGame().clockSettings;
  ASSERT_EQ(sets.size(), 2u * 22u);
  EXPECT_EQ(sets[0].tick, kStart + 1008);
  // The first pass after 20000 finds the mission over (20 - 21 ms later,
  // on the pass grid) and starts the interval again from there.
  EXPECT_GT(sets[22].tick, kStart + 30000);
  EXPECT_LT(sets[22].tick, kStart + 30040);
  EXPECT_EQ(sets[43].hour, 12) << "the move goes on to the next preset";
}

// With ActDuringMissions the plug-in acts as if no mission ran, and never
// asks the game about missions.
TEST_F(GameHands, ActDuringMissionsActsAndNeverAsks) {
  LoadModule("ActDuringMissions=1\nCycleInterval=3\n");
  Mission(500, 20000);
  SimScheduleRelease(1000, kKeyF1);  // on, glide
  SimScheduleRelease(9000, kKeyF2);  // pause: held at every later pass
  SimRunScript(12000);
  EXPECT_EQ(SimGame().missionFlagCalls, 0u);
  EXPECT_EQ(SimGame().clockSettings.size(), 2u * 22u) << "F1's glide and one automatic move";
  EXPECT_TRUE(Logged("Time paused with F2"));
  EXPECT_GT(PauseFlagsFrom(9100).size(), 100u) << "the pause is held during the mission too";
}

// The flag is asked only by a pass that would act on the clock; an idle
// pass with no pause asks nothing.
TEST_F(GameHands, TheMissionFlagIsAskedOnlyBeforeActingOnTheClock) {
  Start("", {.startTick = kStart, .frameMs = 16});
  RunUntil(2000);
  EXPECT_EQ(SimGame().missionFlagCalls, 0u);
  EXPECT_FALSE(last.missionAsked);
  SimScheduleRelease(2500, kKeyF2);
  RunUntil(4000);
  EXPECT_TRUE(last.missionAsked) << "a held pause asks at every pass";
  const std::uint64_t passes = (3984 - 2512) / 16 + 1;  // the passes at 2512, 2528, ... 3984
  EXPECT_EQ(SimGame().missionFlagCalls, passes) << "once a pass: the press, then each hold";
}

// A checkpoint retry inside a mission, with the player's pause on: the
// mission goes on and owns the clock, so the new run leaves the mission's
// pause alone; its cleanup lifts it. With ActDuringMissions=1 the new run
// lifts the last run's pause as after any load.
TEST_F(GameHands, ARetryInsideAMissionLeavesTheMissionItsClock) {
  struct Case {
    const char* ini;
    std::vector<std::int32_t> pausesOfTheNewRun;
    bool pausedDuringTheMission;
  };
  const Case cases[] = {{"Time1=6,0\n", {}, true}, {"ActDuringMissions=1\n", {0}, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.ini);
    std::filesystem::remove("time.log");
    LoadModule(k.ini);
    SimScheduleRelease(11000, kKeyF2);
    Mission(12000, 18000);
    SimScheduleGame({14000, Happening::SaveLoaded, 1000});  // the retry
    SimRunScript(17000);
    EXPECT_EQ(SimScriptRestarts(), 1u);
    EXPECT_EQ(PauseFlagsFrom(15000), k.pausesOfTheNewRun);
    EXPECT_EQ(SimGame().paused, k.pausedDuringTheMission);
    EXPECT_EQ(SimGame().missionFlagCalls > 0, k.pausesOfTheNewRun.empty())
        << "asked only without the setting";
  }
}

// A combination that became held while the script was held (the pause
// menu, where the pad navigates) or gone (a load) does not act when the
// script runs again; released and pressed again, it acts.
TEST_F(GameHands, ACombinationHeldWhileTheScriptWasStoppedWaitsForANewPress) {
  const Happening stops[] = {Happening::MenuOpens, Happening::SaveLoaded};
  for (const Happening stop : stops) {
    SCOPED_TRACE(stop == Happening::MenuOpens ? "the pause menu" : "a load");
    std::filesystem::remove("time.log");
    LoadModule("CycleButton=RB+Up\n");
    SimScheduleGame({1500, stop, 3000});
    const auto hold = [](std::uint64_t from, std::uint64_t to) {
      for (const std::uint32_t control : {0x17BEC168u, 0x6319DB71u}) {  // RB+Up
        SimSchedulePad({from, SimPadEvent::Kind::Control, control, true});
        SimSchedulePad({to, SimPadEvent::Kind::Control, control, false});
      }
    };
    hold(2000, 6000);  // held from inside until after the script runs again
    hold(7000, 7200);
    SimRunScript(10000);
    ASSERT_FALSE(SimGame().clockSettings.empty());
    EXPECT_GE(SimGame().clockSettings.front().tick, kStart + 7000)
        << "acted before it was pressed again";
    const auto lines = LogLines();
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return l.starts_with("Time cycle enabled"); }),
        1);
  }
}

// Keys pressed while the pause menu is open arrive, but the script resumes
// only after it closes, when their releases are too old to count.
TEST_F(GameHands, KeysPressedInThePauseMenuDoNothing) {
  LoadModule();
  SimScheduleGame({1500, Happening::MenuOpens, 20000});
  SimScheduleRelease(2000, kKeyF1);
  SimScheduleRelease(20000, kKeyF2);
  SimRunScript(24000);
  EXPECT_TRUE(SimGame().clockSettings.empty());
  EXPECT_TRUE(SimGame().pauseSettings.empty());
  EXPECT_EQ(LogLines(), std::vector<std::string>{});
  for (const TextDrawn& t : SimGame().texts) {
    EXPECT_FALSE(t.tick > kStart + 1500 && t.tick < kStart + 21500)
        << "a frame ran in the menu at " << t.tick;
  }
}

// A load deletes the script where it waits, without unwinding it, and calls
// it again. A thousand of them leak nothing, and every run starts as the
// first: settings read again, the banner shown, cycling off, not paused,
// the keys of the loading screen forgotten. A pause the last run held is
// lifted once at the new start; the first run of the module lifts nothing.
TEST_F(GameHands, AThousandLoadsLeakNothingAndEachRunStartsClean) {
  LoadModule("Time1=6,0\nTime2=25,0\n");
  SimScheduleRelease(500, kKeyF2);  // pauses the first run
  constexpr std::uint64_t kLoads = 1000, kEvery = 300, kLoading = 100;
  for (std::uint64_t i = 0; i < kLoads; ++i)
    SimScheduleGame({1000 + i * kEvery, Happening::SaveLoaded, kLoading});
  SimScheduleRelease(1050, kKeyF1);  // released while loading: not a press of the next run
  // What the runs showed is kept here and the simulation's records are
  // dropped at every wait, so that the heap holds only what the plug-in
  // holds.
  std::vector<std::uint32_t> banner, clockSets;
  std::vector<std::pair<std::uint32_t, std::int32_t>> pauses;
  banner.reserve(100000);
  clockSets.reserve(100);
  pauses.reserve(100);
  std::size_t heapAtLoad10 = 0, heapMost = 0;
  SimSetWaitObserver([&](std::uint32_t) {
    for (const TextDrawn& t : SimGame().texts) {
      if (t.text == kDefaultBanner) banner.push_back(t.tick);
    }
    for (const ClockSetting& set : SimGame().clockSettings) clockSets.push_back(set.tick);
    for (const PauseSetting& p : SimGame().pauseSettings) {
      if (pauses.empty() || pauses.back().second != p.flag) pauses.emplace_back(p.tick, p.flag);
    }
    SimClearRecords();
    const std::size_t live = LiveHeapBytes();
    if (SimScriptRestarts() == 10 && heapAtLoad10 == 0) heapAtLoad10 = live;
    if (SimScriptRestarts() >= 10) heapMost = std::max(heapMost, live);
  });
  SimRunScript(1000 + kLoads * kEvery + 1000);
  SimSetWaitObserver({});

  EXPECT_EQ(SimScriptRestarts(), kLoads);
  EXPECT_LE(heapMost, heapAtLoad10 + 4096) << "the heap grows with the loads";
  const auto lines = LogLines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) {
                            return l.starts_with("Invalid time skipped: Time2=25,0");
                          }),
            static_cast<std::ptrdiff_t>(kLoads + 1))
      << "every run reads the settings file";
  // Each run starts at the game's first frame once its loading is over.
  for (const std::uint64_t load : {std::uint64_t{0}, kLoads - 1}) {
    const std::uint64_t loaded = kStart + 1000 + load * kEvery + kLoading;
    EXPECT_TRUE(std::any_of(banner.begin(), banner.end(),
                            [&](std::uint32_t t) { return t >= loaded && t < loaded + 16; }))
        << "the banner of the run after load " << load;
  }
  EXPECT_TRUE(clockSets.empty()) << "a key released while loading acted";
  // The first run's pause, then one lift at the first restart, and no more.
  EXPECT_EQ(pauses, (std::vector<std::pair<std::uint32_t, std::int32_t>>{{kStart + 512, 1},
                                                                         {kStart + 1104, 0}}));
  EXPECT_FALSE(SimGame().paused);
}

// After a load while paused, F1 and F2 work at once: the new run is not
// paused and its debounce starts afresh.
TEST_F(GameHands, AfterALoadWhilePausedTheKeysWorkAtOnce) {
  LoadModule();
  SimScheduleRelease(500, kKeyF2);
  SimScheduleGame({1000, Happening::SaveLoaded, 2000});
  SimScheduleRelease(3100, kKeyF1);
  SimScheduleRelease(5600, kKeyF2);
  SimRunScript(7000);
  // The new run starts at the first frame once the loading is over (3008):
  // F1 is taken at 3104 and glides until 5456, F2 at 5600.
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"Time paused with F2 at 100512",
                                                  "Time cycle enabled at 6:00 with F1 at 105456",
                                                  "Time paused with F2 at 105600"}));
  EXPECT_EQ(PauseChanges(), (std::vector<std::pair<std::uint32_t, std::int32_t>>{
                                {100512, 1}, {103008, 0}, {105600, 1}}));
}

}  // namespace
