// time.log: lines accumulate with CR LF and unsigned ticks, long lines are
// written whole, and a log that cannot be opened loses only the line.
#include <filesystem>

#include "controller/announcer.h"
#include "log/event_log.h"
#include "log/log_formats.h"
#include "test_support.h"

using namespace hourvane;

namespace {

using EventLog = SimTest;

TEST_F(EventLog, LinesAccumulateWithCrLfAndUnsignedTicks) {
  WriteFileBytes("time.log", "from an earlier run\r\n");
  Reset({.startTick = 0xFFFFFFFFu});
  CycleController controller;
  Announce(controller, ControllerAction::Pause, {0, 0});
  SimAdvanceTo(1);  // the tick wraps to 0
  Announce(controller, ControllerAction::Resume, {0, 0});
  EXPECT_EQ(ReadFileBytes("time.log"),
            "from an earlier run\r\n"
            "Time paused with F2 at 4294967295\r\n"
            "Time unpaused with F2 at 0\r\n");
}

TEST_F(EventLog, VeryLongLinesAreWrittenWhole) {
  const std::string text(5000, 'x');
  AppendLogLine(kLogInvalidTimeEntry, text.c_str());
  EXPECT_EQ(ReadFileBytes("time.log"), "Invalid time entry skipped: " + text + " at 0\r\n");
}

// A log that cannot be opened (here a folder in its place, which stops root
// too) loses the line; the notice and the sound still happen.
TEST_F(EventLog, UnopenableLogLosesOnlyTheLine) {
  std::filesystem::create_directory("time.log");
  CycleController controller;
  Announce(controller, ControllerAction::Pause, {0, 0});
  EXPECT_STREQ(controller.noticeText, "Time paused!");
  EXPECT_EQ(SimGame().sounds.size(), 1u);
  EXPECT_TRUE(std::filesystem::is_directory("time.log"));
  EXPECT_TRUE(std::filesystem::is_empty("time.log"));
}

}  // namespace
