// simulate --save: the plug-in reads a copy of the settings file in a folder
// of its own, which each planned save overwrites, so the user's files are
// only ever read. The folder (of the user's alone, with a name no one can
// foresee) goes with the run, and with an interrupt of it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "tools/simulate/simulate.h"

namespace hourvane {

struct WorkCopy {
  std::filesystem::path folder;
  std::string file;  // UTF-8, as the plug-in takes it
  WorkCopy() = default;
  WorkCopy(const WorkCopy&) = delete;
  WorkCopy& operator=(const WorkCopy&) = delete;
  ~WorkCopy();
};

// Makes the folder and copies the settings file (if any) into it; why not,
// on failure.
std::optional<std::string> MakeWorkCopy(const SimulateOptions& options, WorkCopy& copy);

// Saves the copy with `save`'s content, as an editor would, and tells the
// simulated file system; returns why the content could not be copied, or
// nothing.
std::string SaveToWorkCopy(const WorkCopy& copy, const SimulateSave& save);

}  // namespace hourvane
