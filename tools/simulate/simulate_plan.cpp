// What a session plays, from its options: the game's own events and the
// player's presses put on the simulated game's schedule, with a warning for
// each planned after the session's end; the files it reads, and what check
// says of them.
#include <fmt/format.h>

#include <algorithm>

#include "host/file_open.h"
#include "host/pad_controls.h"
#include "sim/sim_hook.h"
#include "tools/common/settings_lint.h"
#include "tools/common/tool_files.h"
#include "tools/common/tool_text.h"
#include "tools/simulate/simulate_plan.h"

namespace hourvane::simulate_internal {

// What the session plans after its end is warned of, and not done.
bool AfterTheEnd(const SimulateOptions& o, std::vector<std::string>& warnings,
                 const std::string& what, std::uint64_t atMs, const char* notDone) {
  const std::uint64_t endMs = o.startMs + o.forMs;
  if (atMs <= endMs) return false;
  warnings.push_back(fmt::format("{} at {} is after the session ends at {}: {}", what,
                                 Seconds(atMs), Seconds(endMs), notDone));
  return true;
}

// The game's own events at their times: missions (the kind that holds its
// hour), camps, deaths (waking in camp), the pause menu, loads.
void ScheduleGameEvents(const SimulateOptions& o, std::vector<std::string>& warnings) {
  const std::uint64_t endMs = o.startMs + o.forMs;
  for (const SimulateGameEvent& event : o.game) {
    const std::string name = HappeningName(event.what);
    if (AfterTheEnd(o, warnings, name, event.atMs, "not played")) continue;
    if (event.what != Happening::Death && event.atMs + event.lengthMs > endMs) {
      warnings.push_back(fmt::format(
          "{} at {} lasts past the session's end at {}: what comes after the end is not played",
          name, Seconds(event.atMs), Seconds(endMs)));
    }
    const std::uint64_t at = event.atMs - o.startMs, until = at + event.lengthMs;
    SimScheduleGame({.atMs = at,
                     .what = event.what,
                     .lengthMs = event.lengthMs,
                     .holdHour = true,
                     .wakeInCamp = true});
    // A mission and a camp end of themselves.
    if (event.what == Happening::MissionStarts) {
      SimScheduleGame({.atMs = until, .what = Happening::MissionEnds});
    }
    if (event.what == Happening::CampStarts) {
      SimScheduleGame({.atMs = until, .what = Happening::CampEnds});
    }
  }
}

// Key presses (pressed a moment before, released at the planned time), pad
// presses (held for a short press), changes of device.
void SchedulePresses(const SimulateOptions& o, std::vector<std::string>& warnings) {
  for (const SimulateKey& key : o.keys) {
    if (AfterTheEnd(o, warnings, KeyText(key.key), key.atMs, "not pressed")) continue;
    const std::uint64_t at = key.atMs - o.startMs;
    SimScheduleKey({at >= 40 ? at - 40 : 0, key.key, 0, 0, 0});
    SimScheduleKey({at, key.key, 0, 1, 1});
  }
  std::uint32_t number = 0;  // the presses', for the game's record
  for (const SimulateButtons& press : o.buttons) {
    ++number;
    if (AfterTheEnd(o, warnings, ComboText(press.combo), press.atMs, "not pressed")) continue;
    const std::uint64_t at = press.atMs - o.startMs;
    for (std::size_t i = 0; i < press.combo.count; ++i) {
      const std::uint32_t control = PadButtonOf(press.combo.buttons[i]).control;
      SimSchedulePad({at, SimPadEvent::Kind::Control, control, true, number});
      SimSchedulePad({at + kButtonPressMs, SimPadEvent::Kind::Control, control, false, number});
    }
  }
  for (const SimulateDevice& device : o.devices) {
    const char* change =
        device.keyboardAndMouse ? "the change to keyboard and mouse" : "the change to the pad";
    if (AfterTheEnd(o, warnings, change, device.atMs, "not made")) continue;
    SimSchedulePad(
        {device.atMs - o.startMs, SimPadEvent::Kind::KeyboardAndMouse, 0, device.keyboardAndMouse});
  }
}

// The settings file and the files the saves save, each once.
std::vector<std::string> InputFiles(const SimulateOptions& options) {
  std::vector<std::string> files;
  if (options.ini) files.push_back(*options.ini);
  for (const SimulateSave& save : options.saves) {
    if (std::find(files.begin(), files.end(), save.file) == files.end()) files.push_back(save.file);
  }
  return files;
}

// What check says of each file, as warnings.
void LintTheFiles(const SimulateOptions& options, std::vector<std::string>& warnings) {
  for (const std::string& file : InputFiles(options)) {
    const SettingsFileLint lint = LintSettingsFile(file);
    for (const Finding& f : lint.report.findings) {
      if (f.level == FindingLevel::Note) continue;
      warnings.push_back(fmt::format("{}:{}: {}", file, f.line, f.message));
    }
    for (const FindingsNotKept& more : lint.report.NotKept()) {
      if (more.level == FindingLevel::Note) continue;
      warnings.push_back(
          fmt::format("{}: {} more like the one at line {} not shown (the first {} are above)",
                      file, more.count, more.firstLine, kShownPerKind));
    }
  }
}

// Why the session cannot start: a file it reads that cannot be read.
std::optional<std::string> CannotStart(const SimulateOptions& options) {
  for (const std::string& path : InputFiles(options)) {
    if (auto why = NotASettingsFile(path)) return fmt::format("{} {}", path, *why);
    const OwnedFile file{OpenFileForReading(path.c_str())};
    if (!file) return fmt::format("cannot read {}: {}", path, SystemReason(errno));
  }
  return std::nullopt;
}

}  // namespace hourvane::simulate_internal
