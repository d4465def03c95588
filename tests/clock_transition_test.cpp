// The glide of the clock: every setting of each worked route, and the waits.
#include "controller/clock_transition.h"
#include "test_support.h"

using namespace hourvane;

namespace {

// One row of the tables below: a start time, a target and the settings a glide between them must
// make. Each row needs exactly 21 entries in steps, because the test indexes them from 0 to 20
// without looking at the vector's size. Write them as Format does, with a bare hour and a
// two-digit minute, since they are compared as text.
struct Glide {
  const char* name;
  // Both times are readings within the dial, hours 0 to 23 and minutes 0 to 59. The target is
  // formatted as written and compared with the last setting, so midnight is 0, not 24.
  int fromHour, fromMinute, toHour, toMinute;
  // The 21 steps' settings as "h:mm"; the last setting is the target again.
  std::vector<const char*> steps;
  // Rows that leave this out move the hour and the minute separately. From 18:30 to 6:15 the hour
  // then falls by 12 and the minute by 15, so step 2 is 17:29. ByMinutes takes the same route
  // forward, 705 minutes in shares of 35.25, and its step 1 is 19:05.
  GlidePath path = GlidePath::HourAndMinute;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the row's name when a
// case fails, instead of the struct's raw bytes.
void PrintTo(const Glide& c, std::ostream* os) { *os << c.name; }

// Does no range correction of its own: hour 25 would come out as "25:00", so a reading that was
// not brought into range shows up as a mismatch. Midnight is "0:00", not "00:00".
std::string Format(int hour, int minute) {
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", hour, minute);
  return text;
}

// Serves both the table-driven TEST_P and the plain TEST_F at the end. GetParam is valid only in
// the former; a TEST_F has no row to return.
class ClockGlide : public SimTest, public ::testing::WithParamInterface<Glide> {};

TEST_P(ClockGlide, SetsEachStepThenTheTarget) {
  const Glide& g = GetParam();
  // The start tick of 1000 is the base for every tick expected below. The frame length is left at
  // the configuration's default, which has to be 16 ms for the 112 ms spacing to come out.
  Reset({.startTick = 1000, .clockHour = g.fromHour, .clockMinute = g.fromMinute});
  // Returns only when the whole glide is over. The simulated time moves on inside its waits, so
  // the checks can read the complete record afterwards.
  TransitionClockTo(g.toHour, g.toMinute, g.path);

  const auto& sets = SimGame().clockSettings;
  // 21 steps and one closing setting. This must be an ASSERT: with fewer settings the indexing
  // below, up to sets[21], would run past the end.
  ASSERT_EQ(sets.size(), 22u);
  for (std::size_t i = 0; i < 21; ++i) {
    // A std::string against a const char*, so this compares the characters, not the pointers. Step
    // i stands at i twentieths of the way, cut towards the start: from 18 to 0 the hour gains 6 *
    // 3 / 20 = 0.9 at step 3 and still reads 18, then 1.2 at step 4 and reads 19.
    EXPECT_EQ(Format(sets[i].hour, sets[i].minute), g.steps[i]) << "step " << i;
    EXPECT_EQ(sets[i].second, 0);
    // Each step's wait of 100 ms resumes at the game's first frame after
    // it: at 16 ms frames, the seventh (112 ms).
    EXPECT_EQ(sets[i].tick, 1000u + 112u * i) << "each step is shown for 112 ms";
  }
  EXPECT_EQ(Format(sets[21].hour, sets[21].minute), Format(g.toHour, g.toMinute));
  // The closing setting follows the 21st wait, at 1000 + 2352 = 3352. The target is thus set
  // twice, at steps 20 and 21 of the record, 112 ms apart.
  EXPECT_EQ(sets[21].tick, 1000u + 21u * 112u);

  // Reads first, then setting and wait alternate, the last setting unwaited.
  std::vector<std::string> order;
  // Collects the order of calls as words, leaving out host calls that are neither waits nor native
  // calls. The ticks above cannot show this order, because calls between two waits share a tick.
  for (const HostCall& call : SimHostCalls()) {
    if (call.kind == HostCallKind::ScriptWait) {
      // This is the wait as requested, so it reads 100 even though the script resumes only after
      // 112 ms.
      order.push_back("wait" + std::to_string(call.value));
    } else if (call.kind == HostCallKind::NativeInit) {
      // Any native other than the first two is labelled "minute". An additional, unexpected one
      // still fails the comparison, since the expected list has a single "minute", in second
      // place.
      order.push_back(call.value == 0x3A52C59FFB2DEED8ull   ? "set"
                      : call.value == 0xC82CF208C2B19199ull ? "hour"
                                                            : "minute");
    }
  }
  // The clock is read once, before the first setting. A glide that read it again between steps
  // would add entries here and fail. The full list has 2 + 21 * 2 + 1 = 45 entries.
  std::vector<std::string> expected{"hour", "minute"};
  for (int i = 0; i < 21; ++i) {
    expected.push_back("set");
    expected.push_back("wait100");
  }
  // With no wait after it, the glide ends at the very tick of its last setting, and the caller
  // carries on in the same frame.
  expected.push_back("set");
  EXPECT_EQ(order, expected);
}

// The row's name becomes part of the test's name, so it must be unique within one instantiation
// and hold only letters, digits and underscores. The ByMinutes table can reuse names such as
// from18to0 because its own prefix keeps them apart.
INSTANTIATE_TEST_SUITE_P(
    WorkedRoutes, ClockGlide,
    ::testing::Values(
        Glide{"from18to0", 18, 0, 0, 0, {"18:00", "18:00", "18:00", "18:00", "19:00", "19:00",
                                         "19:00", "20:00", "20:00", "20:00", "21:00", "21:00",
                                         "21:00", "21:00", "22:00", "22:00", "22:00", "23:00",
                                         "23:00", "23:00", "0:00"}},
        Glide{"from1830to615", 18, 30, 6, 15, {"18:30", "18:30", "17:29", "17:28", "16:27", "15:27",
                                               "15:26", "14:25", "14:24", "13:24", "12:23", "12:22",
                                               "11:21", "11:21", "10:20", "9:19",  "9:18",  "8:18",
                                               "8:17",  "7:16",  "6:15"}},
        Glide{"from2350to010", 23, 50, 0, 10, {"23:50", "23:48", "23:46", "23:44", "23:42", "23:40",
                                               "23:38", "23:36", "23:34", "23:32", "23:30", "23:28",
                                               "23:26", "23:24", "23:22", "23:20", "23:18", "23:16",
                                               "23:14", "23:12", "0:10"}},
        Glide{"from6to18", 6, 0, 18, 0, {"6:00",  "6:00",  "7:00",  "7:00",  "8:00",  "9:00",
                                         "9:00",  "10:00", "10:00", "11:00", "12:00", "12:00",
                                         "13:00", "13:00", "14:00", "15:00", "15:00", "16:00",
                                         "16:00", "17:00", "18:00"}},
        Glide{
            "from500to430", 5, 0, 4, 30, {"5:00", "5:01", "5:03", "5:04", "5:06", "5:07", "5:09",
                                          "5:10", "5:12", "5:13", "5:15", "5:16", "5:18", "5:19",
                                          "5:21", "5:22", "5:24", "5:25", "5:27", "5:28", "4:30"}},
        // Twelve hours back stays backward, through noon.
        Glide{"from18to6", 18, 0, 6, 0, {"18:00", "18:00", "17:00", "17:00", "16:00", "15:00",
                                         "15:00", "14:00", "14:00", "13:00", "12:00", "12:00",
                                         "11:00", "11:00", "10:00", "9:00",  "9:00",  "8:00",
                                         "8:00",  "7:00",  "6:00"}},
        // Thirteen hours forward goes eleven back, through midnight.
        Glide{"from10to23", 10, 0, 23, 0, {"10:00", "10:00", "9:00", "9:00", "8:00", "8:00",
                                           "7:00",  "7:00",  "6:00", "6:00", "5:00", "4:00",
                                           "4:00",  "3:00",  "3:00", "2:00", "2:00", "1:00",
                                           "1:00",  "0:00",  "23:00"}},
        Glide{"sameTime", 12, 0, 12, 0, {"12:00", "12:00", "12:00", "12:00", "12:00", "12:00",
                                         "12:00", "12:00", "12:00", "12:00", "12:00", "12:00",
                                         "12:00", "12:00", "12:00", "12:00", "12:00", "12:00",
                                         "12:00", "12:00", "12:00"}}),
    [](const auto& info) { return std::string(info.param.name); });

// GlideByMinutes: the time of day itself moves, the shorter way round the
// clock, by exact integer shares (720 minutes forward stays forward).
INSTANTIATE_TEST_SUITE_P(
    ByMinutes, ClockGlide,
    ::testing::Values(Glide{"from18to0",
                            18,
                            0,
                            0,
                            0,
                            {"18:00", "18:18", "18:36", "18:54", "19:12", "19:30", "19:48",
                             "20:06", "20:24", "20:42", "21:00", "21:18", "21:36", "21:54",
                             "22:12", "22:30", "22:48", "23:06", "23:24", "23:42", "0:00"},
                            GlidePath::ByMinutes},
                      Glide{"from1830to615",
                            18,
                            30,
                            6,
                            15,
                            {"18:30", "19:05", "19:40", "20:15", "20:51", "21:26", "22:01",
                             "22:36", "23:12", "23:47", "0:22",  "0:57",  "1:33",  "2:08",
                             "2:43",  "3:18",  "3:54",  "4:29",  "5:04",  "5:39",  "6:15"},
                            GlidePath::ByMinutes},
                      Glide{"from2350to010",
                            23,
                            50,
                            0,
                            10,
                            {"23:50", "23:51", "23:52", "23:53", "23:54", "23:55", "23:56",
                             "23:57", "23:58", "23:59", "0:00",  "0:01",  "0:02",  "0:03",
                             "0:04",  "0:05",  "0:06",  "0:07",  "0:08",  "0:09",  "0:10"},
                            GlidePath::ByMinutes},
                      Glide{"from6to18",
                            6,
                            0,
                            18,
                            0,
                            {"6:00",  "6:36",  "7:12",  "7:48",  "8:24",  "9:00",  "9:36",
                             "10:12", "10:48", "11:24", "12:00", "12:36", "13:12", "13:48",
                             "14:24", "15:00", "15:36", "16:12", "16:48", "17:24", "18:00"},
                            GlidePath::ByMinutes},
                      Glide{"from500to430",
                            5,
                            0,
                            4,
                            30,
                            {"5:00", "4:59", "4:57", "4:56", "4:54", "4:53", "4:51",
                             "4:50", "4:48", "4:47", "4:45", "4:44", "4:42", "4:41",
                             "4:39", "4:38", "4:36", "4:35", "4:33", "4:32", "4:30"},
                            GlidePath::ByMinutes},
                      Glide{"from555to6",
                            5,
                            55,
                            6,
                            0,
                            {"5:55", "5:55", "5:55", "5:55", "5:56", "5:56", "5:56",
                             "5:56", "5:57", "5:57", "5:57", "5:57", "5:58", "5:58",
                             "5:58", "5:58", "5:59", "5:59", "5:59", "5:59", "6:00"},
                            GlidePath::ByMinutes},
                      Glide{"from0to0",
                            0,
                            0,
                            0,
                            0,
                            {"0:00", "0:00", "0:00", "0:00", "0:00", "0:00", "0:00",
                             "0:00", "0:00", "0:00", "0:00", "0:00", "0:00", "0:00",
                             "0:00", "0:00", "0:00", "0:00", "0:00", "0:00", "0:00"},
                            GlidePath::ByMinutes},
                      Glide{"from12to0",
                            12,
                            0,
                            0,
                            0,
                            {"12:00", "11:24", "10:48", "10:12", "9:36", "9:00", "8:24",
                             "7:48",  "7:12",  "6:36",  "6:00",  "5:24", "4:48", "4:12",
                             "3:36",  "3:00",  "2:24",  "1:48",  "1:12", "0:36", "0:00"},
                            GlidePath::ByMinutes},
                      Glide{"from0to12",
                            0,
                            0,
                            12,
                            0,
                            {"0:00", "0:36", "1:12", "1:48",  "2:24",  "3:00",  "3:36",
                             "4:12", "4:48", "5:24", "6:00",  "6:36",  "7:12",  "7:48",
                             "8:24", "9:00", "9:36", "10:12", "10:48", "11:24", "12:00"},
                            GlidePath::ByMinutes},
                      Glide{"from001to2359",
                            0,
                            1,
                            23,
                            59,
                            {"0:01", "0:01", "0:01", "0:01", "0:01", "0:01", "0:01",
                             "0:01", "0:01", "0:01", "0:00", "0:00", "0:00", "0:00",
                             "0:00", "0:00", "0:00", "0:00", "0:00", "0:00", "23:59"},
                            GlidePath::ByMinutes},
                      Glide{"from18to6",
                            18,
                            0,
                            6,
                            0,
                            {"18:00", "17:24", "16:48", "16:12", "15:36", "15:00", "14:24",
                             "13:48", "13:12", "12:36", "12:00", "11:24", "10:48", "10:12",
                             "9:36",  "9:00",  "8:24",  "7:48",  "7:12",  "6:36",  "6:00"},
                            GlidePath::ByMinutes}),
    [](const auto& info) { return std::string(info.param.name); });

// Readings outside the dial are brought into range before the glide.
TEST_F(ClockGlide, OutOfRangeReadingsAreBroughtIntoRange) {
  // Hours wrap while minutes are clamped, and nothing carries from one to the other. 25 becomes 1,
  // -1 becomes 23 and 48 becomes 0; minute 75 becomes 59 rather than 15, and -5 becomes 0 rather
  // than 55.
  for (auto [hour, minute, firstSet] :
       {std::tuple{25, 0, "1:00"}, std::tuple{-1, 75, "23:59"}, std::tuple{48, -5, "0:00"}}) {
    // A fresh simulation for each reading, so the count of 22 below covers one glide and does not
    // add up over the loop.
    Reset({.clockHour = hour, .clockMinute = minute});
    TransitionClockTo(6, 0);
    const auto& sets = SimGame().clockSettings;
    ASSERT_EQ(sets.size(), 22u);
    // Step 0 has covered none of the way yet, so the first setting is the corrected reading
    // itself.
    EXPECT_EQ(Format(sets[0].hour, sets[0].minute), firstSet);
    // The steps in between count too: the way from 23:59 to 6:00 crosses midnight, where an hour
    // that was not wrapped would reach 24.
    for (const ClockSetting& s : sets) {
      EXPECT_GE(s.hour, 0);
      EXPECT_LE(s.hour, 23);
      EXPECT_GE(s.minute, 0);
      EXPECT_LE(s.minute, 59);
    }
  }
}

}  // namespace
