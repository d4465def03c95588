// Any bytes as Hourvane.ini: the loader must come back with at least one
// valid preset and usable options (a text scale within its range), and write only well-formed lines
// to time.log; keys are two distinct codes (the clock's, if any, a third) and sounds names the
// game takes; `hourvane check` must read the same file to the same settings. The loader and check
// are handed each input's bytes, read as a file would be, so a run costs no disk. Built as a
// libFuzzer target, and with replay_main.cpp as a plain program that runs the seed files once.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "log/event_log.h"
#include "log_formats.h"
#include "settings/key_names.h"
#include "settings/settings_loader.h"
#include "sim/sim_hook.h"
#include "tools/check/check.h"
#include "tools/common/tool_text.h"

using namespace hourvane;

namespace {

constexpr std::uint32_t kStartTick = 4294967000u;  // the tick is printed in every line

// The name check gives the bytes in its report.
constexpr const char* kReportName = "Hourvane.ini";

[[noreturn]] void Fail(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "settings fuzz check failed: %s %.*s\n", what,
               static_cast<int>(detail.size()), detail.data());
  std::abort();
}

// Lines `hourvane check` must show for the settings the loader took.
std::vector<std::string> ExpectedSummaryLines(const Settings& settings) {
  std::string presets = "\n  presets:         ";
  for (std::size_t i = 0; i < settings.presets.size(); ++i) {
    presets += (i ? ", " : "") + ClockText(settings.presets[i].hour, settings.presets[i].minute);
  }
  char interval[64];
  std::snprintf(interval, sizeof interval, "\n  CycleInterval:   %.3f s",
                settings.cycleIntervalMs.value / 1000.0);
  char cycleKey[kKeyNameCapacity], pauseKey[kKeyNameCapacity];
  FormatKeyName(settings.cycleKey.value, cycleKey);
  FormatKeyName(settings.pauseKey.value, pauseKey);
  const TextColor& color = settings.textColor;
  return {presets,
          interval,
          "\n  DisplayDuration: " + std::to_string(settings.displayDurationMs.value) + " ms",
          std::string("\n  CycleKey:        ") + cycleKey,
          std::string("\n  PauseKey:        ") + pauseKey,
          "\n  TextColor:       " + std::to_string(color.red) + "," + std::to_string(color.green) +
              "," + std::to_string(color.blue) + "," + std::to_string(color.alpha)};
}

// Sound names as the loader must leave them: 0 to 63 letters, digits, "_".
bool UsableSoundName(const SoundName& name) {
  const std::string_view text(name.text);
  return text.size() < kSoundNameCapacity && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '_';
         });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SimReset({.startTick = kStartTick});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // The loader's log lines, caught as written.
  std::string log;
  InstallEventLogSink({[](void* context, const LogLineWritten& line) {
                         *static_cast<std::string*>(context) += std::string(line.text) + "\r\n";
                       },
                       &log});
  Settings settings;
  static_cast<void>(LoadSettingsFromBytes(input, settings));
  InstallEventLogSink({});

  if (settings.presets.empty()) Fail("no preset after loading");
  for (const TimePreset& preset : settings.presets) {
    if (preset.hour < 0 || preset.hour > 23 || preset.minute < 0 || preset.minute > 59) {
      Fail("preset out of range",
           std::to_string(preset.hour) + ":" + std::to_string(preset.minute));
    }
  }
  if (!std::isfinite(settings.textX.value) || !std::isfinite(settings.textY.value))
    Fail("text position not finite");
  if (!(settings.textScale.value > 0.0f && settings.textScale.value <= kMaxTextScale))
    Fail("text scale out of range");
  for (const ButtonCombo* combo : {&settings.cycleButton, &settings.pauseButton}) {
    if (combo->count > kMaxComboButtons) Fail("a combination of more than three buttons");
    for (std::size_t i = 0; i < combo->count; ++i) {
      for (std::size_t j = 0; j < i; ++j) {
        if (combo->buttons[i] == combo->buttons[j]) Fail("a button twice in a combination");
      }
    }
  }
  if (settings.cycleButton.count > 0 && SameButtons(settings.cycleButton, settings.pauseButton)) {
    Fail("both actions on one combination");
  }
  if (settings.cycleKey == settings.pauseKey) Fail("both actions on one key");
  if (settings.clockKey.value != 0 &&
      (settings.clockKey == settings.cycleKey || settings.clockKey == settings.pauseKey)) {
    Fail("the clock on an action's key");
  }
  for (const ButtonCombo* combo : {&settings.cycleButton, &settings.pauseButton}) {
    if (settings.clockButton.count > 0 && SameButtons(settings.clockButton, *combo))
      Fail("the clock on an action's combination");
  }
  for (std::uint32_t key : {settings.cycleKey.value, settings.pauseKey.value}) {
    if (key < 1 || key > 254) Fail("a key code out of range", std::to_string(key));
  }
  for (const SoundName* name : {&settings.soundSet, &settings.cycleSound, &settings.pauseSound}) {
    if (!UsableSoundName(*name)) Fail("a sound name the game cannot take:", name->text);
  }

  // At most one log line per line of the file, each one of the formats and
  // stamped with the tick of the load.
  const std::size_t inputLines =
      static_cast<std::size_t>(std::count(input.begin(), input.end(), '\n')) + 1;
  const auto lines = SplitLogLines(log);
  if (lines.size() > inputLines) Fail("more log lines than lines in the file");
  for (std::string_view line : lines) {
    const auto tick = WellFormedLineTick(line);
    if (!tick) Fail("malformed log line:", line);
    if (*tick != kStartTick) Fail("log line with a wrong tick:", line);
  }

  std::ostringstream report;
  const int status = RunSettingsCheckOnBytes({.file = kReportName}, input, report, report);
  if (status != 0 && status != 1) Fail("hourvane check could not read the file");
  const std::string shown = report.str();
  for (const std::string& line : ExpectedSummaryLines(settings)) {
    // The whole line, which may end in a note that the value is the default.
    if (shown.find(line + "\n") == std::string::npos &&
        shown.find(line + "  (default") == std::string::npos) {
      Fail("hourvane check reads other settings than the loader:", line);
    }
  }
  return 0;
}
