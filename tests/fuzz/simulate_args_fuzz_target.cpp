// simulate's command line from arbitrary bytes: the input is split at NUL
// bytes into arguments. Whatever they are, parsing returns (a message, or
// options that keep the session's rules), and a short session of what it
// accepted runs to its end, never past its length but for a glide under way.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tools/simulate/simulate.h"

using namespace hourvane;

namespace {

[[noreturn]] void Fail(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "simulate arguments fuzz check failed: %s %.*s\n", what,
               static_cast<int>(detail.size()), detail.data());
  std::abort();
}

constexpr std::uint64_t kLongestSession = 24ull * 3600 * 1000;
// Sessions up to this long are also run: long enough for a glide or two,
// short enough to keep the inputs coming.
constexpr std::uint64_t kRunUpTo = 8000;

void CheckOptions(const SimulateOptions& o) {
  if (o.forMs == 0 || o.forMs > kLongestSession) Fail("a session length out of range");
  if (o.frameMs == 0 || o.frameMs > 10000) Fail("a frame length out of range");
  if (o.startMs > 0xFFFFFFFFull) Fail("a start past the tick counter");
  if (o.clockHour < 0 || o.clockHour > 23 || o.clockMinute < 0 || o.clockMinute > 59)
    Fail("a clock out of range");
  for (const SimulateKey& k : o.keys) {
    if (k.atMs < o.startMs || k.key == 0 || k.key > 254)
      Fail("a key press before the start or not a key");
  }
  for (const SimulateButtons& b : o.buttons) {
    if (b.atMs < o.startMs || b.combo.count == 0)
      Fail("a pad press before the start or of no button");
  }
  for (const SimulateSave& s : o.saves) {
    if (s.atMs < o.startMs || s.file.empty() || s.file.find(',') != std::string::npos)
      Fail("a save out of the rules");
  }
  const SimulateGameEvent* last[2] = {nullptr, nullptr};  // missions; menus and loads
  for (const SimulateGameEvent& e : o.game) {
    if (e.atMs < o.startMs) Fail("a game event before the start");
    if (e.what == Happening::Death) continue;
    const SimulateGameEvent*& before = last[e.what == Happening::MissionStarts ? 0 : 1];
    if (before != nullptr && (e.atMs < before->atMs || e.atMs < before->atMs + before->lengthMs)) {
      Fail("game events overlap or are out of order");
    }
    before = &e;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(data[i]);
    }
  }
  SimulateOptions options;
  if (const auto error = ParseSimulateArgs(args, options)) {
    if (error->empty()) Fail("refused without a message");
    return 0;
  }
  CheckOptions(options);
  // Files are the settings fuzzer's ground: the session runs on the defaults.
  if (options.forMs > kRunUpTo || options.ini || !options.saves.empty() || options.svg) return 0;
  std::string error;
  const auto result = Simulate(options, error);
  if (!result) Fail("a session of accepted options failed", error);
  const std::uint64_t end = options.startMs + options.forMs;
  if (result->endMs < end) Fail("the session ended early");
  // Past its length only to finish a glide or a frame's pass: each of a
  // glide's steps waits 100 ms and resumes at the frame after.
  const std::uint64_t frame = options.frameMs;
  const std::uint64_t step = (100 + frame - 1) / frame * frame;
  if (result->endMs > end + 21 * step + frame) Fail("the session ran past its length");
  for (const SimulateEvent& e : result->timeline) {
    if (e.atMs < options.startMs) Fail("an event before the start", EventText(e));
    if (e.cause != kNoEvent && e.cause >= static_cast<std::size_t>(&e - result->timeline.data())) {
      Fail("an event told before what caused it", EventText(e));
    }
  }
  return 0;
}
