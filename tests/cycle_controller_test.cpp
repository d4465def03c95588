// The frame loop: the worked session, the four-state table, and the edges
// that catch real faults (debounce bounds, pause interplay, the tick wrap).
#include <algorithm>

#include "controller/clock_transition.h"
#include "controller/cycle_controller.h"
#include "controller_fixture.h"
#include "host/key_state.h"
#include "plugin/module_entry.h"
#include "test_support.h"

using namespace hourvane;

namespace {

std::vector<std::pair<std::uint32_t, std::string>> Sounds() {
  std::vector<std::pair<std::uint32_t, std::string>> out;
  for (const SoundPlayed& s : SimGame().sounds) out.emplace_back(s.tick, s.name);
  return out;
}

// Glide ends: the tick and time of every final setting (a glide makes its
// steps' settings and one more at the target).
std::vector<std::pair<std::uint32_t, std::string>> GlideEnds() {
  std::vector<std::pair<std::uint32_t, std::string>> out;
  const auto& sets = SimGame().clockSettings;
  constexpr std::size_t kSettingsPerGlide = kGlideSteps + 1;
  for (std::size_t i = kSettingsPerGlide - 1; i < sets.size(); i += kSettingsPerGlide) {
    out.emplace_back(sets[i].tick,
                     std::to_string(sets[i].hour) + ":" + std::to_string(sets[i].minute));
  }
  return out;
}

using Controller = ControllerTest;

// Default settings, 16 ms frames, Run at 10 s; F1 at 20 s, F2 at 90, 90.4
// and 91 s, F1 at 95 s. Passes fall on a 16 ms grid from 10 s; a glide's
// step resumes at the game's first frame at or after its 100 ms (112 ms, 7
// frames), so a glide lasts 2352 ms and keeps the grid: every tick below is
// the pass that acted.
TEST_F(Controller, WorkedSessionWithDefaults) {
  Load("", {.startTick = 10000, .frameMs = 16});
  for (std::uint64_t at : {10000u, 85000u}) SimScheduleRelease(at, kKeyF1);
  for (std::uint64_t at : {80000u, 80400u, 81000u}) SimScheduleRelease(at, kKeyF2);
  SimRunScript(90000);  // until tick 100000

  // Glides: F1 at 20 s to 6:00; auto-advances at the first pass past 50 s
  // (50016) and past 52368 + 30 s (82384); F1 at 95 s (95008) to 0:00.
  const auto& sets = SimGame().clockSettings;
  ASSERT_EQ(sets.size(), 4u * 22u);
  EXPECT_EQ(sets[0].tick, 20000u);
  EXPECT_EQ(sets[22].tick, 50016u);
  EXPECT_EQ(sets[44].tick, 82384u);
  EXPECT_EQ(sets[66].tick, 95008u);
  EXPECT_EQ(GlideEnds(), (std::vector<std::pair<std::uint32_t, std::string>>{
                             {22352, "6:0"}, {52368, "12:0"}, {84736, "18:0"}, {97360, "0:0"}}));

  // F2 at 90 s pauses (pass 90000); 90.4 s is 400 ms later and dropped; 91 s
  // resumes (pass 91008). No auto-advance after the resume: cycling is off.
  EXPECT_EQ(PauseChanges(),
            (std::vector<std::pair<std::uint32_t, std::int32_t>>{{90000, 1}, {91008, 0}}));
  // The pause is held at every pass between the two: 90016 to 90992.
  EXPECT_EQ(PauseReapplies(), 62u);

  EXPECT_EQ(Sounds(), (std::vector<std::pair<std::uint32_t, std::string>>{{22352, "SELECT"},
                                                                          {52368, "SELECT"},
                                                                          {84736, "SELECT"},
                                                                          {90000, "BACK"},
                                                                          {91008, "BACK"},
                                                                          {97360, "SELECT"}}));

  EXPECT_EQ(ReadFileBytes("time.log"),
            "Time cycle enabled at 6:00 with F1 at 22352\r\n"
            "Time auto-cycled to 12:00 at 52368\r\n"
            "Time auto-cycled to 18:00 at 84736\r\n"
            "Time paused with F2 at 90000\r\n"
            "Time unpaused with F2 at 91008\r\n"
            "Time cycle enabled at 0:00 with F1 at 97360\r\n");

  // The banner: every pass from 10 s until the first pass at 15 s or later.
  const auto banner = DrawTicks(kDefaultBanner);
  ASSERT_FALSE(banner.empty());
  EXPECT_EQ(banner.front(), 10000u);
  EXPECT_EQ(banner.back(), 14992u);
  EXPECT_EQ(banner.size(), 313u);

  // Each notice from its announcement for 3000 ms, on every pass.
  const auto on = DrawTicks("Time cycle toggled to 6:00!");
  ASSERT_FALSE(on.empty());
  EXPECT_EQ(on.front(), 22352u);
  EXPECT_EQ(on.back(), 25344u);  // 22352 + 16 * 187; the pass at 25352 no longer draws
  EXPECT_EQ(DrawTicks("Time cycled to 12:00!").front(), 52368u);
  EXPECT_EQ(DrawTicks("Time paused!").back(), 91008u - 16u);  // cut short by the resume
  EXPECT_EQ(DrawTicks("Time unpaused!").front(), 91008u);
  EXPECT_EQ(DrawTicks("Time cycle toggled to 0:00!").front(), 97360u);

  // Nothing is drawn while a glide runs.
  for (const TextDrawn& t : SimGame().texts)
    EXPECT_FALSE(t.tick > 20000 && t.tick < 22352) << t.tick;
}

enum class Input { F1, F2, Timer };

struct Cell {
  const char* name;
  bool cycling, paused;
  Input input;
  bool nextCycling, nextPaused;
  std::vector<std::int32_t> pauseFlags;
  bool glides;
  const char* logLine;  // without the tick; empty: nothing logged
};
void PrintTo(const Cell& c, std::ostream* os) { *os << c.name; }

class StateTable : public ControllerTest, public ::testing::WithParamInterface<Cell> {};

TEST_P(StateTable, CellGivesNextStateAndCalls) {
  const Cell& cell = GetParam();
  Start("", {.startTick = 100000, .frameMs = 16});
  c.banner.active = false;
  c.cyclingEnabled = cell.cycling;
  c.clockPaused = cell.paused;
  c.presetIndex = 1;
  // The timer is due only for the Timer input; the debounce passes for all.
  c.lastActionTime = SimTick() - (cell.input == Input::Timer ? 30001u : 1000u);
  if (cell.input != Input::Timer) SimScheduleRelease(5, cell.input == Input::F1 ? kKeyF1 : kKeyF2);

  // The pause calls of each pass, but for the one that holds the pause: a
  // pass that begins and ends paused applies it again, last.
  std::vector<std::int32_t> flags;
  bool lastPassHeld = false;
  while (SimElapsed() < 3000) {
    const std::size_t before = SimGame().pauseSettings.size();
    const FramePassReport report = RunFramePass(c);
    const auto& calls = SimGame().pauseSettings;
    for (std::size_t i = before; i < calls.size(); ++i) flags.push_back(calls[i].flag);
    lastPassHeld = report.pauseHeld != kNone;
    if (lastPassHeld) {
      ASSERT_EQ(flags.back(), 1);
      flags.pop_back();
    }
  }

  EXPECT_EQ(c.cyclingEnabled, cell.nextCycling);
  EXPECT_EQ(c.clockPaused, cell.nextPaused);
  EXPECT_EQ(flags, cell.pauseFlags);
  EXPECT_EQ(lastPassHeld, cell.nextPaused)
      << "a pause is held at every pass that begins and ends with it";
  EXPECT_EQ(SimGame().clockSettings.size(), cell.glides ? 22u : 0u);
  const std::string log = ReadFileBytes("time.log");
  if (*cell.logLine == '\0') {
    EXPECT_EQ(log, "");
  } else {
    EXPECT_EQ(log.rfind(cell.logLine, 0), 0u) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cells, StateTable,
    ::testing::Values(
        Cell{"offRunning_F1",
             false,
             false,
             Input::F1,
             true,
             false,
             {},
             true,
             "Time cycle enabled at 12:00 with F1 at"},
        Cell{"offRunning_F2",
             false,
             false,
             Input::F2,
             false,
             true,
             {1},
             false,
             "Time paused with F2 at"},
        Cell{"offRunning_Timer", false, false, Input::Timer, false, false, {}, false, ""},
        Cell{"onRunning_F1",
             true,
             false,
             Input::F1,
             false,
             false,
             {0},
             false,
             "Time cycle disabled at 6:00 with F1 at"},
        Cell{"onRunning_F2",
             true,
             false,
             Input::F2,
             false,
             true,
             {1},
             false,
             "Time paused with F2 at"},
        Cell{"onRunning_Timer",
             true,
             false,
             Input::Timer,
             true,
             false,
             {},
             true,
             "Time auto-cycled to 12:00 at"},
        Cell{"offPaused_F1",
             false,
             true,
             Input::F1,
             true,
             true,
             {},
             true,
             "Time cycle enabled at 12:00 with F1 at"},
        Cell{"offPaused_F2",
             false,
             true,
             Input::F2,
             false,
             false,
             {0},
             false,
             "Time unpaused with F2 at"},
        Cell{"offPaused_Timer", false, true, Input::Timer, false, true, {}, false, ""},
        // Switching cycling off leaves the player's pause on.
        Cell{"onPaused_F1",
             true,
             true,
             Input::F1,
             false,
             true,
             {},
             false,
             "Time cycle disabled at 6:00 with F1 at"},
        Cell{"onPaused_F2",
             true,
             true,
             Input::F2,
             true,
             false,
             {0},
             false,
             "Time unpaused with F2 at"},
        Cell{"onPaused_Timer", true, true, Input::Timer, true, true, {}, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// One-millisecond frames so a release is tested the moment it arrives.
class ControllerEdges : public ControllerTest {
 protected:
  void Start(const std::string& ini = "", std::uint32_t startTick = 100000) {
    ControllerTest::Start(ini, {.startTick = startTick, .frameMs = 1});
  }
};

TEST_F(ControllerEdges, DebounceDropsAt500AndActsAt501) {
  Start();
  SimScheduleRelease(1000, kKeyF2);  // pauses; lastActionTime = 101000
  SimScheduleRelease(1500, kKeyF2);  // 500 ms: consumed, dropped
  SimScheduleRelease(2001, kKeyF2);  // 1001 ms after 101000: resumes
  RunUntil(1600);
  EXPECT_TRUE(c.clockPaused);
  EXPECT_EQ(c.lastActionTime, 101000u);
  EXPECT_EQ(g_keyStateTable.keys[kKeyF2].isUp.load(), 0) << "a dropped release is still consumed";
  RunUntil(2100);
  EXPECT_FALSE(c.clockPaused);
  EXPECT_EQ(c.lastActionTime, 102001u);
  SimScheduleRelease(2502, kKeyF1);  // 501 ms after the resume
  RunUntil(2600);
  EXPECT_TRUE(c.cyclingEnabled);
}

TEST_F(ControllerEdges, AutoAdvanceAlsoRestartsTheDebounce) {
  Start("CycleInterval=1\n");
  SimScheduleRelease(1000, kKeyF1);  // on at 101000, glide to 3100
  RunUntil(3200);
  // Timer: first pass past 101000 + 1000 is 103100 (after the glide): next
  // glide ends 105200, which sets lastActionTime.
  RunUntil(5201);
  EXPECT_EQ(c.lastActionTime, 105200u);
  SimScheduleRelease(5600, kKeyF1);  // 400 ms after the auto-advance
  RunUntil(5650);
  EXPECT_TRUE(c.cyclingEnabled);
}

TEST_F(ControllerEdges, PausingWhileCyclingStopsCyclingAndOnlyAnnouncesThePause) {
  Start("CycleInterval=10\n");
  SimScheduleRelease(1000, kKeyF1);
  SimScheduleRelease(4000, kKeyF2);
  RunUntil(20000);
  EXPECT_FALSE(c.cyclingEnabled);
  EXPECT_TRUE(c.clockPaused);
  EXPECT_EQ(SimGame().clockSettings.size(), 22u) << "no auto-advance after the pause";
  const std::string log = ReadFileBytes("time.log");
  EXPECT_EQ(log,
            "Time cycle enabled at 6:00 with F1 at 103100\r\nTime paused with F2 at 104000\r\n");
}

TEST_F(ControllerEdges, F1WhilePausedGlidesButTimerWaitsForTheResume) {
  Start("CycleInterval=2\n");
  SimScheduleRelease(1000, kKeyF2);  // pause
  SimScheduleRelease(2000, kKeyF1);  // on, glide to 6:00 while paused
  RunUntil(9000);
  EXPECT_TRUE(c.cyclingEnabled);
  EXPECT_TRUE(c.clockPaused);
  EXPECT_EQ(SimGame().clockSettings.size(), 22u);
  EXPECT_EQ(PauseChanges().size(), 1u) << "no PauseClock around a glide";
  SimScheduleRelease(10000, kKeyF2);  // resume at 110000: the timer counts from here
  RunUntil(12001);
  EXPECT_EQ(SimGame().clockSettings.size(), 22u);
  RunUntil(12002);
  ASSERT_EQ(SimGame().clockSettings.size(), 44u);
  EXPECT_EQ(SimGame().clockSettings[22].tick, 112001u);
}

TEST_F(ControllerEdges, F1OffWhilePausedKeepsThePause) {
  Start();
  SimScheduleRelease(1000, kKeyF2);  // pause
  SimScheduleRelease(2000, kKeyF1);  // on
  SimScheduleRelease(5000, kKeyF1);  // off: the pause holds, no PauseClock(0)
  SimScheduleRelease(6000, kKeyF2);  // announces Resume, PauseClock(0)
  RunUntil(7000);
  EXPECT_EQ(PauseChanges(),
            (std::vector<std::pair<std::uint32_t, std::int32_t>>{{101000, 1}, {106000, 0}}));
  EXPECT_TRUE(SimGame().clockSettings.size() == 22u && !SimGame().paused);
  EXPECT_FALSE(c.clockPaused);
  const std::string log = ReadFileBytes("time.log");
  EXPECT_NE(
      log.find(
          "Time cycle disabled at 6:00 with F1 at 105000\r\nTime unpaused with F2 at 106000\r\n"),
      std::string::npos)
      << log;
}

TEST_F(ControllerEdges, ZeroDisplayDurationDrawsNoNoticeButSoundsAndLogs) {
  Start("DisplayDuration=0\n");
  SimScheduleRelease(6000, kKeyF2);
  RunUntil(7000);
  EXPECT_TRUE(DrawTicks("Time paused!").empty());
  EXPECT_EQ(SimGame().sounds.size(), 1u);
  EXPECT_EQ(ReadFileBytes("time.log"), "Time paused with F2 at 106000\r\n");
}

TEST_F(ControllerEdges, BannerAndNoticeShareThePositionBannerFirst) {
  Start("TextX=0.25\nTextY=0.75\n");
  SimScheduleRelease(1000, kKeyF2);
  RunUntil(1002);
  const auto& texts = SimGame().texts;
  ASSERT_GE(texts.size(), 2u);
  const TextDrawn& banner = texts[texts.size() - 2];
  const TextDrawn& notice = texts.back();
  EXPECT_EQ(banner.text, kDefaultBanner);
  EXPECT_EQ(notice.text, "Time paused!");
  EXPECT_EQ(banner.frame, notice.frame);
  for (const TextDrawn* t : {&banner, &notice}) {
    EXPECT_EQ(t->x, 0.25f);
    EXPECT_EQ(t->y, 0.75f);
  }
}

// The game renders a frame's texts after the script yields; the next pass
// then writes a new notice over the old one. Each frame must show its own.
TEST_F(ControllerEdges, ANoticeReplacedInTheNextPassShowsRightInBothFrames) {
  Start();
  SimScheduleRelease(6000, kKeyF2);
  SimScheduleRelease(6501, kKeyF2);
  RunUntil(7000);
  std::vector<const TextDrawn*> notices;
  for (const TextDrawn& t : SimGame().texts) {
    if (t.text != kDefaultBanner) notices.push_back(&t);
  }
  ASSERT_EQ(notices.size(), 1000u) << "one notice a frame from 106000 to 106999";
  for (const TextDrawn* t : notices) {
    EXPECT_EQ(t->text, t->tick < 106501 ? "Time paused!" : "Time unpaused!") << t->tick;
  }
  const TextDrawn& lastOld = *notices[500];
  const TextDrawn& firstNew = *notices[501];
  EXPECT_EQ(lastOld.tick, 106500u);
  EXPECT_EQ(firstNew.frame, lastOld.frame + 1);
}

TEST_F(ControllerEdges, WithOnePresetEveryMoveGoesToIt) {
  Start("Time1=7,15\nCycleInterval=1\n");
  SimScheduleRelease(1000, kKeyF1);
  RunUntil(6000);
  const auto ends = GlideEnds();
  ASSERT_EQ(ends.size(), 2u);
  for (const auto& [tick, time] : ends) EXPECT_EQ(time, "7:15");
  EXPECT_EQ(c.presetIndex, 0);
}

TEST_F(ControllerEdges, ZeroIntervalAdvancesOnTheFirstPassAfterEachGlide) {
  Start("CycleInterval=0\n");
  SimScheduleRelease(1000, kKeyF1);
  RunUntil(7301);
  // F1 set lastActionTime before its glide, so the same pass advances again
  // at once; the next advance waits for a pass whose tick differs.
  const auto ends = GlideEnds();
  ASSERT_EQ(ends.size(), 3u);
  EXPECT_EQ(ends[0].first, 103100u);
  EXPECT_EQ(ends[1].first, 105200u);
  EXPECT_EQ(ends[2].first, 107301u);
  EXPECT_EQ(ends[2].second, "18:0");
}

TEST_F(ControllerEdges, NegativeIntervalIsAHugeUnsignedOne) {
  Start("CycleInterval=-1\n");  // 2^32 - 1000 ms
  EXPECT_EQ(c.settings.cycleIntervalMs.value, 4294966296u);
  SimScheduleRelease(1000, kKeyF1);
  RunUntil(60000);
  EXPECT_EQ(SimGame().clockSettings.size(), 22u);
}

TEST_F(ControllerEdges, BannerStopsForGoodAtItsEnd) {
  Start();
  RunUntil(6000);
  const auto banner = DrawTicks(kDefaultBanner);
  EXPECT_EQ(banner.size(), 5000u);
  EXPECT_EQ(banner.back(), 104999u);
  EXPECT_FALSE(c.banner.active);
}

// ---- the tick counter's wrap ----

TEST_F(ControllerEdges, BannerOfARunStartingJustBeforeTheWrapShowsFiveSeconds) {
  Start("", 0xFFFFF000u);  // 4096 ms before the wrap
  RunUntil(6000);
  EXPECT_EQ(DrawTicks(kDefaultBanner).size(), 5000u);
}

// With no action yet, nothing is debounced: a first press right after the
// counter passes 0 acts, in a module's first run and in one after a load.
TEST_F(ControllerEdges, TheFirstPressAfterTheWrapActs) {
  for (const bool afterLoad : {false, true}) {
    SCOPED_TRACE(afterLoad ? "after a load" : "first run");
    Load("", {.startTick = 0xFFFFFFFFu - 999u, .frameMs = 1});  // 0 at elapsed 1000
    if (afterLoad) SimScheduleGame({300, Happening::SaveLoaded, 300});
    SimScheduleRelease(1200, kKeyF2);  // tick 200
    SimRunScript(1300);
    EXPECT_EQ(PauseChanges(), (std::vector<std::pair<std::uint32_t, std::int32_t>>{{200, 1}}));
  }
}

TEST_F(ControllerEdges, NoticeAcrossTheWrapLastsItsFullTimeAndNoLonger) {
  Start("", 0xFFFFF000u - 6000u);
  SimScheduleRelease(6000 + 3000, kKeyF2);  // announced 1096 ms before the wrap
  RunUntil(20000);
  const auto paused = DrawTicks("Time paused!");
  EXPECT_EQ(paused.size(), 3000u);
  EXPECT_EQ(paused.front(), 0xFFFFFBB8u);
  EXPECT_EQ(paused.back(), 0xFFFFFBB8u + 2999u);  // wrapped: 1903
}

TEST_F(ControllerEdges, NoticeEndedBeforeTheWrapIsNotDrawnAgainAfterIt) {
  Start("DisplayDuration=100\n", 0xFFFFE000u);
  SimScheduleRelease(6000, kKeyF2);
  RunUntil(8500);  // the tick passes 0 at elapsed 8192
  EXPECT_EQ(DrawTicks("Time paused!").size(), 100u);
}

TEST_F(ControllerEdges, LongDisplayDurationLastsAsLongAsItSays) {
  Start("DisplayDuration=-1\n");  // 2^32 - 1 ms
  SimScheduleRelease(6000, kKeyF2);
  RunUntil(9000);
  EXPECT_EQ(DrawTicks("Time paused!").size(), 3000u);
  EXPECT_TRUE(c.notice.active);
}

}  // namespace

namespace {

// Keys and sounds from the settings file, end to end: which key does what,
// what the banner and time.log call them, which sounds are played.
struct KeyConfigCase {
  const char* name;
  std::string ini;
  std::vector<std::pair<std::uint64_t, std::uint32_t>> releases;  // elapsed ms, key
  std::string log;
  std::vector<std::string> sounds;
  std::string banner;  // what the banner names after "loaded! "
};
void PrintTo(const KeyConfigCase& c, std::ostream* os) { *os << c.name; }

class ConfiguredKeys : public ControllerTest,
                       public ::testing::WithParamInterface<KeyConfigCase> {};

TEST_P(ConfiguredKeys, ActSoundAndLogAsConfigured) {
  const KeyConfigCase& c = GetParam();
  Start(c.ini, {.startTick = 100000, .frameMs = 1});
  for (const auto& [at, key] : c.releases) SimScheduleRelease(at, key);
  RunUntil(12000);

  EXPECT_EQ(ReadFileBytes("time.log"), c.log);
  std::vector<std::string> sounds;
  for (const SoundPlayed& s : SimGame().sounds) sounds.push_back(s.name + "/" + s.soundSet);
  EXPECT_EQ(sounds, c.sounds);
  ASSERT_FALSE(SimGame().texts.empty());
  EXPECT_EQ(SimGame().texts.front().text, BannerNaming(c.banner));
}

constexpr std::uint32_t kF5 = 0x74, kF6 = 0x75;
const std::string kSelect = "SELECT/HUD_SHOP_SOUNDSET";
const std::string kBack = "BACK/HUD_SHOP_SOUNDSET";
const std::string kDefaultActions = "F1: Cycle, F2: Pause";

INSTANTIATE_TEST_SUITE_P(
    Settings, ConfiguredKeys,
    ::testing::Values(
        KeyConfigCase{
            "defaultsUnchanged",
            "",
            {{1000, kKeyF1}, {6000, kKeyF2}},
            "Time cycle enabled at 6:00 with F1 at 103100\r\nTime paused with F2 at 106000\r\n",
            {kSelect, kBack},
            kDefaultActions},
        KeyConfigCase{
            "f5CyclesAndF1DoesNothing",
            "CycleKey=F5\n",
            {{1000, kKeyF1}, {2000, kF5}, {6000, kKeyF2}},
            "Time cycle enabled at 6:00 with F5 at 104100\r\nTime paused with F2 at 106000\r\n",
            {kSelect, kBack},
            "F5: Cycle, F2: Pause"},
        KeyConfigCase{
            "swappedKeys",
            "CycleKey=F2\nPauseKey=F1\n",
            {{1000, kKeyF2}, {6000, kKeyF1}},
            "Time cycle enabled at 6:00 with F2 at 103100\r\nTime paused with F1 at 106000\r\n",
            {kSelect, kBack},
            "F2: Cycle, F1: Pause"},
        KeyConfigCase{
            "sameKeyFallsBack",
            "CycleKey=F6\nPauseKey = F6\n",
            {{1000, kF6}, {2000, kKeyF1}, {6000, kKeyF2}},
            "Invalid setting skipped: PauseKey = F6 at 100000\r\n"
            "Time cycle enabled at 6:00 with F1 at 104100\r\nTime paused with F2 at 106000\r\n",
            {kSelect, kBack},
            kDefaultActions},
        KeyConfigCase{"namesAndCodesInTheBanner",
                      "CycleKey=numpad3\nPauseKey=192\n",
                      {{1000, 0x63}, {6000, 192}},
                      "Time cycle enabled at 6:00 with NumPad3 at 103100\r\nTime paused with Key "
                      "192 at 106000\r\n",
                      {kSelect, kBack},
                      "NumPad3: Cycle, Key 192: Pause"},
        KeyConfigCase{
            "emptyCycleSoundMakesNoCall",
            "CycleSound=\n",
            {{1000, kKeyF1}, {6000, kKeyF2}},
            "Time cycle enabled at 6:00 with F1 at 103100\r\nTime paused with F2 at 106000\r\n",
            {kBack},
            kDefaultActions},
        KeyConfigCase{
            "otherSoundsAndSet",
            "SoundSet=HUD_PLAYER_MENU\nCycleSound=BACK\n",
            {{1000, kKeyF1}, {6000, kKeyF2}},
            "Time cycle enabled at 6:00 with F1 at 103100\r\nTime paused with F2 at 106000\r\n",
            {"BACK/HUD_PLAYER_MENU", "BACK/HUD_PLAYER_MENU"},
            kDefaultActions},
        KeyConfigCase{
            "emptySoundSetSilencesBoth",
            "SoundSet=\n",
            {{1000, kKeyF1}, {6000, kKeyF2}},
            "Time cycle enabled at 6:00 with F1 at 103100\r\nTime paused with F2 at 106000\r\n",
            {},
            kDefaultActions},
        KeyConfigCase{"badKeyKeepsTheDefault",
                      "CycleKey=F25\n",
                      {{1000, kKeyF1}},
                      "Invalid setting skipped: CycleKey=F25 at 100000\r\nTime cycle enabled at "
                      "6:00 with F1 at 103100\r\n",
                      {kSelect},
                      kDefaultActions}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
