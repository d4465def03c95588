// One frame pass of the controller on the simulated hook: idle, and drawing
// both the banner and a notice. Reports heap allocations per pass, and the
// file-stamp reads and pad calls of all passes, beside the time. The simulator keeps no history here, so what is counted is the
// plug-in's own work (and the simulated game answering its natives).
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "controller/announcer.h"
#include "controller/cycle_controller.h"
#include "sim/sim_hook.h"

using namespace hourvane;

namespace {

// Frames of length 0 stand time still, so the banner and notice stay due.
CycleController& StartedController(bool drawing) {
  static CycleController controller;
  SimReset({.startTick = 1000, .frameMs = 0, .record = false});
  StartController(controller, "");  // no settings file: the defaults
  if (drawing) {
    Announce(controller, ControllerAction::Pause, {0, 0});
  } else {
    controller.bannerActive = false;
  }
  RunFramePass(controller);  // warm up the simulated game's per-frame buffers
  return controller;
}

void Pass(benchmark::State& state, bool drawing) {
  CycleController& controller = StartedController(drawing);
  const std::uint64_t before = ReadHeapCounters().allocations;
  const std::uint64_t stampsBefore = SimFileStampReads();
  const std::uint64_t padBefore = SimGame().padCalls;
  for (auto _ : state) RunFramePass(controller);
  const std::uint64_t allocations = ReadHeapCounters().allocations - before;
  // Without ReloadOnSave and pad combinations: no file-system and no pad call.
  state.counters["file_stamp_reads"] = static_cast<double>(SimFileStampReads() - stampsBefore);
  state.counters["pad_calls"] = static_cast<double>(SimGame().padCalls - padBefore);
  state.counters["allocs_per_pass"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.counters["texts_drawn"] = static_cast<double>(controller.bannerActive) + static_cast<double>(controller.noticeActive);
}

void BM_FramePassIdle(benchmark::State& state) { Pass(state, false); }
void BM_FramePassBannerAndNotice(benchmark::State& state) { Pass(state, true); }

BENCHMARK(BM_FramePassIdle);
BENCHMARK(BM_FramePassBannerAndNotice);

}  // namespace
