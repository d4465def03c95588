// time.log: lines accumulate with CR LF and unsigned ticks, long lines are
// written whole, and a log that cannot be opened loses only the line.
#include <filesystem>

#include "controller/announcer.h"
#include "log/event_log.h"
#include "log/log_formats.h"
#include "settings/settings_loader.h"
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
  AppendLogMessage(SkippedTimeEntryLogMessage(text.c_str()));
  EXPECT_EQ(ReadFileBytes("time.log"), "Invalid time entry skipped: " + text + " at 0\r\n");
}

// A log that cannot be opened (here a folder in its place, which stops root
// too) loses the line; the notice and the sound still happen.
TEST_F(EventLog, UnopenableLogLosesOnlyTheLine) {
  std::filesystem::create_directory("time.log");
  CycleController controller;
  Announce(controller, ControllerAction::Pause, {0, 0});
  EXPECT_STREQ(controller.notice.text, "Time paused!");
  EXPECT_EQ(SimGame().sounds.size(), 1u);
  EXPECT_TRUE(std::filesystem::is_directory("time.log"));
  EXPECT_TRUE(std::filesystem::is_empty("time.log"));
}

std::size_t OpenDescriptors() {
  return static_cast<std::size_t>(std::distance(
      std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator{}));
}

// A load logs every skipped line through one open of the log, closed before
// the load returns, each marked as a load's and numbered as written (what
// the load read says which they were); the bytes are those of an open per
// line.
TEST_F(EventLog, ALoadWritesItsLinesThroughOneOpen) {
  std::string ini;
  for (int i = 0; i < 1000; ++i) ini += "Time1=25," + std::to_string(i % 60) + "\r\n";
  WriteFileBytes("Hourvane.ini", ini);
  struct Counts {
    int begins = 0, ends = 0, written = 0, writtenWhileHeld = 0, markedOfALoad = 0;
    bool held = false;
    std::vector<std::uint64_t> numbers;
  } counts;
  InstallEventLogSink({[](void* c, const LogLineWritten& line) {
                         auto& n = *static_cast<Counts*>(c);
                         ++n.written;
                         n.writtenWhileHeld += n.held ? 1 : 0;
                         n.markedOfALoad += line.ofARun ? 1 : 0;
                         n.numbers.push_back(line.number);
                       },
                       &counts,
                       [](void* c, bool begin) {
                         auto& n = *static_cast<Counts*>(c);
                         n.held = begin;
                         ++(begin ? n.begins : n.ends);
                       }});
  Settings settings;
  const SettingsFileRead read = LoadSettings("Hourvane.ini", settings);
  ASSERT_TRUE(read.opened);
  EXPECT_EQ(counts.begins, 1);
  EXPECT_EQ(counts.ends, 1);
  EXPECT_EQ(counts.written, 1000);
  EXPECT_EQ(counts.writtenWhileHeld, 1000);
  EXPECT_EQ(counts.markedOfALoad, 1000);
  EXPECT_EQ(read.loggedLines, 1000u);
  ASSERT_EQ(counts.numbers.size(), 1000u);
  for (std::size_t i = 0; i < counts.numbers.size(); ++i) {
    EXPECT_EQ(counts.numbers[i], read.firstLoggedLine + i);
  }
  // A line written outside a load is numbered on, and not marked.
  counts.markedOfALoad = 0;
  EXPECT_EQ(AppendLogMessage("outside"), read.firstLoggedLine + 1000);
  EXPECT_EQ(counts.markedOfALoad, 0);

  // The file sink: the same bytes as line by line, and no handle left open.
  InstallEventLogSink(FileEventLogSink("time.log"));
  const std::size_t descriptors = OpenDescriptors();
  Settings again;
  ASSERT_TRUE(LoadSettings("Hourvane.ini", again).opened);
  EXPECT_EQ(OpenDescriptors(), descriptors);
  std::string expected;
  for (int i = 0; i < 1000; ++i) {
    const std::string line = "Time1=25," + std::to_string(i % 60);
    expected += "Invalid time skipped: " + line + " (Hour: 25, Minute: " + std::to_string(i % 60) +
                ") at 0\r\n";
  }
  EXPECT_EQ(ReadFileBytes("time.log"), expected);
  // Lines after the load open the log for themselves again.
  AppendLogMessage(SkippedTimeEntryLogMessage("after"));
  EXPECT_TRUE(ReadFileBytes("time.log").ends_with("Invalid time entry skipped: after at 0\r\n"));
}

}  // namespace
