// The one loop that reads a settings file: open it in binary, split it into
// lines, say what each line does, apply it, fall back to the default presets.
// The plug-in's LoadSettings and `hourvane check` both read through it and
// differ only in what they do with each line. Not for other callers: they
// take settings/settings_loader.h.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "host/file_open.h"
#include "settings/always_inline.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "settings/settings_line.h"

namespace hourvane::settings_internal {

// Both actions on one key after the whole file: both go back to F1 and F2,
// and the last line that set either key is the one skipped. The same for
// one pad combination: both are turned off.
struct ActionClash {
  bool found = false;
  std::size_t lineNumber = 0;
  std::string line;
  SettingName takenBy = SettingName::None;  // the clock's: the action's setting that has it
};

struct SettingsLoad {
  bool opened = false;
  int openError = 0;             // errno of a failed open
  bool readError = false;        // reading stopped at an error; the lines before it count
  bool presetsFromFile = false;  // false: the default presets were filled in
  bool namedASetting = false;    // a line named a setting, whatever its value
  SplitStop stop;                // where and why reading ended
  ActionClash keyClash;
  ActionClash buttonClash;
  // A later line gave cycling or pausing the clock's key or combination:
  // the clock has none, and its line is the one skipped.
  ActionClash clockKeyClash;
  ActionClash clockButtonClash;
};

// A line of the file, by its number and text.
struct LineOfFile {
  std::size_t number = 0;
  std::string text;
  void Take(std::string_view line, std::size_t lineNumber) {
    number = lineNumber;
    text.assign(line);
  }
};

// The last line that set an action's key, and the last that set an
// action's pad combination; the clock's last of each: for the clash tests
// after the file.
struct LastActionLines {
  LineOfFile key, button, clockKey, clockButton;
  void Note(std::string_view line, std::size_t lineNumber, const SettingsLine& effect) {
    if (effect.outcome != LineOutcome::OptionSet) return;
    const bool setsCombo = effect.combo.count > 0;
    switch (effect.setting) {
      case SettingName::CycleKey:
      case SettingName::PauseKey: key.Take(line, lineNumber); break;
      case SettingName::CycleButton:
      case SettingName::PauseButton:
        if (setsCombo) button.Take(line, lineNumber);
        break;
      case SettingName::ClockKey: clockKey.Take(line, lineNumber); break;
      case SettingName::ClockButton:
        if (setsCombo) clockButton.Take(line, lineNumber);
        break;
      default: break;
    }
  }
};

inline ActionClash ClashAt(LineOfFile& line, SettingName takenBy = SettingName::None) {
  return {true, line.number, std::move(line.text), takenBy};
}

// Both actions on one key: both back to F1 and F2.
inline ActionClash ResolveKeyClash(Settings& settings, LastActionLines& last) {
  if (settings.cycleKey != settings.pauseKey) return {};
  settings.cycleKey = {kKeyF1};
  settings.pauseKey = {kKeyF2};
  return ClashAt(last.key);
}

// Both actions on one pad combination (the same buttons in any order): both
// are turned off. Keys are not touched.
inline ActionClash ResolveButtonClash(Settings& settings, LastActionLines& last) {
  if (settings.cycleButton.count == 0 || !SameButtons(settings.cycleButton, settings.pauseButton))
    return {};
  settings.cycleButton = {};
  settings.pauseButton = {};
  return ClashAt(last.button);
}

// The clock's key or combination that cycling or pausing has after the
// file (a later line gave it to the action; the actions' own clash is
// settled first): the clock has none. A value kept from the settings in
// effect (every clock line skipped) has no line of this file to skip: its
// line was logged as it was read.
inline ActionClash ResolveClockKeyClash(Settings& settings, LastActionLines& last) {
  const KeyCode key = settings.clockKey;
  if (key.value == 0 || (key != settings.cycleKey && key != settings.pauseKey)) return {};
  const SettingName takenBy =
      key == settings.cycleKey ? SettingName::CycleKey : SettingName::PauseKey;
  settings.clockKey = {0};
  if (last.clockKey.number == 0) return {};
  return ClashAt(last.clockKey, takenBy);
}
inline ActionClash ResolveClockButtonClash(Settings& settings, LastActionLines& last) {
  const ButtonCombo& combo = settings.clockButton;
  const bool cycle = SameButtons(combo, settings.cycleButton);
  if (combo.count == 0 || (!cycle && !SameButtons(combo, settings.pauseButton))) return {};
  settings.clockButton = {};
  if (last.clockButton.number == 0) return {};
  return ClashAt(last.clockButton, cycle ? SettingName::CycleButton : SettingName::PauseButton);
}

// The settings the file's lines named, and those a line gave a value to, a
// bit each. A Time line without "=" ("Time of day:") is taken for no Time
// line.
struct NamedSettings {
  std::uint32_t named = 0, valued = 0;
  static_assert(kSettingNameCount < 32, "a bit for each setting");
  void Note(const SettingsLine& effect) {
    const std::uint32_t bit = 1u << static_cast<unsigned>(effect.setting);
    if (effect.outcome != LineOutcome::TimeWithoutEquals) named |= bit;
    if (GivesAValue(effect.outcome)) valued |= bit;
  }
  bool AllSkipped(SettingName setting) const {
    const std::uint32_t bit = 1u << static_cast<unsigned>(setting);
    return (named & bit) != 0 && (valued & bit) == 0;
  }
};

// On a reload, a setting whose every line was skipped keeps the value in
// effect (a typo in a save loses nothing that worked); one with no line at
// all takes its default, as at the start.
inline void KeepWhatNoLineGave(const NamedSettings& lines, const Settings& inEffect,
                               Settings& settings) {
  for (const SettingName setting : kSettingNames) {
    if (lines.AllSkipped(setting)) KeepSetting(setting, inEffect, settings);
  }
}

// Reads the bytes of `source` into `settings` (which holds the defaults on
// entry), calling onLine(std::string_view line, std::size_t number, const
// SettingsLine& effect, bool cut) for each line after it has been applied;
// `cut` says the line was longer than kMaxLineBytes and is read up to there.
// With `inEffect` (a reload), a setting whose lines were all skipped keeps
// its value there. Afterwards `presets` is never empty.
template <class OnLine>
SettingsLoad LoadSettingsFrom(ByteSource source, Settings& settings, OnLine&& onLine,
                              const Settings* inEffect = nullptr) {
  SettingsLoad load;
  LastActionLines lastActionLines;
  NamedSettings lines;
  load.opened = true;
  // Inlined into the split loop: this runs once per line of the file.
  load.stop = ForEachSettingsLine(
      source, [&](std::string_view line, std::size_t number, bool cut) HOURVANE_ALWAYS_INLINE {
        SettingsLine effect = MayHoldSettingName(line) ? ReadSettingsLine(line) : SettingsLine{};
        // Most lines of a file name no setting.
        if (effect.setting != SettingName::None) {
          RefuseActionsBinding(effect, settings);
          UpdateSettings(effect, settings);
          load.namedASetting = true;
          lines.Note(effect);
        }
        lastActionLines.Note(line, number, effect);
        onLine(line, number, effect, cut);
      });
  if (inEffect != nullptr) KeepWhatNoLineGave(lines, *inEffect, settings);
  load.keyClash = ResolveKeyClash(settings, lastActionLines);
  load.buttonClash = ResolveButtonClash(settings, lastActionLines);
  load.clockKeyClash = ResolveClockKeyClash(settings, lastActionLines);
  load.clockButtonClash = ResolveClockButtonClash(settings, lastActionLines);
  load.presetsFromFile = !settings.presets.empty();
  if (!load.presetsFromFile) settings.presets = DefaultPresets();
  return load;
}

// The same, from the file at `path`: a file that cannot be opened leaves the
// defaults (and its errno), read as an empty one.
template <class OnLine>
SettingsLoad LoadSettingsFile(const char* path, Settings& settings, OnLine&& onLine,
                              const Settings* inEffect = nullptr) {
  const OwnedFile file{OpenFileForReading(path)};
  if (!file) {
    const int openError = errno;
    MemoryBytesLeft nothing;
    SettingsLoad load = LoadSettingsFrom(MemoryBytes(nothing), settings, onLine);
    load.opened = false;
    load.openError = openError;
    return load;
  }
  SettingsLoad load = LoadSettingsFrom(FileBytes(file.get()), settings, onLine, inEffect);
  load.readError = std::ferror(file.get()) != 0;
  return load;
}

}  // namespace hourvane::settings_internal
