// Notice texts, sounds and time.log lines of each action, byte for byte.
#include <filesystem>

#include "controller/announcer.h"
#include "test_support.h"

using namespace hourvane;

namespace {

// Runs one announcement per row of the table at the end and compares what it leaves behind: the
// notice held by the controller, the sound noted by the simulated game and the bytes of time.log.
// A row pairs an action and a preset with the texts expected for them. The simulation is reset to
// a fixed start tick before the call, so the tick in the log line and the end of the notice are
// fixed numbers.
struct AnnounceCase {
  const char* name;
  ControllerAction action;
  TimePreset preset;
  const char* notice;
  const char* sound;
  const char* logLine;  // without its line end
};
void PrintTo(const AnnounceCase& c, std::ostream* os) { *os << c.name; }

class Announcing : public SimTest, public ::testing::WithParamInterface<AnnounceCase> {};

TEST_P(Announcing, ShowsSoundsAndLogsTheAction) {
  const AnnounceCase& c = GetParam();
  // No time passes before the call, so now is 417 + 0; the log texts of the table end in this
  // number and must change with it.
  Reset({.startTick = 417});
  CycleController controller;
  Announce(controller, c.action, c.preset);

  EXPECT_STREQ(controller.notice.text, c.notice);
  // A tick, not a duration: 417 + 3000 = 3417, with the display time of a controller built with
  // its defaults.
  EXPECT_EQ(controller.notice.endTime, 417u + 3000u);
  // ASSERT, since the lines below index the first sound; an action that plays two fails here as
  // well.
  ASSERT_EQ(SimGame().sounds.size(), 1u);
  EXPECT_EQ(SimGame().sounds[0].name, c.sound);
  EXPECT_EQ(SimGame().sounds[0].soundSet, "HUD_SHOP_SOUNDSET");
  EXPECT_TRUE(SimGame().sounds[0].heard) << "a sound the game has";
  // The whole file is compared, so a second line or a bare line feed fails.
  EXPECT_EQ(ReadFileBytes("time.log"), std::string(c.logLine) + "\r\n");
}

// Hours have no leading zero and minutes have two digits: {6, 5} gives 6:05 and {0, 0} gives 0:00.
// The pause and resume rows carry a preset too, but their texts leave it out.
INSTANTIATE_TEST_SUITE_P(
    Actions, Announcing,
    ::testing::Values(AnnounceCase{"cycleOn605",
                                   ControllerAction::CycleOn,
                                   {6, 5},
                                   "Time cycle toggled to 6:05!",
                                   "SELECT",
                                   "Time cycle enabled at 6:05 with F1 at 417"},
                      AnnounceCase{"cycleOn000",
                                   ControllerAction::CycleOn,
                                   {0, 0},
                                   "Time cycle toggled to 0:00!",
                                   "SELECT",
                                   "Time cycle enabled at 0:00 with F1 at 417"},
                      AnnounceCase{"cycleOff",
                                   ControllerAction::CycleOff,
                                   {6, 5},
                                   "Time cycle toggled off!",
                                   "SELECT",
                                   "Time cycle disabled at 6:05 with F1 at 417"},
                      AnnounceCase{"pause",
                                   ControllerAction::Pause,
                                   {6, 5},
                                   "Time paused!",
                                   "BACK",
                                   "Time paused with F2 at 417"},
                      AnnounceCase{"resume",
                                   ControllerAction::Resume,
                                   {6, 5},
                                   "Time unpaused!",
                                   "BACK",
                                   "Time unpaused with F2 at 417"},
                      AnnounceCase{"autoAdvance1830",
                                   ControllerAction::AutoAdvance,
                                   {18, 30},
                                   "Time cycled to 18:30!",
                                   "SELECT",
                                   "Time auto-cycled to 18:30 at 417"},
                      AnnounceCase{"autoAdvance2359",
                                   ControllerAction::AutoAdvance,
                                   {23, 59},
                                   "Time cycled to 23:59!",
                                   "SELECT",
                                   "Time auto-cycled to 23:59 at 417"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
