// ReloadOnSave: a saved settings file is read again once it has settled, the
// run's state stays, and without the setting the file is never looked at.
#include <algorithm>
#include <functional>
#include <string>

#include "controller_fixture.h"
#include "host/key_state.h"
#include "sim/sim_files.h"

using namespace hourvane;

namespace {

// The plug-in from tick 100000 with 16 ms frames, reading Hourvane.ini.
class Reload : public ControllerTest {
 protected:
  void Start(const std::string& ini) {
    ControllerTest::Start(ini, {.startTick = 100000, .frameMs = 16});
  }
};

// Looks come at the first pass a second or more after the last: 1008, 2016,
// 3024, 4032, ... A save at 2512 is seen at 3024 and settled at 4032: read
// then.
TEST_F(Reload, NewPresetsTakeEffectAndTheNextF1GlidesToTheNewSecond) {
  Start("ReloadOnSave=1\nTime1=0,0\nTime2=6,0\n");
  RunUntil(2500);
  Save("ReloadOnSave=1\nTime1=1,15\nTime2=9,30\nTime3=21,0\nTextX=0.25\n");
  RunUntil(5000);
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"Settings reloaded at 104032"}));
  EXPECT_STREQ(c.notice.text, "Settings reloaded!");
  EXPECT_EQ(c.settings.textX.value, 0.25f);
  EXPECT_TRUE(SimGame().sounds.empty()) << "a reload makes no sound";
  ASSERT_FALSE(SimGame().texts.empty());
  EXPECT_EQ(SimGame().texts.back().text, "Settings reloaded!");
  EXPECT_EQ(SimGame().texts.back().x, 0.25f) << "drawn at the new position";
  SimScheduleRelease(6000, kKeyF1);
  RunUntil(9000);
  ASSERT_FALSE(SimGame().clockSettings.empty());
  EXPECT_EQ(SimGame().clockSettings.back().hour, 9);
  EXPECT_EQ(SimGame().clockSettings.back().minute, 30);
}

// Without the setting a save changes nothing, and the file is never looked at.
TEST_F(Reload, WithoutTheSettingASaveChangesNothing) {
  Start("Time1=0,0\nTime2=6,0\n");
  RunUntil(2500);
  Save("Time1=0,0\nTime2=18,0\nDisplayDuration=100\n");
  RunUntil(8000);
  EXPECT_EQ(SimFileStampReads(), 0u);
  EXPECT_EQ(c.settings.displayDurationMs.value, 3000u);
  EXPECT_FALSE(std::filesystem::exists("time.log"));
}

// Cycling that is on stays on, the last action's time stays, and a new
// CycleKey applies at once: F5 switches cycling off, F1 no longer does.
TEST_F(Reload, CyclingStaysOnAndANewCycleKeyAppliesAtOnce) {
  Start("ReloadOnSave=1\nCycleInterval=600\n");
  SimScheduleRelease(500, kKeyF1);
  RunUntil(3000);
  ASSERT_TRUE(c.cyclingEnabled);
  const std::uint32_t lastAction = c.lastActionTime;
  Save("ReloadOnSave=1\nCycleInterval=600\nCycleKey=F5\n");
  RunUntil(6000);
  EXPECT_TRUE(c.cyclingEnabled);
  EXPECT_EQ(c.lastActionTime, lastAction);
  EXPECT_EQ(c.presetIndex, 1);
  SimScheduleRelease(7000, kKeyF1);
  SimScheduleRelease(8000, 0x74);  // passes since the glide: 2864 + 16k, so 8000
  RunUntil(9000);
  EXPECT_FALSE(c.cyclingEnabled);
  EXPECT_EQ(LogLines().back(), "Time cycle disabled at 6:00 with F5 at 108000");
}

// Bad lines of the saved file are logged at the reload's tick, before the
// reload's own line; two saves 600 ms apart (2512, 3104) make one reload, of
// the last: the look at 4032 sees it changed again, the one at 5040 settled.
TEST_F(Reload, TwoQuickSavesMakeOneReloadWithItsBadLinesFirst) {
  Start("ReloadOnSave=1\n");
  RunUntil(2500);
  Save("ReloadOnSave=1\nTime1=25,0\n");
  RunUntil(3100);
  Save("ReloadOnSave=1\nTime1=26,0\nTextX=left\n");
  RunUntil(7000);
  EXPECT_EQ(LogLines(),
            (std::vector<std::string>{
                "Invalid time skipped: Time1=26,0 (Hour: 26, Minute: 0) at 105040",
                "Invalid setting skipped: TextX=left at 105040", "Settings reloaded at 105040"}));
}

// A save whose lines for a setting are all skipped keeps the value in
// effect: a typo loses nothing that worked. A setting with no line takes
// its default; at the start a skipped line leaves the default, as ever.
TEST_F(Reload, ASettingWhoseLinesAreAllSkippedKeepsItsValue) {
  const std::string good =
      "ReloadOnSave=1\nDayLength=100\nTextScale=0.8\nCycleKey=F5\nCycleButton=RB+Up\n"
      "Time1=3,0\nTime2=9,0\n";
  const struct {
    const char* name;
    std::string saved;
    std::function<void(const Settings&)> expect;
  } cases[] = {
      {"a bad DayLength", "ReloadOnSave=1\nDayLength=5000\n",
       [](const Settings& s) {
         EXPECT_EQ(s.dayLengthMinutes.value, 100u);
         EXPECT_EQ(SimGame().msPerGameMinute, 4167u) << "the pace stays";
       }},
      {"a bad TextScale", "ReloadOnSave=1\nTextScale=abc\n",
       [](const Settings& s) { EXPECT_EQ(s.textScale.value, 0.8f); }},
      {"a bad key", "ReloadOnSave=1\nCycleKey=F99\n",
       [](const Settings& s) { EXPECT_EQ(s.cycleKey.value, 0x74u); }},
      {"a bad combination", "ReloadOnSave=1\nCycleButton=RB+Nope\n",
       [](const Settings& s) { EXPECT_EQ(s.cycleButton.count, 2u); }},
      {"Time lines all bad keep the presets", "ReloadOnSave=1\nTime1=25,0\nTime2=dusk,0\n",
       [](const Settings& s) {
         ASSERT_EQ(s.presets.size(), 2u);
         EXPECT_EQ(s.presets[1].hour, 9);
       }},
      {"a good line after a bad one counts", "ReloadOnSave=1\nDayLength=abc\nDayLength=72\n",
       [](const Settings& s) { EXPECT_EQ(s.dayLengthMinutes.value, 72u); }},
      {"settings without a line take their defaults", "ReloadOnSave=1\nTextX=0.3\n",
       [](const Settings& s) {
         EXPECT_EQ(s.dayLengthMinutes.value, 0u);
         EXPECT_EQ(s.textScale.value, 0.5f);
         EXPECT_EQ(s.cycleKey.value, 0x70u);
         EXPECT_EQ(s.cycleButton.count, 0u);
         EXPECT_EQ(s.presets.size(), 4u);
         EXPECT_EQ(SimGame().msPerGameMinute, 2000u);
       }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Start(good);
    RunUntil(2500);
    Save(k.saved);
    RunUntil(6000);
    const std::vector<std::string> logged = LogLines();
    ASSERT_NE(std::find(logged.begin(), logged.end(), "Settings reloaded at 104032"), logged.end());
    k.expect(c.settings);
  }
  Start("ReloadOnSave=1\nDayLength=5000\nTextScale=abc\n");
  RunUntil(100);
  EXPECT_EQ(c.settings.dayLengthMinutes.value, 0u) << "at the start, the default";
  EXPECT_EQ(c.settings.textScale.value, 0.5f);
}

// How many lines of time.log begin with `prefix`.
std::ptrdiff_t CountLogged(const std::string& prefix) {
  const std::string log = ReadFileBytes("time.log");
  std::ptrdiff_t count = 0;
  for (std::size_t at = 0, end; (end = log.find("\r\n", at)) != std::string::npos; at = end + 2) {
    if (log.compare(at, prefix.size(), prefix) == 0) ++count;
  }
  return count;
}

// The style of the first banner drawn at elapsed `from` or later.
TextStyle StyleOfBannerFrom(std::uint64_t from) {
  for (const TextDrawn& t : SimGame().texts) {
    if (t.tick >= 100000 + from && t.text.starts_with("Hourvane v")) return t.style;
  }
  return kGameStartTextStyle;
}

// A run that starts after a load reads the file as a reload does: a setting
// whose lines are all skipped keeps the value the last run had, whatever
// ReloadOnSave says, and one with no line takes its default. Only a freshly
// loaded module's first run reads from the defaults. The second file is
// saved at 2500 (with ReloadOnSave, read at 4032); a save is loaded at 6000
// (the next run starts at 7008), or the hook reloads its scripts then; the
// player acts at 8000.
TEST_F(Reload, WhatASaveKeptOutlivesALoad) {
  const std::string good =
      "ReloadOnSave=1\nDayLength=100\nTextScale=0.8\nTextColor=255,200,0\nCycleKey=F5\n"
      "CycleButton=RB+Up\nTime1=3,0\nTime2=9,0\n";
  struct Case {
    const char* name;
    std::string first, saved;
    bool reloadOfScripts;
    std::function<void()> player;
    std::function<void()> expect;
  };
  const auto none = [] {};
  const Case cases[] = {
      {"a pace", good, "ReloadOnSave=1\nDayLength=5000\n", false, none,
       [] {
         EXPECT_EQ(SimGame().msPerGameMinute, 4167u) << "the start-up's 2000 stretched again";
         EXPECT_EQ(CountLogged("Invalid setting skipped: DayLength=5000 at "), 2)
             << "logged at the reload and at the next run's start";
       }},
      {"a key", good, "ReloadOnSave=1\nCycleKey=F99\n", false,
       [] { SimScheduleRelease(8000, 0x74); },
       [] { EXPECT_EQ(CountLogged("Time cycle enabled at 6:00 with F5 at "), 1); }},
      {"a combination", good, "ReloadOnSave=1\nCycleButton=RB+Nope\n", false,
       [] {
         for (const std::uint32_t control : {0x17BEC168u, 0x6319DB71u}) {  // RB+Up
           SimSchedulePad({8000, SimPadEvent::Kind::Control, control, true});
           SimSchedulePad({8200, SimPadEvent::Kind::Control, control, false});
         }
       },
       [] { EXPECT_EQ(CountLogged("Time cycle enabled at 6:00 with RB+Up at "), 1); }},
      {"the text style", good, "ReloadOnSave=1\nTextScale=abc\nTextColor=red\n", false, none,
       [] {
         EXPECT_EQ(StyleOfBannerFrom(7000), (TextStyle{0.8f, 0.8f, 255, 200, 0, 255}));
       }},
      {"ReloadOnSave itself: the corrected save is read", good, "ReloadOnSave=on\n", false,
       [] { SimScheduleCall(8000, [] { Save("ReloadOnSave=1\nDisplayDuration=700\n"); }); },
       [] { EXPECT_EQ(CountLogged("Settings reloaded at "), 2); }},
      {"Time lines all invalid keep the presets", good,
       "ReloadOnSave=1\nTime1=25,0\nTime2=dusk,0\n", false,
       [] { SimScheduleRelease(8000, kKeyF1); },
       [] { EXPECT_EQ(CountLogged("Time cycle enabled at 9:00 with F1 at "), 1); }},
      {"without ReloadOnSave, a line mistyped before the load", "DayLength=100\n",
       "DayLength=5000\n", false, none, [] { EXPECT_EQ(SimGame().msPerGameMinute, 4167u); }},
      {"a setting removed from the file takes its default", "DayLength=100\nTextScale=0.8\n",
       "TextScale=0.8\n", false, none, [] { EXPECT_EQ(SimGame().msPerGameMinute, 2000u); }},
      {"a reload of scripts reads from the defaults", good, "ReloadOnSave=1\nTextScale=abc\n", true,
       none, [] { EXPECT_EQ(StyleOfBannerFrom(6000).xScale, 0.5f); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::filesystem::remove("time.log");
    Load(k.first, {.startTick = 100000, .frameMs = 16});
    SimScheduleCall(2500, [saved = k.saved] { Save(saved); });
    k.player();
    if (k.reloadOfScripts) {
      SimRunScript(6000);
      ReloadScripts();
    } else {
      SimScheduleGame({6000, Happening::SaveLoaded, 1000});
    }
    SimRunScript(12000);
    k.expect();
  }
}

// A saved file without the setting is read, and then the looking stops.
TEST_F(Reload, ASavedFileWithoutTheSettingStopsTheLooking) {
  Start("ReloadOnSave=1\n");
  RunUntil(2500);
  Save("DisplayDuration=1500\n");
  RunUntil(5000);
  EXPECT_EQ(c.settings.displayDurationMs.value, 1500u);
  const std::uint64_t looks = SimFileStampReads();
  Save("DisplayDuration=2500\n");
  RunUntil(9000);
  EXPECT_EQ(SimFileStampReads(), looks);
  EXPECT_EQ(c.settings.displayDurationMs.value, 1500u);
}

// A deleted file is never read: the settings in effect stay, and a file
// saved again later is read.
TEST_F(Reload, ADeletedFileKeepsTheSettings) {
  Start("ReloadOnSave=1\nDisplayDuration=1500\nTime1=3,0\n");
  RunUntil(2500);
  std::filesystem::remove("Hourvane.ini");
  RunUntil(6000);
  EXPECT_EQ(c.settings.displayDurationMs.value, 1500u);
  EXPECT_EQ(c.settings.presets.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists("time.log"));
  Save("ReloadOnSave=1\nDisplayDuration=2000\n");
  RunUntil(9000);
  EXPECT_EQ(c.settings.displayDurationMs.value, 2000u);
}

// A save that cannot be read yet changes nothing and says nothing, and the
// looking goes on: once the file can be read, the save is read.
TEST_F(Reload, ASaveThatCannotBeReadYetIsReadWhenItCanBe) {
  struct Case {
    const char* name;
    void (*spoil)();  // at 2500
    void (*mend)();   // at 6000
  };
  const Case cases[] = {
      {"held open without sharing by another program",
       [] {
         Save("ReloadOnSave=1\nDisplayDuration=700\n");
         SimHoldFileOpen("Hourvane.ini", true);
       },
       [] { SimHoldFileOpen("Hourvane.ini", false); }},
      {"briefly a folder",
       [] {
         std::filesystem::remove("Hourvane.ini");
         std::filesystem::create_directory("Hourvane.ini");
         SimFileSaved("Hourvane.ini");
       },
       [] {
         std::filesystem::remove("Hourvane.ini");
         Save("ReloadOnSave=1\nDisplayDuration=700\n");
       }},
      {"truncated by an editor that writes it back seconds later", [] { Save(""); },
       [] { Save("ReloadOnSave=1\nDisplayDuration=700\n"); }},
      {"a blank line and a comment only", [] { Save("\r\n; being written\r\n"); },
       [] { Save("ReloadOnSave=1\nDisplayDuration=700\n"); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::filesystem::remove("time.log");
    Start("ReloadOnSave=1\nDisplayDuration=1500\nTime1=3,0\n");
    RunUntil(2500);
    k.spoil();
    RunUntil(6000);
    EXPECT_EQ(c.settings.displayDurationMs.value, 1500u);
    EXPECT_EQ(c.settings.presets.size(), 1u);
    EXPECT_TRUE(c.watch.watching);
    EXPECT_FALSE(std::filesystem::exists("time.log")) << "nothing is said";
    EXPECT_TRUE(DrawTicks("Settings reloaded!").empty());
    k.mend();
    RunUntil(10000);
    EXPECT_EQ(c.settings.displayDurationMs.value, 700u) << "the save is read once it can be";
    ASSERT_EQ(LogLines().size(), 1u);
    EXPECT_TRUE(LogLines()[0].starts_with("Settings reloaded at "));
  }
}

// During a glide there is no look; the first pass after it looks.
TEST_F(Reload, NoLookDuringAGlide) {
  Start("ReloadOnSave=1\n");
  SimScheduleRelease(950, kKeyF1);  // glides from the pass at 960 to 3312
  RunUntil(3329);
  EXPECT_EQ(SimFileStampReads(), 2u) << "at the start, then the pass at 3328";
}

// A reload while the banner still shows: the banner names the keys and
// buttons now in effect.
TEST_F(Reload, TheBannerAfterAReloadNamesTheNewKeys) {
  Start("ReloadOnSave=1\n");
  RunUntil(500);
  Save("ReloadOnSave=1\nCycleKey=F5\nCycleButton=RB+Left\n");
  RunUntil(4000);
  ASSERT_FALSE(SimGame().texts.empty());
  EXPECT_EQ(SimGame().texts.front().text, "Hourvane v1.3 loaded! F1: Cycle, F2: Pause");
  std::string lastBanner;
  for (const TextDrawn& t : SimGame().texts) {
    if (t.text.starts_with("Hourvane")) lastBanner = t.text;
  }
  EXPECT_EQ(lastBanner, "Hourvane v1.3 loaded! F5 or RB+Left: Cycle, F2: Pause");
}

}  // namespace
