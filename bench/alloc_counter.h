// Counts heap allocations and live heap bytes of the whole process, so a
// benchmark can report allocations per operation and peak memory.
#pragma once

#include <cstddef>
#include <cstdint>

struct HeapCounters {
  std::uint64_t allocations;
  std::size_t liveBytes;
  std::size_t peakBytes;
};

HeapCounters ReadHeapCounters();
// Starts a new peak from the current live bytes.
void ResetHeapPeak();
