/*
 * Gives a simulated session a private settings file that can change while the script runs.
 * MakeWorkCopy must succeed first, since SaveToWorkCopy overwrites the path it stores in
 * WorkCopy::file. The destructor removes the folder when the session's WorkCopy goes out of scope.
 */
#include "tools/simulate/simulate_saves.h"

#include <fmt/format.h>

#include <cstdlib>

#include "sim/sim_hook.h"
#include "tools/common/tool_files.h"
#include "tools/common/tool_text.h"

namespace hourvane {

namespace {

std::string Reason(const std::error_code& error) {
  // Turns a platform code into its errno equivalent where one exists: Windows' 5 (access denied)
  // becomes 13, EACCES.
  return SystemReason(error.default_error_condition().value());
}

// The temporary folder as the system names it, or as TMPDIR (read first)
// names it when it is no folder.
std::string TemporaryFolderText() {
  std::error_code error;
  const std::u8string base = std::filesystem::temp_directory_path(error).u8string();
  if (!error) return std::string(base.begin(), base.end());
  const char* named = std::getenv("TMPDIR");
  return named != nullptr ? named : "";
}

}  // namespace

WorkCopy::~WorkCopy() {
  // A session without saves makes no folder, so there is nothing to undo.
  if (folder.empty()) return;
  ClearRemoveOnInterrupt();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

std::optional<std::string> MakeWorkCopy(const SimulateOptions& options, WorkCopy& copy) {
  if (const int error = MakeWorkFolder(copy.folder)) {
    return fmt::format("cannot make a folder for the saves in the temporary folder {}: {}",
                       TemporaryFolderText(), SystemReason(error));
  }
  const auto file = copy.folder / "Hourvane.ini";
  // An interrupt takes the copy and its folder with it.
  RemoveOnInterrupt(file, copy.folder);
  const std::u8string name = file.u8string();
  copy.file.assign(name.begin(), name.end());
  std::error_code error;
  // Without an ini the file doesn't exist until the first save, and `error` stays clear.
  if (options.ini) std::filesystem::copy_file(PathFromUtf8(*options.ini), file, error);
  if (error) return fmt::format("cannot copy {}: {}", *options.ini, Reason(error));
  return std::nullopt;
}

std::string SaveToWorkCopy(const WorkCopy& copy, const SimulateSave& save) {
  std::error_code error;
  std::filesystem::copy_file(PathFromUtf8(save.file), PathFromUtf8(copy.file),
                             std::filesystem::copy_options::overwrite_existing, error);
  // Runs even when the copy failed; the caller learns of that only from the returned text.
  SimFileSaved(copy.file.c_str());
  return error ? Reason(error) : std::string();
}

}  // namespace hourvane
