// Loading a large settings file beside a plain read of the same bytes, and
// the heap the load needs at its peak (apart from the presets it keeps).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "alloc_counter.h"
#include "settings/settings_loader.h"

namespace {

// Mixed lines: comments, options, blank lines, valid presets (one in 500),
// keys in the wrong case, and now and then a long comment.
std::string GeneratedFile(std::size_t megabytes) {
  const auto path = std::filesystem::temp_directory_path() / ("hourvane-bench-" + std::to_string(megabytes) + "MB.ini");
  if (std::filesystem::exists(path) && std::filesystem::file_size(path) >= megabytes << 20) return path.string();
  std::FILE* file = std::fopen(path.string().c_str(), "wb");
  const std::string longComment = "; " + std::string(4000, 'z') + "\r\n";
  std::size_t written = 0;
  for (std::size_t i = 0; written < megabytes << 20; ++i) {
    char line[128];
    int n = 0;
    switch (i % 10) {
      case 0: n = std::snprintf(line, sizeof line, "; comment line %zu about the presets below\r\n", i); break;
      case 1: n = std::snprintf(line, sizeof line, "CycleInterval=%zu\r\n", 10 + i % 50); break;
      case 2: n = std::snprintf(line, sizeof line, "TextX=0.%zu\r\n", i % 1000); break;
      case 3: n = std::snprintf(line, sizeof line, "TextY= %zu.5e-1\n", i % 9); break;
      case 4: n = std::snprintf(line, sizeof line, "\r\n"); break;
      case 5: n = std::snprintf(line, sizeof line, "DisplayDuration=%zu\r\n", 1000 + i % 4000); break;
      case 6: n = std::snprintf(line, sizeof line, "[Section %zu]\r\n", i); break;
      case 7: n = std::snprintf(line, sizeof line, "time%zu=6,0 (wrong case, ignored)\r\n", i); break;
      case 8:
        n = i % 500 == 8 ? std::snprintf(line, sizeof line, "Time%zu=%zu,%zu\r\n", i, i % 24, i % 60)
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

void BM_PlainRead(benchmark::State& state) {
  const std::string path = GeneratedFile(static_cast<std::size_t>(state.range(0)));
  static char buffer[1 << 16];
  for (auto _ : state) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::size_t newlines = 0, n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
      for (std::size_t i = 0; i < n; ++i) newlines += buffer[i] == '\n';
    }
    std::fclose(file);
    benchmark::DoNotOptimize(newlines);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

void BM_LoadSettings(benchmark::State& state) {
  const std::string path = GeneratedFile(static_cast<std::size_t>(state.range(0)));
  const auto folder = std::filesystem::temp_directory_path() / "hourvane-bench";
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  std::size_t peakExtra = 0, presets = 0;
  for (auto _ : state) {
    Settings settings;
    const std::size_t base = ReadHeapCounters().liveBytes;
    ResetHeapPeak();
    LoadSettings(path.c_str(), settings);
    // The preset list at its growth peak: the new buffer beside the old one.
    const std::size_t presetBytes = settings.presets.capacity() * sizeof(TimePreset) * 3 / 2;
    peakExtra = ReadHeapCounters().peakBytes - base - presetBytes;
    presets = settings.presets.size();
    benchmark::DoNotOptimize(settings);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
  state.counters["presets"] = static_cast<double>(presets);
  state.counters["peak_heap_bytes_besides_presets"] = static_cast<double>(peakExtra);
}

BENCHMARK(BM_PlainRead)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSettings)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
