// The log line checker that the soak and the fuzzer rely on: it must turn
// down near misses, or their checks would pass on anything.
#include <gtest/gtest.h>

#include "log_formats.h"

namespace {

struct LineCase {
  const char* line;
  bool wellFormed;
};

TEST(LogFormats, AcceptsPrintfOutputAndNothingNearIt) {
  const LineCase cases[] = {
      {"Time cycle enabled at 6:05 with F1 at 417\r\n", true},
      {"Time cycle disabled at 0:00 with F1 at 4294967295\r\n", true},
      {"Time paused with F2 at 0\r\n", true},
      {"Time auto-cycled to 18:30 at 2147483648\r\n", true},
      {"Invalid time skipped: Time4=25,0 (Hour: 25, Minute: -3) at 9\r\n", true},
      {"Invalid time skipped: T=1 (Hour: 2, Minute: 3) (Hour: -2147483648, Minute: 0) at 9\r\n",
       true},
      {"Invalid time entry skipped: Time6=dusk,0\r at 12\r\n", true},  // a lone CR is line text
      {"Invalid setting skipped: TextX=nan at 1\r\n", true},
      {"Time held for a mission with F1 at 5\r\n", true},
      {"Time held for a mission with F2 at 5\r\n", true},
      {"Settings reloaded at 7\r\n", true},
      {"Time held for a mission with F3 at 5\r\n", false},  // not a key in effect
      {"Settings reloaded at 07\r\n", false},
      {"Time cycle enabled at 6:5 with F1 at 417\r\n", false},    // minute not padded
      {"Time cycle enabled at 06:05 with F1 at 417\r\n", false},  // hour padded
      {"Time paused with F2 at 0417\r\n", false},                 // leading zero in the tick
      {"Time paused with F2 at 4294967296\r\n", false},           // tick past 32 bits
      {"Time paused with F2 at -1\r\n", false},
      {"Time paused with F2 at 417\n", false},  // no CR
      {"Time paused with F2 at 417", false},    // torn line
      {"Time paused with F2 at 417\r\nx", false},
      {"Invalid time skipped: x (Hour: 2147483648, Minute: 0) at 9\r\n", false},  // past 32 bits
      {"Invalid time entry skipped: a\nb at 1\r\n", false},  // LF inside the text
      {"Time auto-cycled to 18:30 at \r\n", false},
      {"Hourvane started at 5\r\n", false},
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(WellFormedLineTick(c.line).has_value(), c.wellFormed) << c.line;
  }
  EXPECT_EQ(WellFormedLineTick("Time cycle enabled at 23:59 with F1 at 4000000000\r\n"),
            4000000000u);
}

// Lines of configured keys are well formed only with those keys' names.
TEST(LogFormats, ActionLinesNameTheKeysInEffect) {
  const LogKeyNames configured{"NumPad3", "Key 192"};
  EXPECT_EQ(WellFormedLineTick("Time cycle enabled at 6:05 with NumPad3 at 417\r\n", configured),
            417u);
  EXPECT_EQ(WellFormedLineTick("Time paused with Key 192 at 9\r\n", configured), 9u);
  EXPECT_FALSE(WellFormedLineTick("Time paused with F2 at 9\r\n", configured));
  EXPECT_FALSE(WellFormedLineTick("Time cycle enabled at 6:05 with NumPad3 at 417\r\n"));
  EXPECT_TRUE(WellFormedLineTick("Invalid setting skipped: CycleKey=F2 at 1\r\n", configured));
}

TEST(LogFormats, SplitKeepsATornLastLine) {
  const auto lines = SplitLogLines("a\r\nb\r\nc");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2], "c");
}

}  // namespace
