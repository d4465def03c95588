// The key table: what a release looks like to the frame loop's test.
#include "host/key_state.h"
#include "test_support.h"

using namespace hourvane;

namespace {

struct KeyEvent {
  std::uint64_t atMs;
  std::uint32_t key;
  int isUp;
};

struct KeyCase {
  const char* name;
  std::vector<KeyEvent> events;
  std::uint64_t testAtMs;
  std::uint32_t testKey;
  bool reported;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

void Deliver(const KeyEvent& e) {
  SimAdvanceTo(e.atMs);
  OnKeyEvent(e.key, 1, 0, 0, 0, e.isUp ? 1 : 0, e.isUp);
}

class KeyTable : public SimTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTable, ReleaseIsReportedOnlyWithinItsWindow) {
  Reset({.startTick = 1000});
  const KeyCase& c = GetParam();
  for (const KeyEvent& e : c.events) Deliver(e);
  SimAdvanceTo(c.testAtMs);
  EXPECT_EQ(WasKeyJustReleased(c.testKey), c.reported);
  // A report consumes the release; no report leaves the record as it was.
  if (c.reported) {
    EXPECT_FALSE(WasKeyJustReleased(c.testKey));
    const KeyState& r = g_keyStateTable.keys[c.testKey];
    EXPECT_EQ(r.eventTime.load() | static_cast<std::uint32_t>(r.isUp.load()) |
                  static_cast<std::uint32_t>(r.wasDown.load()) |
                  static_cast<std::uint32_t>(r.withAlt.load()),
              0u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyTable,
    ::testing::Values(
        KeyCase{"tested99msLater", {{10, 0x70, 1}}, 109, 0x70, true},
        KeyCase{"tested100msLater", {{10, 0x70, 1}}, 110, 0x70, false},
        KeyCase{"testedAtOnce", {{10, 0x71, 1}}, 10, 0x71, true},
        KeyCase{"keyDownOnly", {{10, 0x70, 0}}, 20, 0x70, false},
        KeyCase{"heldThenReleased", {{10, 0x70, 0}, {40, 0x70, 0}, {60, 0x70, 1}}, 70, 0x70, true},
        KeyCase{"keyDownAfterRelease", {{10, 0x70, 1}, {20, 0x70, 0}}, 30, 0x70, false},
        KeyCase{"lastReleaseWinsItsWindow", {{10, 0x70, 1}, {90, 0x70, 1}}, 150, 0x70, true},
        KeyCase{"otherKeyOnly", {{10, 0x71, 1}}, 20, 0x70, false},
        KeyCase{"code254IsTheLastSlot", {{10, 254, 1}}, 20, 254, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyTable, CodesFrom255OnChangeNothing) {
  for (std::uint32_t key : {255u, 256u, 0xFFFFFFFFu}) OnKeyEvent(key, 1, 0, 0, 1, 1, 1);
  for (const KeyState& r : g_keyStateTable.keys) {
    EXPECT_EQ(r.eventTime.load(), 0u);
    EXPECT_EQ(r.isUp.load(), 0);
  }
  EXPECT_FALSE(WasKeyJustReleased(255));
}

TEST_F(KeyTable, EventStoresTickAndTheLastThreeFlags) {
  Reset({.startTick = 5000});
  SimAdvanceTo(7);
  OnKeyEvent(0x41, 3, 0x1E, 1, 1, 0, 1);
  const KeyState& r = g_keyStateTable.keys[0x41];
  EXPECT_EQ(r.eventTime.load(), 5007u);
  EXPECT_EQ(r.withAlt.load(), 1);
  EXPECT_EQ(r.wasDown.load(), 0);
  EXPECT_EQ(r.isUp.load(), 1);
}

TEST_F(KeyTable, TwoReleasesBeforeATestGiveOneReport) {
  Deliver({10, 0x70, 1});
  Deliver({30, 0x70, 1});
  SimAdvanceTo(40);
  EXPECT_TRUE(WasKeyJustReleased(0x70));
  EXPECT_FALSE(WasKeyJustReleased(0x70));
}

// A release made just before the tick counter wraps counts for 100 ms across
// the wrap, and a stale one never comes back after it.
TEST_F(KeyTable, WindowHoldsAcrossTheTickWrap) {
  Reset({.startTick = 0xFFFFFFC0u});  // 64 ms before the wrap
  Deliver({10, 0x70, 1});             // tick 0xFFFFFFCA
  SimAdvanceTo(10 + 99);              // tick 41 after the wrap
  EXPECT_TRUE(WasKeyJustReleased(0x70));

  Deliver({200, 0x71, 1});
  SimAdvanceTo(300);
  EXPECT_FALSE(WasKeyJustReleased(0x71));
}

// A release no test saw is named by the event that replaced it, with
// whether its key was one the run tests when it came; one still in the
// record is untested until a test finds it, fresh or too old.
TEST_F(KeyTable, ReleasesNoTestSawAreNamed) {
  SetTestedKeys({0x70, 0x71});
  const auto deliver = [](const KeyEvent& e) {
    Deliver(e);
    return LastKeyEvent(e.key);
  };
  const std::uint32_t f1 = deliver({10, 0x70, 1}).number;
  const std::uint32_t f5 = deliver({20, 0x74, 1}).number;
  EXPECT_EQ(f5, f1 + 1) << "every event of every key is numbered in turn";
  const KeyEventTaken f1Down = deliver({30, 0x70, 0});
  EXPECT_EQ(f1Down.replaced.number, f1);
  EXPECT_EQ(f1Down.replaced.fate, PressFate::Replaced);
  const KeyEventTaken f5Down = deliver({40, 0x74, 0});
  EXPECT_EQ(f5Down.replaced.number, f5);
  EXPECT_EQ(f5Down.replaced.fate, PressFate::NotABinding);
  EXPECT_EQ(f5Down.replaced.otherThan.cycle, 0x70u) << "with the keys tested when it came";
  EXPECT_EQ(deliver({50, 0x74, 0}).replaced.number, 0u) << "a key going down is no release";

  const std::uint32_t f2 = deliver({60, 0x71, 1}).number;
  EXPECT_EQ(UntestedReleaseOf(0x71).number, f2);
  EXPECT_EQ(UntestedReleaseOf(0x71).fate, PressFate::Untested);
  SimAdvanceTo(300);
  const KeyReleaseTest stale = TestKeyRelease(0x71, SimTick());
  EXPECT_TRUE(stale.stale);
  EXPECT_EQ(stale.release, f2);
  EXPECT_EQ(UntestedReleaseOf(0x71).number, 0u) << "a test saw it";
  const std::uint32_t fresh = deliver({310, 0x71, 1}).number;
  EXPECT_EQ(LastKeyEvent(0x71).replaced.number, 0u) << "a release found too old is not replaced";
  EXPECT_EQ(TestKeyRelease(0x71, SimTick()).release, fresh);

  // One waiting for a test when the run stops testing its key never gets one.
  deliver({320, 0x71, 1});
  SetTestedKeys({0x70, 0x21});
  const UntestedRelease waiting = UntestedReleaseOf(0x71);
  EXPECT_EQ(waiting.fate, PressFate::NotABinding);
  EXPECT_EQ(waiting.otherThan.pause, 0x21u);
}

TEST_F(KeyTable, StaleReleaseIsNotReportedWhenTheTickWrapsToIt) {
  Reset({.startTick = 0xFFFFFF00u});
  Deliver({0, 0x70, 1});  // tick 0xFFFFFF00, never tested in time
  // Under an absolute "now < eventTime + 100" the sum wraps to 0x64 and every
  // tick just after the wrap would see a fresh release.
  SimAdvanceTo(0x100 + 10);
  EXPECT_FALSE(WasKeyJustReleased(0x70));
}

}  // namespace
