// The hook may call OnKeyEvent on a thread of its own while the script polls
// the table. Here a real second thread plays the hook, as fast as it can,
// while this one plays the script. Built with ThreadSanitizer, any data race
// fails the run; in every build the counts below must hold.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <random>
#include <thread>

#include "host/key_state.h"
#include "log_formats.h"
#include "plugin/module_entry.h"
#include "sim/sim_hook.h"
#include "test_support.h"

using namespace hourvane;

namespace {

void Press(std::uint32_t key) { OnKeyEvent(key, 1, 0, 0, 0, 0, 0); }
void Release(std::uint32_t key) { OnKeyEvent(key, 1, 0, 0, 0, 1, 1); }

class KeyTableStress : public ::testing::Test {
 protected:
  void SetUp() override {
    SimReset({.startTick = 0xFFFFFF00u});  // the window crosses the wrap too
    ClearKeyStateTable();
  }
};

// One release per round, sent amid presses of its own key and events of
// other keys while the script polls without pause: with nothing arriving
// after it, the release is reported exactly once.
TEST_F(KeyTableStress, EachReleaseOfARoundIsReportedExactlyOnce) {
  constexpr std::uint32_t kRounds = 20000;
  std::atomic<std::uint32_t> roundToSend{0};
  std::atomic<std::uint32_t> roundsSent{0};

  std::thread hook([&] {
    for (std::uint32_t round = 0; round < kRounds; ++round) {
      while (roundToSend.load(std::memory_order_acquire) != round) std::this_thread::yield();
      const std::uint32_t key = round % 2 ? kKeyF1 : kKeyF2;
      for (int repeat = 0; repeat < 3; ++repeat) {
        Press(key);
        Release(0x41 + round % 20);
        Release(254);
        Release(255 + round);  // past the table: ignored
      }
      Release(key);
      roundsSent.store(round + 1, std::memory_order_release);
    }
  });

  std::uint32_t wrongCounts = 0;
  for (std::uint32_t round = 0; round < kRounds; ++round) {
    const std::uint32_t key = round % 2 ? kKeyF1 : kKeyF2;
    const std::uint32_t otherFKey = round % 2 ? kKeyF2 : kKeyF1;
    roundToSend.store(round, std::memory_order_release);
    std::uint32_t reports = 0;
    bool sent = false;
    do {
      sent = roundsSent.load(std::memory_order_acquire) >
             round;  // read before the poll that ends the round
      reports += WasKeyJustReleased(key);
      if (WasKeyJustReleased(otherFKey)) ++wrongCounts;
    } while (!sent);
    if (reports != 1) ++wrongCounts;
  }
  hook.join();
  EXPECT_EQ(wrongCounts, 0u);
}

// Free running: the hook thread sends a long random stream of presses and
// releases while the script polls F1 and F2 and moves time on by up to 150
// ms now and then, so releases also go stale. No release may be reported
// twice, so neither key can have more reports than releases sent.
TEST_F(KeyTableStress, NoKeyReportsMoreReleasesThanWereSent) {
  constexpr std::uint32_t kEvents = 300000;
  std::atomic<bool> done{false};
  std::uint32_t releasesSent[2] = {0, 0};  // read only after join

  std::thread hook([&] {
    std::mt19937 rng(7);
    for (std::uint32_t i = 0; i < kEvents; ++i) {
      const auto pick = static_cast<std::uint32_t>(rng() % 8);
      const std::uint32_t key = pick < 3   ? kKeyF1
                                : pick < 6 ? kKeyF2
                                           : static_cast<std::uint32_t>(rng() % 300);
      if (rng() % 2) {
        Release(key);
        if (key == kKeyF1 || key == kKeyF2) ++releasesSent[key - kKeyF1];
      } else {
        Press(key);
      }
    }
    done.store(true, std::memory_order_release);
  });

  std::uint32_t reports[2] = {0, 0};
  std::mt19937 rng(11);
  std::uint64_t polls = 0;
  while (!done.load(std::memory_order_acquire)) {
    reports[0] += WasKeyJustReleased(kKeyF1);
    reports[1] += WasKeyJustReleased(kKeyF2);
    if (++polls % 64 == 0) SimAdvanceTo(SimElapsed() + static_cast<std::uint64_t>(rng() % 151));
  }
  hook.join();
  reports[0] += WasKeyJustReleased(kKeyF1);
  reports[1] += WasKeyJustReleased(kKeyF2);

  EXPECT_LE(reports[0], releasesSent[0]);
  EXPECT_LE(reports[1], releasesSent[1]);
  EXPECT_GT(reports[0] + reports[1], 0u)
      << "the script never saw a release: the test proved nothing";

  // Once 100 ms have passed with no event, nothing is left to report.
  SimAdvanceTo(SimElapsed() + kReleaseWindowMs);
  EXPECT_FALSE(WasKeyJustReleased(kKeyF1));
  EXPECT_FALSE(WasKeyJustReleased(kKeyF2));
}

// The real script on this thread with the hook's keyboard thread beside it:
// ten simulated minutes of frames read the table while the other thread
// keeps writing it. Every action must still come from a release, with its
// sound and one well-formed log line.
TEST_F(KeyTableStress, ScriptRunsWhileTheHookThreadSendsKeys) {
  ScopedWorkDir workDir;
  SimReset({.startTick = 0xFFFF0000u, .frameMs = 16});
  ClearKeyStateTable();
  const auto module = reinterpret_cast<ModuleHandle>(0x5000);
  DllMain(module, 1, nullptr);

  std::atomic<bool> done{false};
  std::atomic<bool> sending{false};
  std::uint32_t releasesSent = 0;  // read only after join
  std::thread hook([&] {
    std::mt19937 rng(5);
    while (!done.load(std::memory_order_acquire)) {
      sending.store(true, std::memory_order_relaxed);
      const std::uint32_t key = rng() % 2 ? kKeyF1 : kKeyF2;
      if (rng() % 4 == 0) {
        Release(key);
        ++releasesSent;
      } else {
        Press(key);
      }
    }
  });
  while (!sending.load(std::memory_order_relaxed)) std::this_thread::yield();
  // Ten simulated minutes at a time (each a new start of the script), until
  // a release has been acted on, in case the machine kept the other thread
  // waiting.
  for (int run = 0; run < 20 && SimGame().sounds.empty(); ++run)
    SimRunScript(SimElapsed() + std::uint64_t{10} * 60 * 1000);
  done.store(true, std::memory_order_release);
  hook.join();
  DllMain(module, 0, nullptr);

  const std::size_t actions = SimGame().sounds.size();
  EXPECT_GT(actions, 0u) << "no release was ever accepted: the test proved nothing";
  EXPECT_LE(actions, releasesSent);
  const std::string log = ReadFileBytes("time.log");
  const auto lines = SplitLogLines(log);
  EXPECT_EQ(lines.size(), actions);
  for (std::string_view line : lines) EXPECT_TRUE(WellFormedLineTick(line)) << line;
}

}  // namespace
