#include "settings/settings_line.h"

#include <cstring>

#include "log/event_log.h"
#include "log/log_formats.h"
#include "settings/key_names.h"
#include "settings/number_forms.h"

namespace hourvane {

using namespace settings_internal;  // the loader's own forms and loop

namespace {

// Most lines of a file are comments, blanks or other text: the first byte
// settles them before any name is compared. No setting name begins with
// another, so the first name the line begins with is its setting.
SettingName SettingOfLine(std::string_view line) {
  if (!MayHoldSettingName(line)) return SettingName::None;
  for (const SettingRow& row : kSettingRows) {
    if (row.name[0] == line[0] && line.size() >= row.name.size() &&
        std::memcmp(line.data(), row.name.data(), row.name.size()) == 0) {
      return row.setting;
    }
  }
  return SettingName::None;
}

}  // namespace

SettingsLine ReadSettingsLine(std::string_view line) {
  SettingsLine out;
  out.setting = SettingOfLine(line);
  if (out.setting == SettingName::None) return out;

  // Anything between the setting name and the first "=" is ignored. An option line
  // without "=" has the whole line as its value, which never reads as a number.
  // The name's own letters hold no "=", and the "=" mostly follows them at
  // once: a plain scan from there beats a library call on such short runs.
  std::size_t equals = SettingNameText(out.setting).size();
  while (equals < line.size() && line[equals] != '=') ++equals;
  if (equals == line.size()) equals = std::string_view::npos;
  out.hasEquals = equals != std::string_view::npos;
  out.value = out.hasEquals ? line.substr(equals + 1) : line;
  WithCodec(RowOf(out.setting)->form, [&](auto codec) { decltype(codec)::Read(out); });
  return out;
}

void RefuseActionsBindingOfClock(SettingsLine& effect, const Settings& settings) {
  if (effect.outcome != LineOutcome::OptionSet) return;
  if (effect.setting == SettingName::ClockKey) {
    const auto key = static_cast<std::uint32_t>(effect.integer);
    if (key == settings.cycleKey.value) effect.takenBy = SettingName::CycleKey;
    if (key == settings.pauseKey.value) effect.takenBy = SettingName::PauseKey;
  } else if (effect.setting == SettingName::ClockButton && effect.combo.count > 0) {
    if (SameButtons(effect.combo, settings.cycleButton)) effect.takenBy = SettingName::CycleButton;
    if (SameButtons(effect.combo, settings.pauseButton)) effect.takenBy = SettingName::PauseButton;
  }
  if (effect.takenBy != SettingName::None) effect.outcome = LineOutcome::InvalidSetting;
}

void SetOption(const SettingsLine& effect, Settings& settings) {
#define HOURVANE_SETTING_APPLY(name, form, field, note) \
  case SettingName::name: form##Codec::Set(effect, settings.field); break;
  switch (effect.setting) {
    HOURVANE_SETTINGS(HOURVANE_SETTING_APPLY)
    case SettingName::None: break;
  }
#undef HOURVANE_SETTING_APPLY
}

void KeepSetting(SettingName setting, const Settings& from, Settings& to) {
#define HOURVANE_SETTING_KEEP(name, form, field, note) \
  case SettingName::name: to.field = from.field; break;
  switch (setting) {
    HOURVANE_SETTINGS(HOURVANE_SETTING_KEEP)
    case SettingName::None: break;
  }
#undef HOURVANE_SETTING_KEEP
}

std::string SkippedLineLogMessage(const SettingsLine& effect, std::string_view line) {
  // The log's "%s" prints the line up to its first NUL byte, if it has one.
  switch (effect.outcome) {
    case LineOutcome::InvalidTime:
      return SkippedTimeLogMessage(std::string(line).c_str(), effect.time.hour, effect.time.minute);
    case LineOutcome::InvalidTimeEntry:
      return SkippedTimeEntryLogMessage(std::string(line).c_str());
    case LineOutcome::InvalidSetting: return InvalidSettingLogMessage(line);
    default: return {};  // not a logged line: no copy of it
  }
}

std::string InvalidSettingLogMessage(std::string_view line) {
  const std::string text(line);
  return SkippedSettingLogMessage(text.c_str());
}

}  // namespace hourvane
