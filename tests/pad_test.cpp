// Pad combinations: the settings' values, and the plug-in on the simulated
// game with a pad whose buttons go down and up at given times.
#include <algorithm>

#include "controller_fixture.h"
#include "host/key_state.h"
#include "host/pad_controls.h"
#include "plugin/module_entry.h"
#include "settings/settings_line.h"
#include "test_support.h"

using namespace hourvane;

namespace {

// CycleButton and PauseButton values: names in any case and any order, white
// space around each; "" is a valid value that turns the combination off.
TEST(PadSettings, ButtonValues) {
  struct Case {
    const char* line;
    bool valid;
    const char* written;  // as the plug-in writes it back
  };
  for (const Case& c : {Case{"CycleButton=RB+Left", true, "RB+Left"},
                        Case{"CycleButton = rb + left ", true, "RB+Left"},
                        Case{"PauseButton=Left+RB", true, "Left+RB"},
                        Case{"PauseButton=LB+RB+X", true, "LB+RB+X"},
                        Case{"CycleButton=a", true, "A"},
                        Case{"CycleButton=up\t+\tDOWN", true, "Up+Down"},
                        Case{"CycleButton=LT+RT+Y", true, "LT+RT+Y"},
                        Case{"CycleButton=", true, ""},
                        Case{"CycleButton=  ", true, ""},
                        Case{"CycleButton=RB+RB", false, ""},
                        Case{"CycleButton=rb+RB", false, ""},
                        Case{"CycleButton=LB+RB+X+Y", false, ""},
                        Case{"CycleButton=RB+", false, ""},
                        Case{"CycleButton=+RB", false, ""},
                        Case{"CycleButton=RB++Left", false, ""},
                        Case{"CycleButton=Start", false, ""},
                        Case{"CycleButton=RB Left", false, ""},
                        Case{"CycleButton", false, ""},
                        Case{"PauseButton=RB+Left ; menus", false, ""},
                        Case{"CycleButton=DPadLeft", false, ""}}) {
    const SettingsLine effect = ReadSettingsLine(c.line);
    EXPECT_TRUE(effect.setting == SettingName::CycleButton ||
                effect.setting == SettingName::PauseButton)
        << c.line;
    ASSERT_EQ(effect.outcome, c.valid ? LineOutcome::OptionSet : LineOutcome::InvalidSetting)
        << c.line;
    char written[kComboNameCapacity];
    FormatButtonCombo(effect.combo, written);
    if (c.valid) {
      EXPECT_STREQ(written, c.written) << c.line;
    }
  }
  EXPECT_TRUE(SameButtons(*ParseButtonCombo("RB+Left"), *ParseButtonCombo("left+rb")));
  EXPECT_FALSE(SameButtons(*ParseButtonCombo("RB+Left"), *ParseButtonCombo("RB+Left+X")));
}

// A change of the pad at elapsed ms: buttons by name ("KBM": keyboard and
// mouse taken up or put down).
struct PadChange {
  std::uint64_t atMs;
  const char* buttons;  // "RB+Left"
  bool on;
};

struct PadCase {
  const char* name;
  const char* ini;
  std::vector<PadChange> pad;
  std::vector<std::pair<std::uint64_t, std::uint32_t>> releases;  // key releases at elapsed ms
  const char* log;
  const char* banner;  // what the banner names after "loaded! "
  bool padCalled;
};
void PrintTo(const PadCase& c, std::ostream* os) { *os << c.name; }

void SchedulePad(const PadChange& change) {
  if (std::string_view(change.buttons) == "KBM") {
    SimSchedulePad({change.atMs, SimPadEvent::Kind::KeyboardAndMouse, 0, change.on});
    return;
  }
  const auto combo = ParseButtonCombo(change.buttons);
  ASSERT_TRUE(combo);
  for (std::size_t i = 0; i < combo->count; ++i) {
    SimSchedulePad({change.atMs, SimPadEvent::Kind::Control, PadButtonOf(combo->buttons[i]).control,
                    change.on});
  }
}

class PadCombinations : public ControllerTest, public ::testing::WithParamInterface<PadCase> {};

// The script from tick 10000, 16 ms frames: passes at 10000, 10016, ...;
// a glide lasts 2352 ms (21 steps of 112 ms: each wait of 100 ms resumes
// at the game's first frame after it) and keeps them on that grid.
TEST_P(PadCombinations, ActLikeTheKeysTheyStandFor) {
  const PadCase& c = GetParam();
  Load(c.ini, {.startTick = 10000, .frameMs = 16});
  for (const PadChange& change : c.pad) SchedulePad(change);
  for (const auto& [at, key] : c.releases) SimScheduleRelease(at, key);
  ASSERT_TRUE(SimRunScript(14000));
  EXPECT_EQ(ReadFileBytes("time.log"), c.log);
  ASSERT_FALSE(SimGame().texts.empty());
  EXPECT_EQ(SimGame().texts.front().text, BannerNaming(c.banner));
  EXPECT_EQ(SimGame().padCalls > 0, c.padCalled);
}

const char kBothSet[] = "CycleButton=RB+Left\nPauseButton = rb + right\n";
const char kBothBanner[] = "F1 or RB+Left: Cycle, F2 or RB+Right: Pause";
const char kPlainBanner[] = "F1: Cycle, F2: Pause";

INSTANTIATE_TEST_SUITE_P(
    Pad, PadCombinations,
    ::testing::Values(
        // RB+Left at 3000: the pass at 3008 acts; its glide ends at 5360.
        // RB+Right at 8000: the pass at 8000 pauses.
        PadCase{"rbLeftCyclesRbRightPauses",
                kBothSet,
                {{3000, "RB+Left", true},
                 {3200, "RB+Left", false},
                 {8000, "RB+Right", true},
                 {8150, "RB+Right", false}},
                {},
                "Time cycle enabled at 6:00 with RB+Left at 15360\r\nTime paused with RB+Right at "
                "18000\r\n",
                kBothBanner,
                true},
        // Keyboard and mouse in use: the combination does nothing, F1 works.
        PadCase{"keyboardInUse",
                kBothSet,
                {{0, "KBM", true}, {3000, "RB+Left", true}, {3200, "RB+Left", false}},
                {{6000, kKeyF1}},
                "Time cycle enabled at 6:00 with F1 at 18352\r\n",
                kBothBanner,
                true},
        // Held for nine seconds, across its own glide: it acts once.
        PadCase{"heldAcrossAGlideActsOnce",
                kBothSet,
                {{3000, "RB+Left", true}, {12000, "RB+Left", false}},
                {},
                "Time cycle enabled at 6:00 with RB+Left at 15360\r\n",
                kBothBanner,
                true},
        // Left first, then RB: acts when the second goes down (pass 3312);
        // then RB first, then Left: cycling off at the pass at 9408.
        PadCase{"eitherOrder",
                kBothSet,
                {{3000, "Left", true},
                 {3300, "RB", true},
                 {3500, "RB+Left", false},
                 {9000, "RB", true},
                 {9400, "Left", true},
                 {9600, "RB+Left", false}},
                {},
                "Time cycle enabled at 6:00 with RB+Left at 15664\r\nTime cycle disabled at 6:00 "
                "with RB+Left at 19408\r\n",
                kBothBanner,
                true},
        PadCase{"oneButtonAlone",
                "CycleButton=A\n",
                {{3000, "A", true}, {3100, "A", false}},
                {},
                "Time cycle enabled at 6:00 with A at 15360\r\n",
                "F1 or A: Cycle, F2: Pause",
                true},
        // LB+RB held alone does nothing; X joining it acts.
        PadCase{"threeButtons",
                "PauseButton=LB+RB+X\n",
                {{3000, "LB+RB", true}, {3500, "X", true}, {3700, "LB+RB+X", false}},
                {},
                "Time paused with LB+RB+X at 13504\r\n",
                "F1: Cycle, F2 or LB+RB+X: Pause",
                true},
        // The same combination for both: both off, keys untouched, no pad call.
        PadCase{"sameCombinationForBoth",
                "CycleButton=RB+Left\nTime1=0,0\nPauseButton=Left+RB\nTime2=6,0\n",
                {{3000, "RB+Left", true}, {3200, "RB+Left", false}},
                {{6000, kKeyF1}},
                "Invalid setting skipped: PauseButton=Left+RB at 10000\r\nTime cycle enabled at "
                "6:00 with F1 at 18352\r\n",
                kPlainBanner,
                false},
        // F2 pauses at the pass at 13008; RB+Left 300 ms later (pass 13312)
        // is dropped; pressed again at 4000 it acts at the pass at 14000.
        PadCase{
            "tooSoonAfterAKeyThenActs",
            kBothSet,
            {{3300, "RB+Left", true},
             {3400, "RB+Left", false},
             {4000, "RB+Left", true},
             {4100, "RB+Left", false}},
            {{3000, kKeyF2}},
            "Time paused with F2 at 13008\r\nTime cycle enabled at 6:00 with RB+Left at 16352\r\n",
            kBothBanner,
            true},
        // A key release and the combination in one pass (3008): one action.
        PadCase{"keyAndCombinationTogether",
                kBothSet,
                {{3000, "RB+Left", true}, {3100, "RB+Left", false}},
                {{3000, kKeyF1}},
                "Time cycle enabled at 6:00 with F1 at 15360\r\n",
                kBothBanner,
                true},
        // One press, one action: a pause combination that becomes held in
        // the pass where F1 acts is dropped, not acted on after the glide.
        PadCase{"pauseCombinationWithTheCycleKey",
                "CycleButton=RB+Up\nPauseButton=RB+Down\n",
                {{3000, "RB+Down", true}, {3200, "RB+Down", false}},
                {{3000, kKeyF1}},
                "Time cycle enabled at 6:00 with F1 at 15360\r\n",
                "F1 or RB+Up: Cycle, F2 or RB+Down: Pause",
                true},
        // RB+Up+Down holds both combinations at once: the cycle acts alone.
        PadCase{"bothCombinationsInOnePress",
                "CycleButton=RB+Up\nPauseButton=RB+Down\n",
                {{3000, "RB+Up+Down", true}, {3200, "RB+Up+Down", false}},
                {},
                "Time cycle enabled at 6:00 with RB+Up at 15360\r\n",
                "F1 or RB+Up: Cycle, F2 or RB+Down: Pause",
                true},
        // One combination inside the other, both held at once: the larger acts.
        PadCase{"theLargerCombinationActs",
                "CycleButton=RB\nPauseButton=RB+Down\n",
                {{3000, "RB+Down", true}, {3200, "RB+Down", false}},
                {},
                "Time paused with RB+Down at 13008\r\n",
                "F1 or RB: Cycle, F2 or RB+Down: Pause",
                true},
        // No combination set: not one pad call.
        PadCase{"noneSetNoPadCall",
                "",
                {{3000, "RB+Left", true}},
                {{6000, kKeyF1}},
                "Time cycle enabled at 6:00 with F1 at 18352\r\n",
                kPlainBanner,
                false}),
    [](const auto& info) { return std::string(info.param.name); });

// Each pass with a combination set asks the device once, then reads every
// button of every set combination, index 2, by the control's hash.
TEST_F(PadCombinations, OneDeviceCallThenEachButton) {
  Load("CycleButton=LB+RB+X\nPauseButton=RB+Right\n", {.startTick = 10000, .frameMs = 16});
  ASSERT_TRUE(SimRunScript(5016));  // passes past the banner: nothing drawn
  std::vector<std::vector<std::uint64_t>> pass;
  for (const RecordedNative& n : RecordedNatives()) {
    if (n.tick != 15008) continue;
    std::vector<std::uint64_t> call{n.hash};
    call.insert(call.end(), n.pushed.begin(), n.pushed.end());
    pass.push_back(call);
  }
  EXPECT_EQ(pass,
            (std::vector<std::vector<std::uint64_t>>{{0xA571D46727E2B718ull, 2},
                                                     {0xE2587F8CBBD87B1Dull, 2, 0xE885EF16u},
                                                     {0xE2587F8CBBD87B1Dull, 2, 0x17BEC168u},
                                                     {0xE2587F8CBBD87B1Dull, 2, 0x6DB8C62Fu},
                                                     {0xE2587F8CBBD87B1Dull, 2, 0x17BEC168u},
                                                     {0xE2587F8CBBD87B1Dull, 2, 0xDEB34313u}}));
}

}  // namespace
