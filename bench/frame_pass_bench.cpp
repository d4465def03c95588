// One frame pass of the controller on the simulated hook: idle, and drawing
// both the banner and a notice. Reports heap allocations per pass, and the
// file-stamp reads and pad calls of all passes, beside the time. The simulator keeps no history
// here, so what is counted is the plug-in's own work (and the simulated game answering its
// natives).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "alloc_counter.h"
#include "controller/announcer.h"
#include "controller/cycle_controller.h"
#include "log/event_log.h"
#include "sim/sim_hook.h"

using namespace hourvane;

namespace {

// A pass as the script runs it: into the one report it keeps for the
// script's life, so that the pass, not a new report's start, is measured.
void ScriptPass(CycleController& controller) {
  static FramePassReport report;
  RunFramePass(controller, report);
}

// Frames of length 0 stand time still, so the banner and notice stay due.
CycleController& StartedController(bool drawing) {
  static CycleController controller;
  SimReset({.startTick = 1000, .frameMs = 0, .record = false});
  StartController(controller, "");  // no settings file: the defaults
  if (drawing) {
    Announce(controller, ControllerAction::Pause, {0, 0});
  } else {
    controller.banner.active = false;
  }
  RunFramePass(controller);  // warm up the simulated game's per-frame buffers
  return controller;
}

// Counters of what the passes asked of the game and the file system.
struct PassCounts {
  std::uint64_t allocations, stampReads, padCalls, missionFlagCalls, paceCalls, hourReads,
      minuteReads, nativeCalls;
};
PassCounts ReadPassCounts() {
  const GameModel& game = SimGame();
  return {
      ReadHeapCounters().allocations, SimFileStampReads(), game.padCalls,    game.missionFlagCalls,
      game.paceReads + game.paceSets, game.hourReads,      game.minuteReads, game.nativeCalls};
}

void ReportCounts(benchmark::State& state, const PassCounts& before, std::uint64_t pauseCalls) {
  const PassCounts after = ReadPassCounts();
  const auto perPass = [&](std::uint64_t n) {
    return benchmark::Counter(static_cast<double>(n) / static_cast<double>(state.iterations()));
  };
  // Without ReloadOnSave and pad combinations: no file-system and no pad call.
  state.counters["file_stamp_reads"] = static_cast<double>(after.stampReads - before.stampReads);
  state.counters["pad_calls"] = static_cast<double>(after.padCalls - before.padCalls);
  state.counters["allocs_per_pass"] = perPass(after.allocations - before.allocations);
  state.counters["mission_flag_calls_per_pass"] =
      perPass(after.missionFlagCalls - before.missionFlagCalls);
  state.counters["pause_calls_per_pass"] = perPass(pauseCalls);
  state.counters["pace_calls_per_pass"] = perPass(after.paceCalls - before.paceCalls);
  state.counters["hour_reads_per_pass"] = perPass(after.hourReads - before.hourReads);
  state.counters["minute_reads_per_pass"] = perPass(after.minuteReads - before.minuteReads);
  state.counters["native_calls_per_pass"] = perPass(after.nativeCalls - before.nativeCalls);
}

void Pass(benchmark::State& state, bool drawing) {
  CycleController& controller = StartedController(drawing);
  const PassCounts before = ReadPassCounts();
  for (auto _ : state) ScriptPass(controller);
  ReportCounts(state, before, 0);
  state.counters["texts_drawn"] =
      static_cast<double>(controller.banner.active) + static_cast<double>(controller.notice.active);
}

void BM_FramePassIdle(benchmark::State& state) { Pass(state, false); }

// The idle pass with DayLength off (0) and on (96), and with NightLength
// (24) beside it, side by side: with DayLength on it reads the pace and
// asks whether a mission runs while our pace is in effect, and sets nothing
// once the pace is ours; NightLength adds a read of the clock's hour.
void BM_FramePassIdleDayLength(benchmark::State& state) {
  CycleController& controller = StartedController(false);
  controller.settings.dayLengthMinutes = {static_cast<std::uint32_t>(state.range(0))};
  controller.settings.nightLengthMinutes = {static_cast<std::uint32_t>(state.range(1))};
  RunFramePass(controller);  // the first pass sets our pace
  const PassCounts before = ReadPassCounts();
  for (auto _ : state) ScriptPass(controller);
  ReportCounts(state, before, 0);
}
void BM_FramePassBannerAndNotice(benchmark::State& state) { Pass(state, true); }

// The idle pass with the clock on screen hidden (its key set, ShowClock
// off) and shown, and shown beside NightLength (with DayLength): hidden it
// makes no native call; shown, the text's four calls and a read of the hour
// and of the minute, the hour shared with the night's pace step's read.
void BM_FramePassClock(benchmark::State& state) {
  CycleController& controller = StartedController(false);
  controller.settings.clockKey = {0x72};
  controller.clock.shown = state.range(0) != 0;
  controller.settings.dayLengthMinutes = {state.range(1) != 0 ? 96u : 0u};
  controller.settings.nightLengthMinutes = {static_cast<std::uint32_t>(state.range(1))};
  RunFramePass(controller);  // the first pass sets our pace
  const PassCounts before = ReadPassCounts();
  for (auto _ : state) ScriptPass(controller);
  ReportCounts(state, before, 0);
  state.counters["texts_drawn"] = static_cast<double>(controller.clock.shown);
}

// A pass that holds the player's pause: it asks whether a mission runs and,
// with none, pauses the clock again; during a mission it stands aside.
void BM_FramePassPaused(benchmark::State& state) {
  CycleController& controller = StartedController(false);
  controller.clockPaused = true;
  SimGame().missionRunning = state.range(0) != 0;
  const PassCounts before = ReadPassCounts();
  std::uint64_t pauseCalls = 0;
  for (auto _ : state) {
    SimGame().paused = false;  // the game lifted it; a held pass sets it again
    ScriptPass(controller);
    pauseCalls += SimGame().paused ? 1u : 0u;
  }
  ReportCounts(state, before, pauseCalls);
}

// The pass that reads a saved settings file of 1 MB of bad lines (83,333
// lines, each logged to time.log): with the log held open for the load
// (today), and with an open and close of the log per line (as before).
void BM_ReloadPassOfBadLines(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / "hourvane-bench-reload";
  std::filesystem::create_directories(folder);
  const std::string ini = (folder / "Hourvane.ini").string(), log = (folder / "time.log").string();
  std::string bytes = "ReloadOnSave=1\r\n";
  while (bytes.size() < (1u << 20)) bytes += "Time1=25,0\r\n";
  std::FILE* file = std::fopen(ini.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  EventLogSink sink = FileEventLogSink(log.c_str());
  if (state.range(0) == 0) sink.hold = nullptr;  // an open and a close per line
  InstallEventLogSink(sink);
  static CycleController controller;
  SimReset({.startTick = 1000, .frameMs = 0, .record = false});
  StartController(controller, ini.c_str());
  controller.banner.active = false;
  std::uint64_t at = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(log);
    SimFileSaved(ini.c_str());
    SimAdvanceTo(at += 1000);
    ScriptPass(controller);  // sees the save
    SimAdvanceTo(at += 1000);
    state.ResumeTiming();
    ScriptPass(controller);  // sees it settled and reads it
  }
  std::uint64_t lines = 0;
  if (std::FILE* written = std::fopen(log.c_str(), "rb")) {
    for (int c; (c = std::fgetc(written)) != EOF;) lines += c == '\n' ? 1u : 0u;
    std::fclose(written);
  }
  state.counters["lines_logged"] = static_cast<double>(lines);
  InstallEventLogSink({});
  std::filesystem::remove_all(folder);
}

BENCHMARK(BM_FramePassIdle);
BENCHMARK(BM_FramePassIdleDayLength)
    ->ArgNames({"day_length", "night_length"})
    ->Args({0, 0})
    ->Args({96, 0})
    ->Args({96, 24});
BENCHMARK(BM_FramePassBannerAndNotice);
BENCHMARK(BM_FramePassClock)
    ->ArgNames({"shown", "night_length"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 24});
BENCHMARK(BM_FramePassPaused)->ArgName("mission")->Arg(0)->Arg(1);
BENCHMARK(BM_ReloadPassOfBadLines)
    ->ArgName("held_log")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
