/*
 * Gives tests a known starting state and turns the simulator's raw records into values they can
 * compare. Reset runs before each SimTest test and may be called again with another config;
 * TearDown then checks what the simulated game noted since the last reset. While a ScopedWorkDir
 * lives, relative names such as time.log resolve inside its temporary folder.
 */
#include "test_support.h"

#include <malloc.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "host/key_state.h"
#include "log/event_log.h"

#if defined(__SANITIZE_ADDRESS__)
#define HOURVANE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOURVANE_ASAN 1
#endif
#endif
#ifdef HOURVANE_ASAN
#include <sanitizer/allocator_interface.h>
#endif

using namespace hourvane;

ScopedWorkDir::ScopedWorkDir() : previous_(std::filesystem::current_path()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "hourvane-test-XXXXXX").string();
  // mkdtemp overwrites the XXXXXX in place, so the path is copied to dir_ only afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  dir_ = pattern;
  std::filesystem::current_path(dir_);
}

ScopedWorkDir::~ScopedWorkDir() {
  std::error_code ignored;
  // Step out before deleting the folder; the error_code overloads keep the destructor from
  // throwing.
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(dir_, ignored);
}

void SimTest::SetUp() { Reset(SimConfig{}); }

void SimTest::TearDown() {
  EXPECT_EQ(SimGame().fault, "") << "a native call the game cannot take";
  EXPECT_EQ(SimGame().noOpCalls, 0u)
      << "a call of a native that does nothing on game build " << SimGame().build;
}

void SimTest::Reset(const SimConfig& config) {
  SimReset(config);
  // Log lines to time.log in the test's own folder, as the plug-in writes it.
  InstallEventLogSink(FileEventLogSink("time.log"));
  ClearKeyStateTable();
}

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  // A file that can't be opened yields an empty string, just like an empty file.
  out << in.rdbuf();
  return out.str();
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<RecordedNative> RecordedNatives() {
  std::vector<RecordedNative> out;
  for (const HostCall& call : SimHostCalls()) {
    switch (call.kind) {
      case HostCallKind::NativeInit: out.push_back({call.tick, call.value, {}, 0}); break;
      // Pushes and results join the newest entry, so a NativeInit must come first.
      case HostCallKind::NativePush: out.back().pushed.push_back(call.value); break;
      case HostCallKind::NativeCall: out.back().result = call.value; break;
      default: break;
    }
  }
  return out;
}

std::vector<std::pair<std::uint32_t, std::int32_t>> PauseChanges() {
  std::vector<std::pair<std::uint32_t, std::int32_t>> out;
  for (const PauseSetting& p : SimGame().pauseSettings) {
    // Drops only repeats of a nonzero flag: 1, 1, 0, 0, 1 gives 1, 0, 0, 1, and PauseReapplies
    // returns 1.
    if (out.empty() || out.back().second != p.flag || p.flag == 0) out.emplace_back(p.tick, p.flag);
  }
  return out;
}

std::size_t PauseReapplies() { return SimGame().pauseSettings.size() - PauseChanges().size(); }

std::size_t LiveHeapBytes() {
#ifdef HOURVANE_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  // uordblks leaves out blocks malloc got through mmap; hblkhd adds them.
  return info.uordblks + info.hblkhd;
#endif
}
