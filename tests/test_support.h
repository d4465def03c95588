// Shared pieces of the native tests: a fresh simulation in a scratch working
// folder, and readers for the simulator's recording.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "sim/sim_hook.h"

// A new empty folder made the working folder for the object's lifetime, so
// Hourvane.ini and time.log are the test's own.
class ScopedWorkDir {
 public:
  ScopedWorkDir();
  ~ScopedWorkDir();
  ScopedWorkDir(const ScopedWorkDir&) = delete;
  ScopedWorkDir& operator=(const ScopedWorkDir&) = delete;
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path dir_;
};

// Each test starts with a reset simulation, a zero key table and its own
// working folder.
class SimTest : public ::testing::Test {
 protected:
  void SetUp() override;
  // Every test ends with no call the game refused and none of a native
  // that does nothing on today's build.
  void TearDown() override;
  void Reset(const hourvane::SimConfig& config);
  ScopedWorkDir workDir_;
};

std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

// One native call as recorded: hash, pushed values in order, result.
struct RecordedNative {
  std::uint32_t tick;
  std::uint64_t hash;
  std::vector<std::uint64_t> pushed;
  std::uint64_t result;
};
std::vector<RecordedNative> RecordedNatives();

// The plug-in's pause calls that change the flag, as (tick, flag): the pause
// applied again at every pass that holds it is left out.
std::vector<std::pair<std::uint32_t, std::int32_t>> PauseChanges();
// How many pause calls only applied the held pause again.
std::size_t PauseReapplies();

// Bytes of heap in use by the whole process now.
std::size_t LiveHeapBytes();
