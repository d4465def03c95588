// Loading a large settings file beside a plain read of the same bytes, and
// the heap the load needs at its peak (apart from the presets it keeps).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <ini.h>

#include "alloc_counter.h"
#include "log/event_log.h"
#include "settings/settings_loader.h"

using namespace hourvane;

namespace {

// Mixed lines: comments, options, blank lines, valid presets (one in 500),
// keys in the wrong case, and now and then a long comment.
std::string GeneratedFile(std::size_t megabytes) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("hourvane-bench-" + std::to_string(megabytes) + "MB.ini");
  if (std::filesystem::exists(path) && std::filesystem::file_size(path) >= megabytes << 20)
    return path.string();
  std::FILE* file = std::fopen(path.string().c_str(), "wb");
  const std::string longComment = "; " + std::string(4000, 'z') + "\r\n";
  std::size_t written = 0;
  for (std::size_t i = 0; written < megabytes << 20; ++i) {
    char line[128];
    int n = 0;
    switch (i % 10) {
      case 0:
        n = std::snprintf(line, sizeof line, "; comment line %zu about the presets below\r\n", i);
        break;
      case 1: n = std::snprintf(line, sizeof line, "CycleInterval=%zu\r\n", 10 + i % 50); break;
      case 2: n = std::snprintf(line, sizeof line, "TextX=0.%zu\r\n", i % 1000); break;
      case 3: n = std::snprintf(line, sizeof line, "TextY= %zu.5e-1\n", i % 9); break;
      case 4: n = std::snprintf(line, sizeof line, "\r\n"); break;
      case 5:
        n = std::snprintf(line, sizeof line, "DisplayDuration=%zu\r\n", 1000 + i % 4000);
        break;
      case 6: n = std::snprintf(line, sizeof line, "[Section %zu]\r\n", i); break;
      case 7:
        n = std::snprintf(line, sizeof line, "time%zu=6,0 (wrong case, ignored)\r\n", i);
        break;
      case 8:
        n = i % 500 == 8
                ? std::snprintf(line, sizeof line, "Time%zu=%zu,%zu\r\n", i, i % 24, i % 60)
                : std::snprintf(line, sizeof line, "Timeout=5 (a Time line without comma)\r\n");
        break;
      case 9:
        if (i % 1000 == 9) {
          std::fwrite(longComment.data(), 1, longComment.size(), file);
          written += longComment.size();
        }
        continue;
    }
    std::fwrite(line, 1, static_cast<std::size_t>(n), file);
    written += static_cast<std::size_t>(n);
  }
  std::fclose(file);
  return path.string();
}

// The floor any loader stands on: read the file in 64 KiB blocks and find
// each line end with memchr.
std::size_t ReadAndSplit(const std::string& path) {
  static char buffer[1 << 16];
  std::FILE* file = std::fopen(path.c_str(), "rb");
  std::size_t lines = 0, n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    const char* at = buffer;
    const char* const end = buffer + n;
    while (const void* lf = std::memchr(at, '\n', static_cast<std::size_t>(end - at))) {
      ++lines;
      at = static_cast<const char*>(lf) + 1;
    }
  }
  std::fclose(file);
  return lines;
}

void LoadWithPlugin(const std::string& path) {
  Settings settings;
  benchmark::DoNotOptimize(LoadSettings(path.c_str(), settings));
  benchmark::DoNotOptimize(settings);
}

// What a modder would otherwise reach for: inih, with a handler that reads
// the same keys with the C library's number functions.
int InihHandler(void* user, const char* /*section*/, const char* name, const char* value) {
  auto& settings = *static_cast<Settings*>(user);
  if (std::strncmp(name, "Time", 4) == 0) {
    const char* comma = std::strchr(value, ',');
    if (comma != nullptr) settings.presets.push_back({std::atoi(value), std::atoi(comma + 1)});
  } else if (std::strcmp(name, "CycleInterval") == 0) {
    settings.cycleIntervalMs = {static_cast<std::uint32_t>(std::atoi(value)) * 1000u};
  } else if (std::strcmp(name, "TextX") == 0) {
    settings.textX = {std::strtof(value, nullptr)};
  } else if (std::strcmp(name, "TextY") == 0) {
    settings.textY = {std::strtof(value, nullptr)};
  } else if (std::strcmp(name, "DisplayDuration") == 0) {
    settings.displayDurationMs = {static_cast<std::uint32_t>(std::atoi(value))};
  }
  return 1;
}

void LoadWithInih(const std::string& path) {
  Settings settings;
  ini_parse(path.c_str(), InihHandler, &settings);
  benchmark::DoNotOptimize(settings);
}

void BM_ReadAndSplitLines(benchmark::State& state) {
  const std::string path = GeneratedFile(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ReadAndSplit(path));
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

void BM_Inih(benchmark::State& state) {
  const std::string path = GeneratedFile(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) LoadWithInih(path);
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

double MillisecondsOf(void (*run)(const std::string&), const std::string& path) {
  const auto start = std::chrono::steady_clock::now();
  run(path);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// The three side by side, in one loop, so their ratios come from the same
// moments of the machine.
void BM_LoaderRatios(benchmark::State& state) {
  const std::string path = GeneratedFile(static_cast<std::size_t>(state.range(0)));
  double split = 0, load = 0, inih = 0;
  for (auto _ : state) {
    split += MillisecondsOf([](const std::string& p) { benchmark::DoNotOptimize(ReadAndSplit(p)); },
                            path);
    load += MillisecondsOf(LoadWithPlugin, path);
    inih += MillisecondsOf(LoadWithInih, path);
    state.SetIterationTime((split + load + inih) / 1000.0);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["split_ms"] = split / n;
  state.counters["load_ms"] = load / n;
  state.counters["inih_ms"] = inih / n;
  state.counters["load_over_split"] = load / split;
  state.counters["inih_over_load"] = inih / load;
}

void BM_LoadSettings(benchmark::State& state) {
  const std::string path = GeneratedFile(static_cast<std::size_t>(state.range(0)));
  std::size_t peakExtra = 0, presets = 0;
  for (auto _ : state) {
    Settings settings;
    const std::size_t base = ReadHeapCounters().liveBytes;
    ResetHeapPeak();
    benchmark::DoNotOptimize(LoadSettings(path.c_str(), settings));
    // The preset list at its growth peak: the new buffer beside the old one.
    const std::size_t presetBytes = settings.presets.capacity() * sizeof(TimePreset) * 3 / 2;
    peakExtra = ReadHeapCounters().peakBytes - base - presetBytes;
    presets = settings.presets.size();
    benchmark::DoNotOptimize(settings);
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(std::filesystem::file_size(path)));
  state.counters["presets"] = static_cast<double>(presets);
  state.counters["peak_heap_bytes_besides_presets"] = static_cast<double>(peakExtra);
}

// Files a corrupted or hostile settings file may be: 100 MB of lines the
// loader skips and logs (0), or one line of 1 GB without end (1). The load
// must stay in a few KiB of heap whatever the file.
std::string HostileFile(std::int64_t kind) {
  const auto path =
      std::filesystem::temp_directory_path() /
      (kind == 0 ? "hourvane-bench-100MB-bad-lines.ini" : "hourvane-bench-1GB-one-line.ini");
  const std::size_t size = kind == 0 ? std::size_t{100} << 20 : std::size_t{1} << 30;
  if (std::filesystem::exists(path) && std::filesystem::file_size(path) >= size)
    return path.string();
  std::FILE* file = std::fopen(path.string().c_str(), "wb");
  const std::string block = kind == 0 ? [] {
    std::string lines;
    while (lines.size() < (1 << 16)) lines += "TextX=bad\r\n";
    return lines;
  }() : std::string(1 << 16, 'x');
  for (std::size_t written = 0; written < size; written += block.size())
    std::fwrite(block.data(), 1, block.size(), file);
  std::fclose(file);
  return path.string();
}

void BM_LoadHostileFile(benchmark::State& state) {
  const std::string path = HostileFile(state.range(0));
  std::size_t peak = 0;
  InstallEventLogSink({});  // the skipped lines' log lines go nowhere
  for (auto _ : state) {
    Settings settings;
    const std::size_t base = ReadHeapCounters().liveBytes;
    ResetHeapPeak();
    benchmark::DoNotOptimize(LoadSettings(path.c_str(), settings));
    peak = ReadHeapCounters().peakBytes - base;
    benchmark::DoNotOptimize(settings);
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(std::filesystem::file_size(path)));
  state.counters["peak_heap_bytes"] = static_cast<double>(peak);
}

BENCHMARK(BM_ReadAndSplitLines)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSettings)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Inih)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoaderRatios)->Arg(100)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadHostileFile)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
