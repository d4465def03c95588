// What a session plays, from its options (simulate_plan.cpp): each
// function adds to `warnings` what it does not do, and why.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/simulate/simulate.h"

namespace hourvane::simulate_internal {

// Whether `what`, planned at `atMs`, comes after the session's end: then
// warned of (`notDone`: what is not done of it).
bool AfterTheEnd(const SimulateOptions& o, std::vector<std::string>& warnings,
                 const std::string& what, std::uint64_t atMs, const char* notDone);
void ScheduleGameEvents(const SimulateOptions& o, std::vector<std::string>& warnings);
void SchedulePresses(const SimulateOptions& o, std::vector<std::string>& warnings);
// The settings file and the files the saves save, each once.
std::vector<std::string> InputFiles(const SimulateOptions& options);
void LintTheFiles(const SimulateOptions& options, std::vector<std::string>& warnings);
std::optional<std::string> CannotStart(const SimulateOptions& options);

}  // namespace hourvane::simulate_internal
