#include "tools/simulate/simulate_saves.h"

#include <cstdlib>

#include "sim/sim_hook.h"
#include "tools/common/tool_text.h"

namespace hourvane {

namespace {

std::string Reason(const std::error_code& error) { return SystemReason(error.default_error_condition().value()); }

}  // namespace

WorkCopy::~WorkCopy() {
  std::error_code ignored;
  if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
}

std::optional<std::string> MakeWorkCopy(const SimulateOptions& options, WorkCopy& copy) {
  std::error_code error;
  const auto base = std::filesystem::temp_directory_path(error);
  for (int attempt = 0; !error && attempt < 100; ++attempt) {
    const auto folder = base / ("hourvane-simulate-" + std::to_string(std::rand()));
    if (std::filesystem::create_directory(folder, error)) {
      copy.folder = folder;
      break;
    }
  }
  if (copy.folder.empty()) return "cannot make a folder for the saves: " + Reason(error);
  const auto file = copy.folder / "Hourvane.ini";
  const std::u8string name = file.u8string();
  copy.file.assign(name.begin(), name.end());
  if (options.ini) std::filesystem::copy_file(PathFromUtf8(*options.ini), file, error);
  if (error) return "cannot copy " + *options.ini + ": " + Reason(error);
  return std::nullopt;
}

std::string SaveToWorkCopy(const WorkCopy& copy, const SimulateSave& save) {
  std::error_code error;
  std::filesystem::copy_file(PathFromUtf8(save.file), PathFromUtf8(copy.file),
                             std::filesystem::copy_options::overwrite_existing, error);
  SimFileSaved(copy.file.c_str());
  return error ? "settings file saved: cannot copy " + save.file + " into it: " + Reason(error)
               : "settings file saved: it now holds " + save.file;
}

}  // namespace hourvane
