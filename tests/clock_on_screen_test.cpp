// The clock on screen: its settings and their clashes with the actions'
// keys, its text, when it is drawn (every frame while shown: beside the
// banner and notices, in missions, through glides), its key and
// combination, loads and reloads, and what it costs while hidden.
#include <algorithm>
#include <array>
#include <map>
#include <regex>

#include "controller/clock_display.h"
#include "controller_fixture.h"
#include "host/key_state.h"
#include "host/native_table.h"
#include "host/pad_controls.h"
#include "settings/button_names.h"
#include "settings/settings_loader.h"
#include "test_support.h"

using namespace hourvane;

namespace {

constexpr std::uint32_t kKeyF3 = 0x72;
constexpr std::uint32_t kKeyF5 = 0x74;

// ---- the settings ----

struct SettingsCase {
  const char* name;
  std::string file;
  bool show = false;
  std::uint32_t key = 0;
  const char* button = "";
  float x = 0.85f, y = 0.03f;
  bool twelveHour = false;
  std::uint32_t cycleKey = kKeyF1, pauseKey = kKeyF2;
  std::string log;  // ticks are 0
};
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class ClockSettings : public SimTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(ClockSettings, LinesGiveTheClockItsValues) {
  const SettingsCase& c = GetParam();
  Settings s;
  static_cast<void>(LoadSettingsFromBytes(c.file, s));
  EXPECT_EQ(s.showClock, c.show);
  EXPECT_EQ(s.clockKey.value, c.key);
  char button[kComboNameCapacity];
  FormatButtonCombo(s.clockButton, button);
  EXPECT_STREQ(button, c.button);
  EXPECT_EQ(s.clockX.value, c.x);
  EXPECT_EQ(s.clockY.value, c.y);
  EXPECT_EQ(s.clock12Hour, c.twelveHour);
  EXPECT_EQ(s.cycleKey.value, c.cycleKey);
  EXPECT_EQ(s.pauseKey.value, c.pauseKey);
  EXPECT_EQ(ReadFileBytes("time.log"), c.log);
}

const char kSkipped[] = "Invalid setting skipped: ";

INSTANTIATE_TEST_SUITE_P(
    Lines, ClockSettings,
    ::testing::Values(
        SettingsCase{"noLines", ""},
        SettingsCase{"everyOne",
                     "ShowClock=1\nClockKey=F3\nClockButton=rb+down\nClockX=0.1\nClockY=0.9\n"
                     "Clock12Hour=1\n",
                     true, kKeyF3, "RB+Down", 0.1f, 0.9f, true},
        SettingsCase{"anyNumberButZeroIsOn", "ShowClock=2\nClock12Hour=-1\nShowClock=0.5\n", false,
                     0, "", 0.85f, 0.03f, true},
        SettingsCase{"notANumber", "ShowClock=yes\nClockX=abc\nClock12Hour=pm\n", false, 0, "",
                     0.85f, 0.03f, false, kKeyF1, kKeyF2,
                     std::string(kSkipped) + "ShowClock=yes at 0\r\n" + kSkipped +
                         "ClockX=abc at 0\r\n" + kSkipped + "Clock12Hour=pm at 0\r\n"},
        SettingsCase{"aPositionTakenAsWritten", "ClockX=2\nClockY=-0.5\n", false, 0, "", 2.0f,
                     -0.5f},
        SettingsCase{
            "anEmptyKeyIsNoKey", "ClockKey=\nClockKey=F99\n", false, 0, "", 0.85f, 0.03f, false,
            kKeyF1, kKeyF2,
            std::string(kSkipped) + "ClockKey= at 0\r\n" + kSkipped + "ClockKey=F99 at 0\r\n"},
        // The key of an action when the line is read: skipped, logged as
        // read; the clock keeps what it had.
        SettingsCase{"theCycleKey", "ClockKey=F3\nClockKey=F1\n", false, kKeyF3, "", 0.85f, 0.03f,
                     false, kKeyF1, kKeyF2, std::string(kSkipped) + "ClockKey=F1 at 0\r\n"},
        SettingsCase{"thePauseKey", "ClockKey=F2\n", false, 0, "", 0.85f, 0.03f, false, kKeyF1,
                     kKeyF2, std::string(kSkipped) + "ClockKey=F2 at 0\r\n"},
        SettingsCase{"F1OnceCyclingHasAnother", "CycleKey=F5\nClockKey=F1\n", false, kKeyF1, "",
                     0.85f, 0.03f, false, kKeyF5},
        // A later line gives an action the clock's key: the clock has none,
        // and its line is logged after the file.
        SettingsCase{"givenToCyclingLater", "ClockKey=F5\nTime1=6,0\nTime1=25,0\nCycleKey=F5\n",
                     false, 0, "", 0.85f, 0.03f, false, kKeyF5, kKeyF2,
                     "Invalid time skipped: Time1=25,0 (Hour: 25, Minute: 0) at 0\r\n" +
                         std::string(kSkipped) + "ClockKey=F5 at 0\r\n"},
        // Both actions on one key go back to F1 and F2; then F1 is the
        // cycle's again, and the clock's F1 is taken: two lines after the file.
        SettingsCase{
            "afterTheActionsOwnClash", "CycleKey=F5\nClockKey=F1\nPauseKey=F5\n", false, 0, "",
            0.85f, 0.03f, false, kKeyF1, kKeyF2,
            std::string(kSkipped) + "PauseKey=F5 at 0\r\n" + kSkipped + "ClockKey=F1 at 0\r\n"},
        // Combinations clash only as the same set of buttons.
        SettingsCase{"theCycleCombination", "CycleButton=RB+Up\nClockButton=up+rb\n", false, 0, "",
                     0.85f, 0.03f, false, kKeyF1, kKeyF2,
                     std::string(kSkipped) + "ClockButton=up+rb at 0\r\n"},
        SettingsCase{"aLargerCombination", "CycleButton=RB+Up\nClockButton=RB+Up+Down\n", false, 0,
                     "RB+Up+Down"},
        SettingsCase{"combinationGivenToPausingLater", "ClockButton=LB+RB\nPauseButton=RB+LB\n",
                     false, 0, "", 0.85f, 0.03f, false, kKeyF1, kKeyF2,
                     std::string(kSkipped) + "ClockButton=LB+RB at 0\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A reload keeps a clock key whose every line is skipped; when the new file
// gives an action that key, the clock has none, and nothing more is logged
// (its line was logged as it was read).
TEST_F(ClockSettings, AKeptKeyAnActionTakesIsDroppedQuietly) {
  Settings inEffect;
  static_cast<void>(LoadSettingsFromBytes("ClockKey=F5\n", inEffect));
  ASSERT_EQ(inEffect.clockKey.value, kKeyF5);
  Settings s;
  static_cast<void>(LoadSettingsFromBytes("ClockKey=F99\nPauseKey=F5\n", s, &inEffect));
  EXPECT_EQ(s.clockKey.value, 0u);
  EXPECT_EQ(s.pauseKey.value, kKeyF5);
  EXPECT_EQ(ReadFileBytes("time.log"), std::string(kSkipped) + "ClockKey=F99 at 0\r\n");
}

// ---- the text ----

// The clock as the simulated game shows it, standing at each time, in
// both forms, running and held by the player's pause.
TEST(ClockText, HourMinuteAndPause) {
  struct Case {
    std::int32_t hour, minute;
    bool paused;
    const char* plain;
    const char* twelveHour;
  };
  for (const Case& c :
       {Case{0, 0, false, "0:00", "12:00 AM"}, Case{0, 30, false, "0:30", "12:30 AM"},
        Case{6, 5, false, "6:05", "6:05 AM"}, Case{12, 0, false, "12:00", "12:00 PM"},
        Case{12, 5, false, "12:05", "12:05 PM"}, Case{13, 0, false, "13:00", "1:00 PM"},
        Case{14, 5, false, "14:05", "2:05 PM"}, Case{23, 59, false, "23:59", "11:59 PM"},
        Case{0, 0, true, "0:00 (paused)", "12:00 AM (paused)"},
        Case{12, 59, true, "12:59 (paused)", "12:59 PM (paused)"}}) {
    char text[kClockTextCapacity];
    FormatClockText(text, c.hour, c.minute, c.paused, false);
    EXPECT_STREQ(text, c.plain);
    FormatClockText(text, c.hour, c.minute, c.paused, true);
    EXPECT_STREQ(text, c.twelveHour);
  }
}

// ---- on the simulated game ----

bool IsClockText(const std::string& text) {
  static const std::regex clock(R"(^\d{1,2}:\d\d( [AP]M)?( \(paused\))?$)");
  return std::regex_match(text, clock);
}

std::vector<TextDrawn> ClockDraws() {
  std::vector<TextDrawn> out;
  for (const TextDrawn& t : SimGame().texts) {
    if (IsClockText(t.text)) out.push_back(t);
  }
  return out;
}

// The runs of frames on which the clock was drawn, as the ticks of their
// first and last frames: a run goes on while each frame of `frameMs` has
// one draw.
using Runs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
Runs ShownRuns(std::uint32_t frameMs = 16) {
  Runs runs;
  for (const TextDrawn& t : ClockDraws()) {
    if (!runs.empty() && t.tick == runs.back().second) {
      ADD_FAILURE() << "the clock drawn twice in the frame at " << t.tick;
    } else if (!runs.empty() && t.tick == runs.back().second + frameMs) {
      runs.back().second = t.tick;
    } else {
      runs.emplace_back(t.tick, t.tick);
    }
  }
  return runs;
}

class ClockOnScreen : public ControllerTest {
 protected:
  // RB+Down pressed at `atMs` for 100 ms.
  static void PressRbDown(std::uint64_t atMs) {
    for (const PadButton button : {PadButton::RB, PadButton::Down}) {
      const std::uint32_t control = PadButtonOf(button).control;
      SimSchedulePad({atMs, SimPadEvent::Kind::Control, control, true});
      SimSchedulePad({atMs + 100, SimPadEvent::Kind::Control, control, false});
    }
  }
};

struct ClockCase {
  const char* name;
  const char* ini;
  std::vector<std::pair<std::uint64_t, std::uint32_t>> releases;  // key releases at elapsed ms
  std::vector<std::uint64_t> rbDown;                              // RB+Down presses
  std::vector<SimGameEvent> game;
  std::uint64_t runMs;
  Runs shown;
  const char* log;
};
void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

class ClockCases : public ClockOnScreen, public ::testing::WithParamInterface<ClockCase> {};

// From tick 0 at 16 ms frames: passes at 0, 16, 32, ..., up to the run's
// end; a glide from the pass at 1008 sets its steps at 1008 + 112 k and
// lands at 3360. A toggle
// plays no sound and shows no notice; what the log holds is the actions'.
TEST_P(ClockCases, ShownAndHiddenFrameByFrame) {
  const ClockCase& c = GetParam();
  Load(c.ini, {.frameMs = 16});
  for (const auto& [at, key] : c.releases) SimScheduleRelease(at, key);
  for (const std::uint64_t at : c.rbDown) PressRbDown(at);
  for (const SimGameEvent& event : c.game) SimScheduleGame(event);
  ASSERT_TRUE(SimRunScript(c.runMs));
  EXPECT_EQ(ShownRuns(), c.shown);
  EXPECT_EQ(ReadFileBytes("time.log"), c.log);
  const bool anAction = std::string_view(c.log).find("Time ") != std::string_view::npos;
  EXPECT_EQ(SimGame().sounds.empty(), !anAction) << "a toggle makes no sound";
  for (const TextDrawn& t : SimGame().texts) {
    EXPECT_TRUE(IsClockText(t.text) || t.text.starts_with("Hourvane v") ||
                (anAction && t.text.starts_with("Time ")))
        << "a toggle shows no notice: " << t.text;
  }
}

SimGameEvent MissionAt(std::uint64_t at) { return {.atMs = at, .what = Happening::MissionStarts}; }
SimGameEvent MissionEndAt(std::uint64_t at) { return {.atMs = at, .what = Happening::MissionEnds}; }

INSTANTIATE_TEST_SUITE_P(
    Cases, ClockCases,
    ::testing::Values(
        ClockCase{"hiddenByDefault", "", {{1000, kKeyF3}}, {}, {}, 3000, {}, ""},
        ClockCase{"shownFromTheStart", "ShowClock=1\n", {}, {}, {}, 3000, {{0, 2992}}, ""},
        ClockCase{"toggledByItsKey",
                  "ClockKey=F3\n",
                  {{1000, kKeyF3}, {2000, kKeyF3}},
                  {},
                  {},
                  3000,
                  {{1008, 1984}},
                  ""},
        ClockCase{"toggledByItsCombination",
                  "ClockButton=RB+Down\n",
                  {},
                  {1000, 2000},
                  {},
                  3000,
                  {{1008, 1984}},
                  ""},
        ClockCase{"hiddenByItsKey",
                  "ShowClock=1\nClockKey=F3\n",
                  {{1000, kKeyF3}},
                  {},
                  {},
                  3000,
                  {{0, 992}},
                  ""},
        // F2 pauses at 1008; F3 toggles at 1200, inside the half second,
        // and starts none of its own: F2 at 1600 acts.
        ClockCase{"insideTheHalfSecondAfterAnAction",
                  "ClockKey=F3\n",
                  {{1000, kKeyF2}, {1200, kKeyF3}, {1600, kKeyF2}},
                  {},
                  {},
                  3000,
                  {{1200, 2992}},
                  "Time paused with F2 at 1008\r\nTime unpaused with F2 at 1600\r\n"},
        // The clock is the player's: a mission holds no toggle.
        ClockCase{"insideAMission",
                  "ClockKey=F3\n",
                  {{1000, kKeyF3}},
                  {},
                  {MissionAt(500), MissionEndAt(2500)},
                  3000,
                  {{1008, 2992}},
                  ""},
        // Released at 1500 in the wait after the step at 1456: tested at
        // the step at 1568, and drawn on every frame from there.
        ClockCase{"shownDuringAGlide",
                  "ClockKey=F3\n",
                  {{1000, kKeyF1}, {1500, kKeyF3}},
                  {},
                  {},
                  4000,
                  {{1568, 4000}},
                  "Time cycle enabled at 6:00 with F1 at 3360\r\n"},
        // Released 108 ms before that step's test: every release since the
        // last test counts.
        ClockCase{"releasedEarlyInAStep",
                  "ClockKey=F3\n",
                  {{1000, kKeyF1}, {1460, kKeyF3}},
                  {},
                  {},
                  4000,
                  {{1568, 4000}},
                  "Time cycle enabled at 6:00 with F1 at 3360\r\n"},
        ClockCase{"shownDuringAGlideByItsCombination",
                  "ClockButton=RB+Down\n",
                  {{1000, kKeyF1}},
                  {1500},
                  {},
                  4000,
                  {{1568, 4000}},
                  "Time cycle enabled at 6:00 with F1 at 3360\r\n"},
        // Hidden at the frame at 1504, in the middle of a step's wait.
        ClockCase{"hiddenDuringAGlide",
                  "ShowClock=1\nClockKey=F3\n",
                  {{1000, kKeyF1}, {1500, kKeyF3}},
                  {},
                  {},
                  4000,
                  {{0, 1488}},
                  "Time cycle enabled at 6:00 with F1 at 3360\r\n"},
        ClockCase{"showClockNotANumber",
                  "ShowClock=yes\n",
                  {},
                  {},
                  {},
                  1000,
                  {},
                  "Invalid setting skipped: ShowClock=yes at 0\r\n"},
        // The cycle's key is not the clock's: F1 cycles, and shows nothing.
        ClockCase{"theCycleKeyStaysTheCycles",
                  "ClockKey=F1\n",
                  {{1000, kKeyF1}},
                  {},
                  {},
                  4000,
                  {},
                  "Invalid setting skipped: ClockKey=F1 at 0\r\nTime cycle enabled at 6:00 with "
                  "F1 at 3360\r\n"},
        ClockCase{"givenToCyclingLater",
                  "ClockKey=F5\nCycleKey=F5\n",
                  {{1000, kKeyF5}},
                  {},
                  {},
                  4000,
                  {},
                  "Invalid setting skipped: ClockKey=F5 at 0\r\nTime cycle enabled at 6:00 with "
                  "F5 at 3360\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// All of RB, Down and Up held at once, one combination inside the other:
// the player pressed the larger, the clock's or the cycle's.
TEST_F(ClockOnScreen, OfTwoCombinationsHeldAtOnceTheLargerActs) {
  for (const bool clockLarger : {false, true}) {
    SCOPED_TRACE(clockLarger ? "the clock's the larger" : "the cycle's the larger");
    std::filesystem::remove("time.log");
    Load(clockLarger ? "CycleButton=RB+Down\nClockButton=RB+Down+Up\n"
                     : "CycleButton=RB+Down+Up\nClockButton=RB+Down\n",
         {.frameMs = 16});
    for (const PadButton button : {PadButton::RB, PadButton::Down, PadButton::Up}) {
      const std::uint32_t control = PadButtonOf(button).control;
      SimSchedulePad({1000, SimPadEvent::Kind::Control, control, true});
      SimSchedulePad({1100, SimPadEvent::Kind::Control, control, false});
    }
    ASSERT_TRUE(SimRunScript(4000));
    const Runs shown = clockLarger ? Runs{{1008, 4000}} : Runs{};
    EXPECT_EQ(ShownRuns(), shown);
    EXPECT_EQ(ReadFileBytes("time.log"),
              clockLarger ? "" : "Time cycle enabled at 6:00 with RB+Down+Up at 3360\r\n");
  }
}

// The clock while shown, read from the game on every frame, drawn where its
// settings say in our own style (another mod sets its own each frame).
TEST_F(ClockOnScreen, DrawnWhereItsSettingsSayInOurStyle) {
  struct Case {
    const char* ini;
    float x, y;
    TextStyle style;
    const char* log;
  };
  const TextStyle ours{0.5f, 0.5f, 255, 255, 255, 255};
  for (const Case& c : {Case{"ShowClock=1\n", 0.85f, 0.03f, ours, ""},
                        Case{"ShowClock=1\nClockX=abc\n", 0.85f, 0.03f, ours,
                             "Invalid setting skipped: ClockX=abc at 0\r\n"},
                        Case{"ShowClock=1\nClockX=2\nClockY=0.5\n", 2.0f, 0.5f, ours, ""},
                        Case{"ShowClock=1\nTextScale=0.7\nTextColor=255,200,0\nTextX=0.1\n", 0.85f,
                             0.03f, TextStyle{0.7f, 0.7f, 255, 200, 0, 255}, ""}}) {
    SCOPED_TRACE(c.ini);
    std::filesystem::remove("time.log");
    Load(c.ini, {.frameMs = 16, .clockHour = 6, .clockMinute = 59, .foreignScript = true});
    ASSERT_TRUE(SimRunScript(2500));
    const std::vector<TextDrawn> draws = ClockDraws();
    ASSERT_EQ(draws.size(), 157u) << "every pass from 0 to 2496";
    for (const TextDrawn& t : draws) {
      EXPECT_EQ(t.x, c.x);
      EXPECT_EQ(t.y, c.y);
      EXPECT_EQ(t.style, c.style);
    }
    // The game's clock runs a minute in 2000 ms: 6:59, then 7:00.
    EXPECT_EQ(draws.front().text, "6:59");
    EXPECT_EQ(draws.back().text, "7:00");
    EXPECT_EQ(ReadFileBytes("time.log"), c.log);
  }
}

// The text of each time, as the game's clock stands there (run by hand, the
// clock still), in both forms; with the player's pause held " (paused)".
TEST_F(ClockOnScreen, TextOfTheGamesClock) {
  struct Case {
    std::int32_t hour, minute;
    const char* plain;
    const char* twelveHour;
  };
  for (const Case& k : {Case{0, 0, "0:00", "12:00 AM"}, Case{0, 30, "0:30", "12:30 AM"},
                        Case{12, 0, "12:00", "12:00 PM"}, Case{12, 5, "12:05", "12:05 PM"},
                        Case{13, 0, "13:00", "1:00 PM"}, Case{23, 59, "23:59", "11:59 PM"}}) {
    for (const bool twelve : {false, true}) {
      SCOPED_TRACE(std::string(k.plain) + (twelve ? " 12-hour" : ""));
      Start(twelve ? "ShowClock=1\nClock12Hour=1\n" : "ShowClock=1\n",
            {.frameMs = 16, .clockHour = k.hour, .clockMinute = k.minute, .msPerGameMinute = 0});
      const std::string text = twelve ? k.twelveHour : k.plain;
      RunUntil(100);
      EXPECT_EQ(SimGame().texts.back().text, text);
      SimScheduleRelease(200, kKeyF2);
      RunUntil(300);
      EXPECT_TRUE(c.clockPaused);
      EXPECT_EQ(SimGame().texts.back().text, text + " (paused)");
      EXPECT_EQ(last.clock.drawn.text, c.clock.text);
    }
  }
}

// Banner, notice and clock in one pass, in that order.
TEST_F(ClockOnScreen, BannerNoticeAndClockInOnePass) {
  Load("ShowClock=1\n", {.frameMs = 16, .msPerGameMinute = 0});
  SimScheduleRelease(1000, kKeyF2);
  ASSERT_TRUE(SimRunScript(1100));
  std::vector<std::string> frame;
  for (const TextDrawn& t : SimGame().texts) {
    if (t.tick == 1008) frame.push_back(t.text);
  }
  EXPECT_EQ(frame, (std::vector<std::string>{kDefaultBanner, "Time paused!", "12:00 (paused)"}));
}

// A glide with the clock shown waits frame by frame and draws the clock on
// every frame, the game's clock as it stands there; its steps fall on the
// frames they fall on without the clock, and so does every later pass.
TEST_F(ClockOnScreen, GlideStepsStayWhereTheyWereAndEveryFrameIsDrawn) {
  const auto session = [&](const char* ini, const std::vector<std::uint64_t>& f3) {
    Load(ini, {.frameMs = 16, .msPerGameMinute = 0});
    SimScheduleRelease(1000, kKeyF1);
    for (const std::uint64_t at : f3) SimScheduleRelease(at, kKeyF3);
    EXPECT_TRUE(SimRunScript(4000));
    std::vector<std::array<std::int64_t, 3>> sets;
    for (const ClockSetting& s : SimGame().clockSettings)
      sets.push_back({s.tick, s.hour, s.minute});
    return sets;
  };
  const auto plain = session("", {});
  ASSERT_EQ(plain.size(), 22u);
  EXPECT_EQ(plain.front()[0], 1008);
  EXPECT_EQ(plain.back()[0], 3360);
  for (const auto& [ini, f3] :
       {std::pair<const char*, std::vector<std::uint64_t>>{"ShowClock=1\n", {}},
        {"ClockKey=F3\n", {1500}},
        {"ShowClock=1\nClockKey=F3\n", {1500}},
        {"ShowClock=1\nClockKey=F3\n", {1200, 1300, 1800, 2600}}}) {
    SCOPED_TRACE(std::string(ini) + " " + std::to_string(f3.size()) + " toggles");
    EXPECT_EQ(session(ini, f3), plain);
  }

  // Shown from the start: every frame drawn, each with the clock as the
  // glide's last setting left it; the waits are all for the next frame.
  session("ShowClock=1\n", {});
  EXPECT_EQ(ShownRuns(), (Runs{{0, 4000}}));
  for (const TextDrawn& t : ClockDraws()) {
    std::int32_t hour = 12, minute = 0;
    for (const auto& [tick, h, m] : plain) {
      if (tick > t.tick) break;
      hour = static_cast<std::int32_t>(h);
      minute = static_cast<std::int32_t>(m);
    }
    char expected[kClockTextCapacity];
    FormatClockText(expected, hour, minute, false, false);
    EXPECT_EQ(t.text, expected) << t.tick;
  }
  for (const HostCall& call : SimHostCalls()) {
    if (call.kind == HostCallKind::ScriptWait) {
      EXPECT_EQ(call.value, 0u) << call.tick;
    }
  }
}

// The native calls of a session, without those that `leaveOut` says.
std::vector<std::vector<std::uint64_t>> Natives(bool (*leaveOut)(std::uint64_t) = nullptr) {
  std::vector<std::vector<std::uint64_t>> out;
  for (const RecordedNative& n : RecordedNatives()) {
    if (leaveOut != nullptr && leaveOut(n.hash)) continue;
    std::vector<std::uint64_t> call{n.tick, n.hash};
    call.insert(call.end(), n.pushed.begin(), n.pushed.end());
    out.push_back(call);
  }
  return out;
}
std::vector<std::pair<std::uint32_t, std::uint64_t>> Waits() {
  std::vector<std::pair<std::uint32_t, std::uint64_t>> out;
  for (const HostCall& call : SimHostCalls()) {
    if (call.kind == HostCallKind::ScriptWait) out.emplace_back(call.tick, call.value);
  }
  return out;
}

// Hidden, the clock costs no call: a session with its settings but not
// ShowClock makes today's waits and native calls, call for call, through
// the banner, notices, glides and the pause; a combination adds only the
// pad reads any combination makes.
TEST_F(ClockOnScreen, HiddenItMakesTodaysCallsAndWaits) {
  const auto session = [&](const std::string& ini) {
    Load(ini, {.frameMs = 16});
    for (const std::uint64_t at : {1000u, 6000u}) SimScheduleRelease(at, kKeyF1);
    for (const std::uint64_t at : {8000u, 9000u}) SimScheduleRelease(at, kKeyF2);
    EXPECT_TRUE(SimRunScript(10000));
    return std::pair{Natives(), Waits()};
  };
  const auto today = session("CycleInterval=3\n");
  EXPECT_EQ(session("CycleInterval=3\nShowClock=0\nClockKey=F3\nClockX=0.1\nClockY=0.9\n"
                    "Clock12Hour=1\n"),
            today);
  Load("CycleInterval=3\nClockButton=RB+Down\n", {.frameMs = 16});
  for (const std::uint64_t at : {1000u, 6000u}) SimScheduleRelease(at, kKeyF1);
  for (const std::uint64_t at : {8000u, 9000u}) SimScheduleRelease(at, kKeyF2);
  ASSERT_TRUE(SimRunScript(10000));
  const auto pad = [](std::uint64_t hash) {
    return hash == NativeHash(NativeId::IsUsingKeyboardAndMouse) ||
           hash == NativeHash(NativeId::IsDisabledControlPressed);
  };
  EXPECT_EQ(Natives(pad), today.first);
  EXPECT_EQ(Waits(), today.second);
}

// Shown, a frame reads the hour at most once, and the minute: a pass shares
// the hour the night's pace read; a glide's step shows the time it set.
TEST_F(ClockOnScreen, ShownAFrameReadsTheHourAndTheMinuteAtMostOnce) {
  Load("ShowClock=1\nDayLength=96\nNightLength=24\nCycleInterval=3\n",
       {.frameMs = 16, .clockHour = 19, .clockMinute = 58});
  SimScheduleRelease(1000, kKeyF1);
  std::size_t passes = 0, shared = 0;
  SimSetWaitObserver([&](std::uint32_t) {
    if (!PassOfScript().over) return;
    ++passes;
    shared += PassOfScript().clock.hourShared ? 1u : 0u;
  });
  ASSERT_TRUE(SimRunScript(12000));
  SimSetWaitObserver({});
  EXPECT_EQ(SimGame().clockSettings.size(), 3u * 22u) << "three glides";
  EXPECT_EQ(ShownRuns(), (Runs{{0, 12000}}));
  std::map<std::uint32_t, std::pair<int, int>> reads;  // by frame's tick: hours, minutes
  for (const RecordedNative& n : RecordedNatives()) {
    if (n.hash == NativeHash(NativeId::GetClockHours)) ++reads[n.tick].first;
    if (n.hash == NativeHash(NativeId::GetClockMinutes)) ++reads[n.tick].second;
  }
  for (const auto& [tick, count] : reads) {
    EXPECT_LE(count.first, 1) << tick;
    EXPECT_LE(count.second, 1) << tick;
  }
  EXPECT_GT(passes, 100u);
  EXPECT_EQ(shared, passes) << "every pass shares the pace step's hour";
}

// The player's choice holds across a load (the pause does not); a reload of
// scripts starts again from ShowClock.
TEST_F(ClockOnScreen, TheChoiceHoldsAcrossALoadNotAReloadOfScripts) {
  for (const char* ini : {"ClockKey=F3\n", "ShowClock=1\nClockKey=F3\n"}) {
    SCOPED_TRACE(ini);
    const bool fromTheStart = std::string_view(ini).starts_with("ShowClock");
    Load(ini, {.frameMs = 16});
    SimScheduleRelease(1000, kKeyF3);
    SimScheduleRelease(1500, kKeyF2);
    SimScheduleGame({.atMs = 2000, .what = Happening::SaveLoaded, .lengthMs = 1000});
    ASSERT_TRUE(SimRunScript(4000));
    ASSERT_EQ(SimScriptRestarts(), 1u);
    // The load deletes the script at 2000; the new run starts at 3008.
    const Runs expected = fromTheStart ? Runs{{0, 992}} : Runs{{1008, 1984}, {3008, 4000}};
    EXPECT_EQ(ShownRuns(), expected);
    EXPECT_EQ(SimGame().pauseSettings.back().flag, 0) << "a load lifts the pause";
    SimClearRecords();
    ReloadScripts();
    ASSERT_TRUE(SimRunScript(5000));
    EXPECT_EQ(ClockDraws().empty(), !fromTheStart) << "a reload of scripts starts from ShowClock";
  }
}

// A reload that changes ShowClock applies it; one that leaves it as it was
// leaves the player's choice.
TEST_F(ClockOnScreen, AReloadThatChangesShowClockAppliesIt) {
  Start("ReloadOnSave=1\nClockKey=F3\n", {.frameMs = 16});
  const auto shownAfter = [&](const std::string& saved, std::uint64_t untilMs) {
    if (!saved.empty()) Save(saved);
    RunUntil(untilMs);
    return c.clock.shown;
  };
  EXPECT_FALSE(shownAfter("", 1000));
  EXPECT_TRUE(shownAfter("ReloadOnSave=1\nClockKey=F3\nShowClock=1\n", 4000)) << "turned on";
  SimScheduleRelease(4500, kKeyF3);
  EXPECT_FALSE(shownAfter("", 5000)) << "hidden by its key";
  EXPECT_FALSE(shownAfter("ReloadOnSave=1\nClockKey=F3\nShowClock=1\nTextX=0.2\n", 8000))
      << "ShowClock unchanged: the choice holds";
  EXPECT_FALSE(shownAfter("ReloadOnSave=1\nClockKey=F3\nShowClock=yes\n", 11000))
      << "a skipped line keeps the value: no change";
  EXPECT_FALSE(shownAfter("ReloadOnSave=1\nClockKey=F3\nShowClock=0\n", 14000)) << "turned off";
  EXPECT_TRUE(shownAfter("ReloadOnSave=1\nShowClock=1\n", 17000)) << "turned on again";
  EXPECT_EQ(c.settings.clockKey.value, 0u);
}

}  // namespace
