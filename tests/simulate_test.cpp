// `hourvane simulate`: the default session with its key presses, releases
// that come too late, and arguments it turns down.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>

#include "test_support.h"
#include "tools/check/check.h"
#include "tools/simulate/simulate.h"
#include "tools/simulate/simulate_svg.h"

using namespace hourvane;

namespace {

using SimulateTool = SimTest;

TEST_F(SimulateTool, DefaultSessionWithTheKeysOfTheWorkedSequence) {
  SimulateOptions options;
  ASSERT_FALSE(ParseSimulateArgs({"--keys", "F1@20s,F2@90s,F2@90.4s,F2@91s,F1@95s", "--for", "90s"},
                                 options));
  std::string error;
  const auto result = Simulate(options, error);
  ASSERT_TRUE(result) << error;
  const std::vector<SimulateEvent> expected{
      {20000, "F1 released: accepted, cycling on"},
      {20000, "glide 12:05 -> 6:00, until 22.100 s (2.100 s)"},
      {22100, "time.log: Time cycle enabled at 6:00 with F1 at 22100"},
      {22100, "notice \"Time cycle toggled to 6:00!\" on screen until 25.092 s"},
      {50004, "glide 6:13 -> 12:00, until 52.104 s (2.100 s)"},
      {52104, "time.log: Time auto-cycled to 12:00 at 52104"},
      {82120, "glide 12:15 -> 18:00, until 84.220 s (2.100 s)"},
      {90000, "F2 released: accepted, clock paused (cycling off)"},
      {90012, "game clock paused"},
      {90012, "sound BACK (HUD_SHOP_SOUNDSET), heard"},
      {90400, "F2 released: dropped, within 500 ms of the last action (at 90.012 s)"},
      {91000, "F2 released: accepted, clock running again"},
      {91004, "time.log: Time unpaused with F2 at 91004"},
      {95000, "F1 released: accepted, cycling on"},
      {95004, "glide 18:04 -> 0:00, until 97.104 s (2.100 s)"},
  };
  for (const SimulateEvent& e : expected) {
    const bool found =
        std::any_of(result->timeline.begin(), result->timeline.end(),
                    [&](const SimulateEvent& t) { return t.atMs == e.atMs && t.text == e.text; });
    EXPECT_TRUE(found) << e.atMs << " " << e.text;
  }
  EXPECT_EQ(result->glides.size(), 4u);
  EXPECT_FALSE(std::filesystem::exists("time.log")) << "simulate writes no log of the user's";
}

TEST_F(SimulateTool, ReleaseDuringAGlideIsTooOld) {
  SimulateOptions options;
  ASSERT_FALSE(
      ParseSimulateArgs({"--keys", "F1@20s,F2@21s", "--for", "20s", "--clock", "6:00"}, options));
  std::string error;
  const auto result = Simulate(options, error);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->glides.at(0).fromHour, 6);
  const bool tooOld =
      std::any_of(result->timeline.begin(), result->timeline.end(), [](const SimulateEvent& e) {
        return e.atMs == 21000 && e.text.starts_with("F2 released: dropped, too old");
      });
  EXPECT_TRUE(tooOld);
}

std::optional<SimulateResult> SimulateWithArgs(const std::vector<std::string>& args,
                                               std::string& error) {
  SimulateOptions options;
  if (auto bad = ParseSimulateArgs(args, options)) {
    error = *bad;
    return std::nullopt;
  }
  return Simulate(options, error);
}

std::size_t CountStartingWith(const SimulateResult& result, const std::string& prefix) {
  return static_cast<std::size_t>(
      std::count_if(result.timeline.begin(), result.timeline.end(),
                    [&](const SimulateEvent& e) { return e.text.starts_with(prefix); }));
}

bool HasEvent(const SimulateResult& result, std::uint64_t atMs, const std::string& text) {
  return std::any_of(result.timeline.begin(), result.timeline.end(),
                     [&](const SimulateEvent& e) { return e.atMs == atMs && e.text == text; });
}

// Two announcements in one pass (F1's glide, then the timer at once): each
// has its notice in the timeline, the first never drawn.
TEST_F(SimulateTool, EveryAnnouncementHasItsNotice) {
  WriteFileBytes("fast.ini", "CycleInterval=1\n");
  std::string error;
  const auto result =
      SimulateWithArgs({"--ini", "fast.ini", "--keys", "F1@20s", "--for", "30s"}, error);
  ASSERT_TRUE(result) << error;
  EXPECT_GT(CountStartingWith(*result, "sound "), 2u);
  EXPECT_EQ(CountStartingWith(*result, "notice "), CountStartingWith(*result, "sound "));
  EXPECT_TRUE(HasEvent(*result, 22100,
                       "notice \"Time cycle toggled to 6:00!\" never drawn (replaced at once, or "
                       "DisplayDuration 0)"));
}

TEST_F(SimulateTool, ConfiguredKeysAndOtherKeysAreNamed) {
  WriteFileBytes("keys.ini", "CycleKey=F5\n");
  std::string error;
  const auto result =
      SimulateWithArgs({"--ini", "keys.ini", "--keys", "F5@20s,F1@30s,pageup@40s"}, error);
  ASSERT_TRUE(result) << error;
  EXPECT_TRUE(HasEvent(*result, 20000, "F5 released: accepted, cycling on"));
  EXPECT_TRUE(HasEvent(*result, 30000,
                       "F1 released: not one of the plug-in's keys (cycle: F5, pause: F2)"));
  EXPECT_TRUE(HasEvent(*result, 40000,
                       "PageUp released: not one of the plug-in's keys (cycle: F5, pause: F2)"));
  EXPECT_TRUE(HasEvent(*result, 22100, "time.log: Time cycle enabled at 6:00 with F5 at 22100"));
}

// Sounds of names this game lacks (an earlier version's defaults) play
// nothing: said so.
TEST_F(SimulateTool, SoundsTheGameLacksAreNotHeard) {
  WriteFileBytes(
      "old.ini",
      "SoundSet=HUD_FRONTEND_DEFAULT_SOUNDSET\nPauseSound=TOGGLE_ON\nCycleSound=JOURNAL_WRITE\n");
  std::string error;
  const auto result =
      SimulateWithArgs({"--ini", "old.ini", "--keys", "F1@20s,F2@30s", "--for", "30s"}, error);
  ASSERT_TRUE(result) << error;
  EXPECT_TRUE(
      HasEvent(*result, 22100, "sound JOURNAL_WRITE (HUD_FRONTEND_DEFAULT_SOUNDSET), heard"));
  EXPECT_TRUE(
      HasEvent(*result, 30004,
               "sound TOGGLE_ON (HUD_FRONTEND_DEFAULT_SOUNDSET), not heard: not a sound the "
               "game is known to play"));
}

// Pad combinations and the device in use, told press by press.
TEST_F(SimulateTool, PadCombinationsAndTheDeviceInUse) {
  WriteFileBytes("pad.ini", "CycleButton=RB+Left\nPauseButton=RB+Right\n");
  std::string error;
  const auto result = SimulateWithArgs(
      {"--ini", "pad.ini", "--keys", "RB+Left@20s,RB+Right@25.3s,LB+RB@30s,RB+Left@40s", "--device",
       "keyboard@35s,pad@45s", "--for", "40s"},
      error);
  ASSERT_TRUE(result) << error;
  EXPECT_TRUE(HasEvent(*result, 20000, "RB+Left pressed: accepted, cycling on"));
  EXPECT_TRUE(
      HasEvent(*result, 22100, "time.log: Time cycle enabled at 6:00 with RB+Left at 22100"));
  EXPECT_TRUE(HasEvent(*result, 25300, "RB+Right pressed: accepted, clock paused (cycling off)"));
  EXPECT_TRUE(
      HasEvent(*result, 30000,
               "LB+RB pressed: not one of the plug-in's combinations (cycle: RB+Left, pause: "
               "RB+Right)"));
  EXPECT_TRUE(HasEvent(*result, 35000, "keyboard and mouse in use"));
  EXPECT_TRUE(
      HasEvent(*result, 40000,
               "RB+Left pressed: no effect: keyboard and mouse are in use, and combinations "
               "act only while the pad is"));
}

// Saves during the session play on a copy: the reload shows in the
// timeline, and the user's files are left as they were.
TEST_F(SimulateTool, SavesOfTheSettingsFileAreReloaded) {
  WriteFileBytes("start.ini", "ReloadOnSave=1\nTime1=0,0\nTime2=6,0\n");
  WriteFileBytes("saved.ini", "ReloadOnSave=1\nTime1=1,0\nTime2=9,30\nTime3=25,0\n");
  std::string error;
  const auto result = SimulateWithArgs({"--ini", "start.ini", "--keys", "F1@30s", "--save",
                                        "20s=saved.ini,20.6s=saved.ini", "--for", "30s"},
                                       error);
  ASSERT_TRUE(result) << error;
  EXPECT_EQ(CountStartingWith(*result, "settings file saved: it now holds saved.ini"), 2u);
  EXPECT_EQ(CountStartingWith(*result, "settings file read again"), 1u);
  EXPECT_EQ(CountStartingWith(*result, "time.log: Settings reloaded at "), 1u);
  EXPECT_EQ(CountStartingWith(*result, "time.log: Invalid time skipped: Time3=25,0"), 1u);
  EXPECT_TRUE(HasEvent(*result, 30000, "glide 12:10 -> 9:30, until 32.100 s (2.100 s)"));
  EXPECT_EQ(ReadFileBytes("start.ini"), "ReloadOnSave=1\nTime1=0,0\nTime2=6,0\n");
}

// check and simulate say the same of every file: each error and warning
// check prints is one of simulate's warnings, and simulate warns of nothing
// else in the file.
TEST_F(SimulateTool, SaysOfEachFileWhatCheckSays) {
  const std::pair<const char*, std::string> files[] = {
      {"comments.ini", "; Time1=6,0\r\n[Hourvane]\r\n"},
      {"alpha0.ini", "TextColor=255,255,255,0\n"},
      {"scale.ini", "TextScale=0.2\n"},
      {"utf16.ini", std::string("\xFF\xFET\0i\0m\0e\0"
                                "1\0=\0"
                                "6\0,\0"
                                "0\0",
                                20)},
      {"sound.ini", "SoundSet=HUD_PLAYER_MENU\nCycleSound=PURCHASE\n"},
      {"combokey.ini", "CycleButton=F2\n"},  // the pause action's key, written as a combination
      {"day.ini", "DayLength=5\n"},
      {"clean.ini", "; morning\nTime1=6,0\n"},
      {"empty.ini", ""},
      {"blank.ini", "\r\n \t\n"},
  };
  for (const auto& [file, bytes] : files) {
    SCOPED_TRACE(file);
    WriteFileBytes(file, bytes);
    std::ostringstream out, err;
    CheckOptions check;
    check.file = file;
    RunSettingsCheck(check, out, err);
    std::vector<std::string> checked;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
      for (const char* level : {": error: ", ": warning: "}) {
        const std::size_t at = line.find(level);
        if (line.starts_with(file) && at != std::string::npos) {
          checked.push_back(line.substr(0, at) + ": " + line.substr(at + std::strlen(level)));
        }
      }
    }
    std::string error;
    const auto result = SimulateWithArgs({"--ini", file, "--for", "1s"}, error);
    ASSERT_TRUE(result) << error;
    EXPECT_EQ(result->warnings, checked);
    const std::string_view name = file;
    const bool trap = name != "clean.ini" && name != "empty.ini" && name != "blank.ini";
    EXPECT_EQ(checked.empty(), !trap) << out.str();
  }
}

TEST_F(SimulateTool, PressesAfterTheEndAreWarnedOf) {
  std::string error;
  const auto result = SimulateWithArgs({"--keys", "F1@20s,F2@200s", "--for", "60s"}, error);
  ASSERT_TRUE(result) << error;
  EXPECT_EQ(result->warnings,
            std::vector<std::string>{
                "F2 at 200.000 s is after the session ends at 70.000 s: not pressed"});
}

TEST_F(SimulateTool, AFolderIsNoSettingsFile) {
  std::filesystem::create_directory("folder.ini");
  std::string error;
  EXPECT_FALSE(SimulateWithArgs({"--ini", "folder.ini"}, error));
  EXPECT_EQ(error, "folder.ini is a folder, not a settings file");
}

// Two hours of 1 ms frames with the notice on screen all the time: the
// result holds the session's events, none per frame.
TEST_F(SimulateTool, LongSessionsKeepEventsNotFrames) {
  WriteFileBytes("long.ini", "DisplayDuration=-1\nCycleInterval=600\n");
  std::string error;
  const auto result = SimulateWithArgs(
      {"--ini", "long.ini", "--keys", "F1@20s", "--for", "120m", "--frame", "1ms"}, error);
  ASSERT_TRUE(result) << error;
  EXPECT_EQ(result->glides.size(), 12u);
  // The clock's settings, and a reading of the running clock now and then.
  const auto settings = std::count_if(result->clock.begin(), result->clock.end(),
                                      [](const ClockPoint& p) { return !p.running; });
  EXPECT_EQ(static_cast<std::size_t>(settings), 1 + 22 * result->glides.size());
  EXPECT_LE(result->clock.size() - static_cast<std::size_t>(settings), 1001u);
  EXPECT_LT(result->timeline.size(), 100u);
  ASSERT_EQ(result->notices.size(), 13u);  // the banner and one per glide
  EXPECT_TRUE(result->notices.back().drawn);
  EXPECT_EQ(result->notices.back().shownUntilMs, result->endMs - 1);
}

// A line of the timeline as expected: its time, whether it is told under
// the line of what caused it, and how its text begins.
struct Line {
  std::uint64_t atMs;
  bool follows;
  std::string text;
};

// Whether `lines` stand one after another in the timeline.
::testing::AssertionResult TellsTogether(const SimulateResult& result,
                                         const std::vector<Line>& lines) {
  const auto same = [](const SimulateEvent& e, const Line& l) {
    return e.atMs == l.atMs && e.follows == l.follows && e.text.starts_with(l.text);
  };
  const auto& t = result.timeline;
  const auto first = std::find_if(t.begin(), t.end(),
                                  [&](const SimulateEvent& e) { return same(e, lines.front()); });
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto at = static_cast<std::ptrdiff_t>(i);
    if (first == t.end() || t.end() - first <= at || !same(first[at], lines[i])) {
      std::string told;
      for (const SimulateEvent& e : t)
        told += std::to_string(e.atMs) + (e.follows ? "    " : "  ") + e.text + "\n";
      return ::testing::AssertionFailure() << "line " << i << " (" << lines[i].atMs << " "
                                           << lines[i].text << ") is not where expected in:\n"
                                           << told;
    }
  }
  return ::testing::AssertionSuccess();
}

// Each action is told under the press, timer or reload that set it off, at
// each step's own time: a key's glide and announcement stay under its line
// though a release was dropped during the glide; two actions announced at
// one tick each keep their own sound, notice and log line; the timer's
// glide heads its own; a combination's action is under its press.
TEST_F(SimulateTool, EachActionIsToldUnderWhatSetItOff) {
  WriteFileBytes("pad.ini", "CycleButton=RB+Left\nPauseButton=RB+Right\n");
  WriteFileBytes("fast.ini", "CycleInterval=1\n");
  const struct {
    std::vector<std::string> args;
    std::vector<Line> lines;
  } cases[] = {
      {{"--ini", "pad.ini", "--keys", "F1@20s,F2@21s,F2@22.05s,RB+Right@27s", "--for", "20s"},
       {{20000, false, "F1 released: accepted, cycling on"},
        {20000, true, "glide 12:05 -> 6:00, until 22.100 s"},
        {22100, true, "sound SELECT"},
        {22100, true, "notice \"Time cycle toggled to 6:00!\" never drawn"},
        {22100, true, "time.log: Time cycle enabled at 6:00 with F1 at 22100"},
        {21000, false, "F2 released: dropped"},
        {22050, false, "F2 released: accepted, clock paused (cycling off)"},
        {22100, true, "game clock paused"},
        {22100, true, "sound BACK"},
        {22100, true, "notice \"Time paused!\""},
        {22100, true, "time.log: Time paused with F2 at 22100"},
        {27012, false, "RB+Right pressed: accepted, clock running again"},
        {27012, true, "game clock set running"},
        {27012, true, "sound BACK"},
        {27012, true, "notice \"Time unpaused!\""},
        {27012, true, "time.log: Time unpaused with RB+Right at 27012"}}},
      // The timer's move, in the same pass as the press's glide.
      {{"--ini", "fast.ini", "--keys", "F1@20s", "--for", "15s"},
       {{20000, false, "F1 released: accepted, cycling on"},
        {20000, true, "glide 12:05 -> 6:00"},
        {22100, true, "sound SELECT"},
        {22100, true, "notice \"Time cycle toggled to 6:00!\" never drawn"},
        {22100, true, "time.log: Time cycle enabled at 6:00 with F1 at 22100"},
        {22100, false, "glide 6:00 -> 12:00, until 24.200 s"},
        {24200, true, "sound SELECT"},
        {24200, true, "notice \"Time cycled to 12:00!\""},
        {24200, true, "time.log: Time auto-cycled to 12:00 at 24200"}}},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto result = SimulateWithArgs(c.args, error);
    ASSERT_TRUE(result) << error;
    EXPECT_TRUE(TellsTogether(*result, c.lines)) << c.args[1];
  }
  std::ostringstream out, err;
  SimulateOptions options;
  ASSERT_FALSE(ParseSimulateArgs({"--keys", "F1@20s", "--for", "15s"}, options));
  ASSERT_EQ(RunSimulateCommand(options, out, err), 0) << err.str();
  EXPECT_NE(out.str().find("   20.000 s  F1 released: accepted, cycling on\n"
                           "   20.000 s    glide 12:05 -> 6:00, until 22.100 s (2.100 s)\n"),
            std::string::npos)
      << out.str();
}

// A reload is told under the line of the read, with what the read logged;
// a save due during a glide changes the file then, and is told then.
TEST_F(SimulateTool, ASaveDuringAGlideIsToldWhenTheFileChanges) {
  WriteFileBytes("start.ini", "ReloadOnSave=1\nTime1=3,0\n");
  WriteFileBytes("saved.ini", "ReloadOnSave=1\nTime1=9,0\nTime2=25,0\n");
  std::string error;
  const auto result = SimulateWithArgs({"--ini", "start.ini", "--keys", "F1@20s", "--save",
                                        "21s=saved.ini,21.05s=saved.ini", "--for", "20s"},
                                       error);
  ASSERT_TRUE(result) << error;
  EXPECT_TRUE(HasEvent(*result, 21000, "settings file saved: it now holds saved.ini"));
  // Between glide steps, 100 ms apart: the step after its time.
  EXPECT_TRUE(HasEvent(*result, 21100,
                       "settings file saved: it now holds saved.ini (planned for 21.050 s)"));
  EXPECT_TRUE(TellsTogether(*result, {{23124, false, "settings file read again: saved and settled"},
                                      {23124, true, "notice \"Settings reloaded!\""},
                                      {23124, true, "time.log: Invalid time skipped: Time2=25,0"},
                                      {23124, true, "time.log: Settings reloaded at 23124"}}));
}

// The session ends at --start plus --for, however frames fall after a
// glide; only a glide under way then carries it on, and the timeline says
// why.
TEST_F(SimulateTool, TheSessionEndsAtItsLength) {
  const struct {
    std::vector<std::string> args;
    std::uint64_t endMs;
    bool carriedOn;
  } cases[] = {
      {{"--keys", "F1@20s", "--for", "90s"}, 100000, false},
      {{"--keys", "F1@20s", "--for", "90s", "--frame", "7ms"}, 100000, false},
      {{"--keys", "F1@20s", "--game", "menu@99.99s+1s", "--for", "90s"}, 100000, false},
      {{"--keys", "F1@99s", "--for", "90s"}, 101108, true},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto result = SimulateWithArgs(c.args, error);
    ASSERT_TRUE(result) << error;
    EXPECT_EQ(result->endMs, c.endMs) << c.args[1];
    EXPECT_EQ(HasEvent(*result, 100000,
                       "--for ends the session here, but a glide is under way (from 99.008 s to "
                       "101.108 s): the plug-in glides within one frame pass, which the simulated "
                       "game does not cut short, so the session ends with that pass at 101.108 s"),
              c.carriedOn)
        << c.args[1];
  }
}

// A press at the very end was not tested, whatever it was pressed on and
// whichever device was in use.
TEST_F(SimulateTool, APressAtTheEndIsNotYetTested) {
  WriteFileBytes("pad.ini", "CycleButton=RB+Left\nPauseButton=RB+Right\n");
  for (const std::vector<std::string>& device :
       {std::vector<std::string>{}, {"--device", "keyboard"}}) {
    std::vector<std::string> args{"--ini", "pad.ini", "--keys", "F2@30s,RB+Left@30s,pad:A@30s",
                                  "--for", "20s"};
    args.insert(args.end(), device.begin(), device.end());
    std::string error;
    const auto result = SimulateWithArgs(args, error);
    ASSERT_TRUE(result) << error;
    EXPECT_TRUE(HasEvent(*result, 30000, "F2 released: not yet tested when the session ended"))
        << device.size();
    EXPECT_TRUE(HasEvent(*result, 30000, "RB+Left pressed: not yet tested when the session ended"))
        << device.size();
    EXPECT_TRUE(HasEvent(*result, 30000,
                         "A pressed: not one of the plug-in's combinations (cycle: RB+Left, pause: "
                         "RB+Right)"))
        << device.size();
  }
}

// Changes of device and saves planned after the end are warned of as
// presses are, and not made.
TEST_F(SimulateTool, DevicesAndSavesAfterTheEndAreWarnedOf) {
  WriteFileBytes("other.ini", "Time1=9,0\n");
  std::string error;
  const auto result = SimulateWithArgs({"--device", "keyboard@20s,pad@80s", "--save",
                                        "90s=other.ini", "--keys", "F1@75s", "--for", "60s"},
                                       error);
  ASSERT_TRUE(result) << error;
  EXPECT_EQ(result->warnings,
            (std::vector<std::string>{
                "F1 at 75.000 s is after the session ends at 70.000 s: not pressed",
                "the change to the pad at 80.000 s is after the session ends at 70.000 s: not made",
                "the save of other.ini at 90.000 s is after the session ends at 70.000 s: not "
                "saved"}));
  EXPECT_TRUE(HasEvent(*result, 20000, "keyboard and mouse in use"));
  EXPECT_EQ(CountStartingWith(*result, "the pad in use"), 0u);
  EXPECT_EQ(CountStartingWith(*result, "settings file saved"), 0u);
}

// Pad presses while keyboard and mouse are in use: each is told of once,
// and the run costs presses plus frames, not presses times frames (before,
// each frame looked at every press: this session took 60 times as long as
// one without presses).
TEST_F(SimulateTool, ManyPadPressesCostLittleMore) {
  WriteFileBytes("pad.ini", "CycleButton=RB\n");
  std::string presses;
  for (int i = 0; i < 4000; ++i)
    presses += (i ? ",RB@" : "RB@") + std::to_string(10000 + i * 800) + "ms";
  const auto timed = [](const std::vector<std::string>& args, std::string& error) {
    const auto started = std::chrono::steady_clock::now();
    auto result = SimulateWithArgs(args, error);
    return std::make_pair(std::move(result), std::chrono::steady_clock::now() - started);
  };
  std::string error;
  const std::vector<std::string> session{"--ini", "pad.ini", "--device", "keyboard",
                                         "--for", "1h",      "--frame",  "1ms"};
  const auto [none, alone] = timed(session, error);
  ASSERT_TRUE(none) << error;
  std::vector<std::string> withPresses = session;
  withPresses.insert(withPresses.end(), {"--keys", presses});
  const auto [pressed, together] = timed(withPresses, error);
  ASSERT_TRUE(pressed) << error;
  EXPECT_EQ(CountStartingWith(*pressed, "RB pressed: no effect: keyboard and mouse are in use"),
            4000u);
  EXPECT_LT(together, 5 * alone + std::chrono::seconds(1));
}

// --help names the options from the table that reads them: each with a
// value the parser takes, the example's combination one README.txt
// recommends, and no option twice.
TEST(SimulateArgs, HelpNamesEveryOptionWithAValueThatParses) {
  const std::string help = SimulateUsageOptions("simulate ", 100);
  std::vector<std::string> names;
  for (std::size_t open = help.find('['); open != std::string::npos;
       open = help.find('[', open + 1)) {
    const std::size_t blank = help.find(' ', open), close = help.find(']', open);
    ASSERT_LT(blank, close) << help;
    std::string value = help.substr(blank + 1, close - blank - 1);
    if (value.ends_with(",...")) value.resize(value.size() - 4);
    const std::string name = help.substr(open + 1, blank - open - 1);
    SimulateOptions options;
    EXPECT_FALSE(ParseSimulateArgs({name, value}, options)) << name << " " << value;
    EXPECT_EQ(std::count(names.begin(), names.end(), name), 0) << name;
    names.push_back(name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"--ini", "--keys", "--for", "--frame", "--clock",
                                             "--start", "--device", "--game", "--save", "--svg"}));
  EXPECT_EQ(help.find("RB+Left"), std::string::npos) << "README.txt advises against RB+Left";
}

// The game's own hands, as the timeline tells them: a mission holds the
// clock and a press during it, its end lifts the pause, which the plug-in
// puts back; a death; a load starts the script again with its banner; a
// release in the pause menu is too old when the script resumes.
TEST_F(SimulateTool, TheGamesOwnEventsAreShown) {
  std::string error;
  const auto result =
      SimulateWithArgs({"--keys", "F2@15s,F1@30s,F2@45s,F1@72s", "--game",
                        "mission@20s-40s,death@50s,load@60s+3s,menu@70s+5s", "--for", "70s"},
                       error);
  ASSERT_TRUE(result) << error;
  for (const auto& [at, text] : std::vector<std::pair<std::uint64_t, std::string>>{
           {20000, "mission starts: the game pauses the clock and sets 21:00, which it holds"},
           {30000, "F1 released: accepted, held: a mission owns the clock"},
           {30000, "time.log: Time held for a mission with F1 at 30000"},
           {40000, "mission ends: its cleanup sets the game clock running"},
           {40000,
            "game clock paused again: the player's pause holds (the game had set the clock "
            "running)"},
           {50000, "death: the respawn sets the game clock running, waking in camp at 8:00"},
           {60000,
            "save loaded: the script is deleted where it waits; it starts again at 63.000 s"},
           {63000, "script starts again: settings loaded from defaults (no file)"},
           {70000, "pause menu open until 75.000 s: the script waits, keys still arrive"},
           {72000,
            "F1 released: dropped: released while the pause menu was open, too old when the script "
            "resumed"},
       }) {
    EXPECT_TRUE(HasEvent(*result, at, text)) << at << " " << text;
  }
  EXPECT_EQ(CountStartingWith(*result, "banner "), 2u) << "each run shows its banner";
  EXPECT_EQ(CountStartingWith(*result, "notice \"Not during a mission!\""), 1u);
}

// DayLength: the timeline tells each pace the plug-in set and the game's own
// (a camp), and the clock runs at the pace in effect: a game minute in 4 s
// of ours, in 4 s of the camp's, 2 s of the game's standard pace.
TEST_F(SimulateTool, TheDaysPaceIsToldAndTheClockRunsAtIt) {
  WriteFileBytes("day.ini", "DayLength=96\n");
  std::string error;
  const auto result = SimulateWithArgs(
      {"--ini", "day.ini", "--game", "camp@70s-130s,mission@150s-170s", "--for", "180s"}, error);
  ASSERT_TRUE(result) << error;
  for (const auto& [at, text] : std::vector<std::pair<std::uint64_t, std::string>>{
           {10000,
            "pace set for DayLength: 4000 ms per game minute, a day of 96 real minutes (the game's "
            "pace was 2000)"},
           {70000,
            "camp: the game runs the day at half speed (4000 ms per game minute, a day of 96 real "
            "minutes)"},
           {130000,
            "camp ends: the game sets its standard pace (2000 ms per game minute, a day of 48 real "
            "minutes)"},
           {130000,
            "pace set for DayLength: 4000 ms per game minute, a day of 96 real minutes (the game's "
            "pace was 2000)"},
           {170000,
            "pace set for DayLength: 4000 ms per game minute, a day of 96 real minutes (the game's "
            "pace was 2000)"},
       }) {
    EXPECT_TRUE(HasEvent(*result, at, text)) << at << " " << text;
  }
  EXPECT_EQ(CountStartingWith(*result, "pace set"), 3u) << "the mission's own pace is left alone";
  // The clock where the camp ends, sampled as its pace changes: 120 s at
  // 4000 ms per game minute, ours and then the camp's, from 12:00.
  const auto at = [&](std::uint64_t ms) {
    for (const ClockPoint& p : result->clock) {
      if (p.atMs == ms) return p.hour * 60 + p.minute;
    }
    return -1;
  };
  EXPECT_EQ(at(130000), 12 * 60 + 30);
}

// What the plug-in did, as its report and the game's records say, not as a
// guess from the settings of another moment: each case's lines, and the
// lines it must not show.
TEST_F(SimulateTool, TellsWhatThePluginDid) {
  WriteFileBytes("a.ini", "ReloadOnSave=1\n");
  WriteFileBytes("f5.ini", "ReloadOnSave=1\nCycleKey=F5\n");
  WriteFileBytes("b.ini", "Time1=1,0\nTime2=2,0\n");
  WriteFileBytes("pad.ini", "CycleButton=RB+Up\nPauseButton=RB+Down\n");
  WriteFileBytes("adm.ini", "ActDuringMissions=1\n");
  using Events = std::vector<std::pair<std::uint64_t, std::string>>;
  struct Case {
    const char* name;
    std::vector<std::string> args;
    Events shown;
    std::vector<std::string> notShown;  // no line starts with these
  };
  const Case cases[] = {
      {"a banner renamed by a reload",
       {"--ini", "a.ini", "--save", "10.5s=f5.ini", "--for", "8s"},
       {{10000, "banner \"Hourvane v1.3 loaded! F1: Cycle, F2: Pause\" on screen until 12.000 s"},
        {12016, "banner \"Hourvane v1.3 loaded! F5: Cycle, F2: Pause\" on screen until 14.992 s"}},
       {}},
      {"a key a reload makes the plug-in's in the frame it tests it",
       {"--ini", "a.ini", "--save", "10.5s=f5.ini", "--keys", "F5@12.01s", "--for", "8s"},
       {{12010, "F5 released: accepted, cycling on"}},
       {"F5 released: not one of"}},
      {"a larger combination held over a smaller one",
       {"--ini", "pad.ini", "--keys", "RB+Up+Down@20s", "--for", "15s"},
       {{20000, "RB+Up+Down pressed: accepted, cycling on"}},
       {"RB+Up+Down pressed: not one of"}},
      {"a load after a save reads what the file holds then",
       {"--ini", "a.ini", "--save", "12s=b.ini", "--game", "load@15s", "--for", "12s"},
       {{20000, "script starts again: settings loaded from b.ini"}},
       {}},
      {"a load during a glide: no sound, notice or log line of it, and the clock goes on from its "
       "last step",
       {"--keys", "F1@20s,F1@28s", "--game", "load@21s", "--for", "20s"},
       {{20000,
         "glide 12:05 -> 6:00, cut short at 20.900 s: a save is loaded, and the script is deleted "
         "mid-glide "
         "(no sound, notice or time.log line for it)"},
        {28000, "glide 10:06 -> 6:00, until 30.100 s (2.100 s)"}},
       {"time.log: Time cycle enabled at 6:00 with F1 at 22"}},
      {"the pause menu during a glide holds it there",
       {"--keys", "F1@20s", "--game", "menu@21s+3s", "--for", "20s"},
       {{21000, "pause menu open until 24.000 s: the script waits, keys still arrive"},
        {20000, "glide 12:05 -> 6:00, until 25.200 s (5.200 s)"}},
       {}},
      {"a key released the pass before the reload that makes it the plug-in's",
       {"--ini", "a.ini", "--save", "10.5s=f5.ini", "--keys", "F5@12s", "--for", "8s"},
       {{12000, "F5 released: accepted, cycling on"}},
       {"F5 released: not one of"}},
      {"a mission's hour set again during a glide, told when and as it was",
       {"--ini", "adm.ini", "--game", "mission@12s-13s", "--keys", "F1@12.5s", "--for", "6s"},
       {{12912, "the mission sets its hour again: 21:00 (it holds its time while it runs)"}},
       {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::string error;
    const auto result = SimulateWithArgs(k.args, error);
    ASSERT_TRUE(result) << error;
    for (const auto& [at, text] : k.shown)
      EXPECT_TRUE(HasEvent(*result, at, text)) << at << " " << text;
    for (const std::string& prefix : k.notShown)
      EXPECT_EQ(CountStartingWith(*result, prefix), 0u) << prefix;
  }
}

// The picture marks what the timeline tells beside the clock: the game's
// events as labelled spans or moments, the saves, the pad presses (green
// when they acted, red when not); a session without them draws as before.
TEST_F(SimulateTool, ThePictureMarksTheGamesEventsSavesAndPadPresses) {
  WriteFileBytes("m.ini", "CycleButton=RB+Up\nReloadOnSave=1\n");
  SimulateOptions options;
  ASSERT_FALSE(ParseSimulateArgs(
      {"--ini", "m.ini", "--keys", "RB+Up@40s,RB+Up@40.2s", "--save", "60s=m.ini", "--game",
       "mission@20s-35s,camp@70s-90s,death@95s,menu@110s+5s,load@120s+3s", "--for", "130s"},
      options));
  std::string error;
  const auto result = Simulate(options, error);
  ASSERT_TRUE(result) << error;
  const std::string svg = SimulateSvg(options, *result);
  for (const char* mark :
       {"data-kind=\"game\" data-label=\"mission\" data-from-ms=\"20000\" data-until-ms=\"35000\"",
        "data-kind=\"game\" data-label=\"camp\" data-from-ms=\"70000\" data-until-ms=\"90000\"",
        "data-kind=\"game\" data-label=\"death\" data-from-ms=\"95000\" data-until-ms=\"95000\"",
        "data-kind=\"game\" data-label=\"pause menu\" data-from-ms=\"110000\" "
        "data-until-ms=\"115000\"",
        "data-kind=\"game\" data-label=\"load\" data-from-ms=\"120000\" data-until-ms=\"123000\"",
        "data-kind=\"save\" data-label=\"save: m.ini\" data-from-ms=\"60004\"",
        "data-kind=\"pad\" data-label=\"RB+Up\" data-from-ms=\"40000\" "
        "data-until-ms=\"40000\"><line x1=\"272.3\" "
        "x2=\"272.3\" y1=\"400.0\" y2=\"426.0\" stroke=\"#16a34a\"",
        "data-kind=\"pad\" data-label=\"RB+Up\" data-from-ms=\"40200\" "
        "data-until-ms=\"40200\"><line x1=\"273.7\" "
        "x2=\"273.7\" y1=\"400.0\" y2=\"426.0\" stroke=\"#dc2626\""}) {
    EXPECT_NE(svg.find(mark), std::string::npos) << mark;
  }

  SimulateOptions plain;
  ASSERT_FALSE(ParseSimulateArgs({"--keys", "F1@20s", "--for", "30s"}, plain));
  const auto quiet = Simulate(plain, error);
  ASSERT_TRUE(quiet) << error;
  EXPECT_NE(svg.find("height=\"444\""), std::string::npos)
      << "the marks have a strip of their own below the plot";
  const std::string plainSvg = SimulateSvg(plain, *quiet);
  EXPECT_EQ(plainSvg.find("class=\"mark\""), std::string::npos);
  EXPECT_NE(plainSvg.find("height=\"400\""), std::string::npos);
}

TEST(SimulateArgs, BadArgumentsAreNamed) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
      {{"--keys", "F25@1s"}, "unknown key 'F25'"},
      {{"--keys", "RB+RB@1s"},
       "'RB+RB' is not a pad combination: 'RB' is named twice (3 buttons at most"},
      {{"--keys", "pad:Foo@1s"}, "'pad:Foo' is not a pad combination: 'Foo' is no pad button"},
      {{"--keys", "F1"}, "KEY@TIME"},
      {{"--keys", "F1@soon"}, "cannot read the time"},
      {{"--for", "-5s"}, "cannot read --for"},
      {{"--for", "0s"}, "--for takes a length"},
      {{"--frame", "0ms"}, "--frame takes"},
      {{"--clock", "25:00"}, "--clock takes a time of day"},
      {{"--keys", "F1@5s"}, "before the script starts"},
      {{"--ini"}, "--ini needs a value"},
      {{"--fast"}, "unknown argument '--fast'"},
      {{"--game", "mission@20s"}, "--game takes mission@FROM-TO"},
      {{"--game", "mission@30s-20s"}, "a mission ends after it starts"},
      {{"--game", "menu@30s"}, "--game takes"},
      {{"--game", "nap@30s"},
       "--game: 'nap' is not an event the game plays (the events: mission, camp, death, load, "
       "menu"},
      {{"--game", "Mission@12s-20s"}, "'Mission' is not an event the game plays"},
      {{"--game", "camp@20s"}, "--game takes"},
      {{"--game", "death@soon"}, "cannot read the time"},
      {{"--game", "load@5s"}, "before the script starts"},
      {{"--game", "mission@1min-2min,mission@90s-110s"},
       "--game events overlap: the mission at 90.000 s"},
      {{"--game", "load@1min+10s,menu@65s+2s"},
       "--game events overlap: the pause menu at 65.000 s"},
      // Lengths and times too long to read name the limit.
      {{"--for", "1e9h"}, "--for takes a length from 1 ms to 24 hours: '1e9h' is far longer"},
      {{"--for", "25h"}, "--for takes a length from 1 ms to 24 hours: 90000.000 s is too long"},
      {{"--for", "1e999s"}, "--for takes a length from 1 ms to 24 hours: '1e999s' is far longer"},
      {{"--for", "5x"},
       "cannot read --for '5x' (write it as 120s, 16ms or 2min: a length takes a unit, ms, s, min "
       "(or "
       "m) or h); --for takes a length from 1 ms to 24 hours"},
      {{"--frame", "1e20ms"},
       "--frame takes a frame length from 1 ms to 10 s: '1e20ms' is far longer"},
      {{"--start", "1e10s"},
       "--start is a tick, from 0 ms to 4294967.295 s: 10000000000.000 s is too late"},
      {{"--keys", "F1@1e300h"}, "the time of 'F1@1e300h' is past any session"},
      // One rule for every list: items are separated by commas.
      {{"--keys", "F1@20s,"},
       "--keys has an empty item (item 2 of 2): items are separated by commas, with no comma at "
       "either end or next to another: 'F1@20s,'"},
      {{"--keys", ",F1@20s"}, "--keys has an empty item (item 1 of 2)"},
      {{"--device", "keyboard@30s,,pad@40s"}, "--device has an empty item (item 2 of 3)"},
      {{"--game", "death@30s,"}, "--game has an empty item (item 2 of 2)"},
      {{"--save", ""}, "--save is empty: it takes one item or more"},
      {{"--save", "20s=a,b.ini"},
       "--save takes TIME=FILE items separated by commas, as in 20s=Other.ini,45s=Third.ini: "
       "'b.ini' (a file name cannot hold a comma: the comma after 'a' starts a new item; "
       "copy or rename the file)"},
  };
  for (const auto& [args, message] : cases) {
    SimulateOptions options;
    const auto error = ParseSimulateArgs(args, options);
    ASSERT_TRUE(error) << message;
    EXPECT_NE(error->find(message), std::string::npos) << *error;
  }
}

}  // namespace
