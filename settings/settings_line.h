// What one line of the settings file does. The loader and the check tool both
// go through here, so the rules live in one place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "log/event_log.h"
#include "settings/settings.h"
#include "settings/value_codecs.h"

namespace hourvane {

// Every setting of the file, one row each, in the order `hourvane check`
// lists them in its summary: its name as the file writes it, the form of
// its value, the field of Settings it fills, and what check says of it when
// the line turns it on or off (switches only). The names, the loader's
// dispatch, check's summary and its notes come from here. No name begins
// with another, so a line belongs to at most one setting.
//
// A new setting of an existing form is a row here and its field (with its
// default) in Settings; then its tests, the sample Hourvane.ini and
// README.txt, which a test holds against this list.
#define HOURVANE_SETTINGS(X)                                                \
  X(Time, Preset, presets, kNoNote)                                         \
  X(CycleInterval, Seconds, cycleIntervalMs, kNoNote)                       \
  X(TextX, Position, textX, kNoNote)                                        \
  X(TextY, Position, textY, kNoNote)                                        \
  X(TextScale, Scale, textScale, kNoNote)                                   \
  X(TextColor, Color, textColor, kNoNote)                                   \
  X(DisplayDuration, Milliseconds, displayDurationMs, kDisplayDurationNote) \
  X(CycleKey, Key, cycleKey, kCycleNote)                                    \
  X(PauseKey, Key, pauseKey, kPauseNote)                                    \
  X(SoundSet, Sound, soundSet, kSoundSetNote)                               \
  X(CycleSound, Sound, cycleSound, kCycleSoundNote)                         \
  X(PauseSound, Sound, pauseSound, kPauseSoundNote)                         \
  X(CycleButton, Combo, cycleButton, kCycleNote)                            \
  X(PauseButton, Combo, pauseButton, kPauseNote)                            \
  X(ReloadOnSave, Switch, reloadOnSave, kReloadOnSaveNote)                  \
  X(ActDuringMissions, Switch, actDuringMissions, kActDuringMissionsNote)   \
  X(GlideByMinutes, Switch, glideByMinutes, kGlideByMinutesNote)            \
  X(DayLength, DayMinutes, dayLengthMinutes, kDayLengthNote)                \
  X(NightLength, DayMinutes, nightLengthMinutes, kNightLengthNote)          \
  X(ShowClock, Switch, showClock, kShowClockNote)                           \
  X(ClockKey, Key, clockKey, kClockNote)                                    \
  X(ClockButton, Combo, clockButton, kClockNote)                            \
  X(ClockX, Position, clockX, kClockXNote)                                  \
  X(ClockY, Position, clockY, kClockYNote)                                  \
  X(Clock12Hour, Switch, clock12Hour, kClock12HourNote)

// The forms a value takes, each read, checked and shown by its codec,
// `<form>Codec` (settings/value_codecs.h).
#define HOURVANE_VALUE_FORMS(X) \
  X(Preset)                     \
  X(Seconds)                    \
  X(Milliseconds)               \
  X(Position)                   \
  X(Scale)                      \
  X(Color)                      \
  X(Key)                        \
  X(Sound)                      \
  X(Combo)                      \
  X(Switch)                     \
  X(DayMinutes)
#define HOURVANE_VALUE_FORM_ENUM(form) form,
enum class ValueForm : std::uint8_t { HOURVANE_VALUE_FORMS(HOURVANE_VALUE_FORM_ENUM) };
#undef HOURVANE_VALUE_FORM_ENUM

// Calls `f` with the codec of the form `form`.
template <class F>
decltype(auto) WithCodec(ValueForm form, F&& f) {
#define HOURVANE_VALUE_FORM_CODEC(form) \
  case ValueForm::form: return f(form##Codec{});
  switch (form) { HOURVANE_VALUE_FORMS(HOURVANE_VALUE_FORM_CODEC) }
#undef HOURVANE_VALUE_FORM_CODEC
  return f(PresetCodec{});
}

// What check says of a setting, beyond what its form says of every value:
// a switch turned on and off; what a key, a combination, a sound or a
// position is for, and what a display time decides; what a key or a
// combination does beyond that (whenOn); what an empty value or 0 does,
// when it does more than its form says.
struct SettingNote {
  const char* whenOn = nullptr;
  const char* whenOff = nullptr;
  const char* role = nullptr;
};
inline constexpr SettingNote kNoNote{};
inline constexpr SettingNote kCycleNote{nullptr, nullptr, "cycles time"};
inline constexpr SettingNote kPauseNote{nullptr, nullptr, "pauses the clock"};
inline constexpr SettingNote kSoundSetNote{nullptr, "an empty SoundSet turns every sound off",
                                           "sound set of every sound"};
inline constexpr SettingNote kCycleSoundNote{nullptr, nullptr,
                                             "sound of the cycle key and the auto-advance"};
inline constexpr SettingNote kPauseSoundNote{nullptr, nullptr, "sound of pause and resume"};
inline constexpr SettingNote kDisplayDurationNote{
    nullptr,
    "DisplayDuration=0 turns notices off: no notice is drawn (sounds and time.log lines stay)",
    "every notice stays"};
inline constexpr SettingNote kReloadOnSaveNote{
    "the plug-in reads this file again about two seconds after each save, without a restart of the "
    "game (a file "
    "saved without this line is read once more, then no more)",
    "ReloadOnSave=0: the file is read once, when the game starts its scripts"};
inline constexpr SettingNote kActDuringMissionsNote{
    "the keys, the combinations, automatic cycling and a held pause act during missions too: the "
    "mission's own time "
    "and lighting are overridden, and the mission may set its time again",
    "ActDuringMissions=0: while a mission runs the mission owns the clock; a key shows \"Not "
    "during a mission!\", "
    "automatic cycling waits and a held pause comes back after the mission"};
inline constexpr SettingNote kGlideByMinutesNote{
    "the glide moves the time of day itself, minute by minute the shorter way round the clock "
    "(5:55 to 6:00 runs "
    "forward five minutes)",
    "GlideByMinutes=0: the glide moves the hour and the minute each on its own (5:55 to 6:00 "
    "sweeps the minute back "
    "from 55 to 0)"};
inline constexpr SettingNote kDayLengthNote{
    "in free roam; the game's own paces in camps, chores and missions are kept",
    "DayLength=0: the day runs at the game's own pace (a whole day of 48 real minutes without "
    "NightLength); with NightLength on, the plug-in sets the night's pace every dusk and the "
    "standard pace every dawn; without it, the plug-in leaves the pace alone (after a reload that "
    "turns DayLength off, it sets the standard pace back once)",
    nullptr};

inline constexpr SettingNote kNightLengthNote{
    "from 20:00 to 5:59; the game's own paces in camps, chores and missions are kept",
    "NightLength=0: the night runs at the day's pace (after a reload that turns it off at night, "
    "the plug-in sets the day's pace there)",
    "the night"};

inline constexpr SettingNote kShowClockNote{
    "the clock shows the game's time of day on screen from the start of the game's scripts, "
    "until its key or combination hides it",
    "ShowClock=0: the clock is hidden until its key or combination shows it", nullptr};
inline constexpr SettingNote kClockNote{
    "a toggle acts whenever the script runs (during glides and missions, and within the half "
    "second after an action), and plays no sound, shows no notice and writes no time.log line",
    nullptr, "shows and hides the clock"};
inline constexpr SettingNote kClockXNote{
    nullptr, nullptr,
    "the clock's text starts this far across the screen (0 the left edge, 1 the right) and runs "
    "right from there, so a larger TextScale needs a smaller ClockX to keep it on the screen"};
inline constexpr SettingNote kClockYNote{
    nullptr, nullptr, "the clock's text starts this far down the screen (0 the top, 1 the bottom)"};
inline constexpr SettingNote kClock12HourNote{
    "the clock shows the 12-hour time: \"2:05 PM\" (12:00 PM noon, 12:00 AM midnight)",
    "Clock12Hour=0: the clock shows the 24-hour time: \"14:05\"", nullptr};

#define HOURVANE_SETTING_FIELD_FITS(name, form, field, note)                   \
  static_assert(std::is_same_v<decltype(Settings::field), form##Codec::Field>, \
                #name "'s field is not of the type its form's codec fills");
HOURVANE_SETTINGS(HOURVANE_SETTING_FIELD_FITS)
#undef HOURVANE_SETTING_FIELD_FITS

#define HOURVANE_SETTING_ENUM(name, form, field, note) name,
enum class SettingName : std::uint8_t { None, HOURVANE_SETTINGS(HOURVANE_SETTING_ENUM) };
#undef HOURVANE_SETTING_ENUM

struct SettingRow {
  SettingName setting;
  std::string_view name;
  ValueForm form;
  SettingNote note;
};

#define HOURVANE_SETTING_ROW(name, form, field, note) \
  SettingRow{SettingName::name, #name, ValueForm::form, note},
inline constexpr SettingRow kSettingRows[] = {HOURVANE_SETTINGS(HOURVANE_SETTING_ROW)};
#undef HOURVANE_SETTING_ROW
inline constexpr std::size_t kSettingNameCount = sizeof kSettingRows / sizeof kSettingRows[0];

// The setting names, in the table's order.
#define HOURVANE_SETTING_NAME(name, form, field, note) SettingName::name,
inline constexpr SettingName kSettingNames[] = {HOURVANE_SETTINGS(HOURVANE_SETTING_NAME)};
#undef HOURVANE_SETTING_NAME

// The row of a setting (None has none: nullptr).
constexpr const SettingRow* RowOf(SettingName setting) {
  const auto index = static_cast<std::size_t>(setting);
  return index == 0 || index > kSettingNameCount ? nullptr : &kSettingRows[index - 1];
}

// The setting names as the file writes them.
constexpr std::string_view SettingNameText(SettingName setting) {
  const SettingRow* row = RowOf(setting);
  return row == nullptr ? std::string_view() : row->name;
}

// The outcomes that write a line to the event log.
constexpr bool IsLogged(LineOutcome outcome) {
  return outcome == LineOutcome::InvalidTime || outcome == LineOutcome::InvalidTimeEntry ||
         outcome == LineOutcome::InvalidSetting;
}

// The bytes a setting name starts with.
inline constexpr auto kNameFirstBytes = [] {
  struct Bytes {
    bool starts[256] = {};
  } bytes{};
  for (const SettingRow& row : kSettingRows)
    bytes.starts[static_cast<unsigned char>(row.name[0])] = true;
  return bytes;
}();

// Whether a setting name may start the line: its first byte is the first
// letter of one. Most lines of a file (comments, blanks, sections) fail here.
inline bool MayHoldSettingName(std::string_view line) {
  return !line.empty() && kNameFirstBytes.starts[static_cast<unsigned char>(line[0])];
}

// Says what `line` (without its line end) does. Pure: touches nothing.
[[nodiscard]] SettingsLine ReadSettingsLine(std::string_view line);

// A ClockKey or ClockButton line naming the key or the combination that
// cycling or pausing has in `settings` (as read so far): no key or
// combination serves the clock and an action at once, so the line is
// skipped, and `takenBy` names the action's setting. Inline: the loader
// calls it for every line of the file, and most name no clock setting.
void RefuseActionsBindingOfClock(SettingsLine& effect, const Settings& settings);
inline void RefuseActionsBinding(SettingsLine& effect, const Settings& settings) {
  if (effect.setting == SettingName::ClockKey || effect.setting == SettingName::ClockButton)
    RefuseActionsBindingOfClock(effect, settings);
}

// Sets the option of an OptionSet line.
void SetOption(const SettingsLine& effect, Settings& settings);

// Gives `to` the value `from` holds of `setting` (Time: the presets).
void KeepSetting(SettingName setting, const Settings& from, Settings& to);

// Whether the line names a setting and gives it a value: a preset added, an
// option set. A line that names one and is skipped does not.
constexpr bool GivesAValue(LineOutcome outcome) {
  return outcome == LineOutcome::PresetAdded || outcome == LineOutcome::OptionSet;
}

// What the line changes in the settings: appends the preset or sets the
// option. Writes nothing.
inline void UpdateSettings(const SettingsLine& effect, Settings& settings) {
  if (effect.outcome == LineOutcome::PresetAdded) settings.presets.push_back(effect.time);
  if (effect.outcome == LineOutcome::OptionSet) SetOption(effect, settings);
}

// The message time.log gets for a skipped line, with `line` as read (the
// event log adds " at" and the tick); empty for a line that is not logged.
[[nodiscard]] std::string SkippedLineLogMessage(const SettingsLine& effect, std::string_view line);
// The message of a setting line skipped for what the whole file did to it
// (both actions put on one key).
[[nodiscard]] std::string InvalidSettingLogMessage(std::string_view line);

// Writes the message of a skipped line to time.log; nothing for other lines.
// Inline: the loader calls it for every line of the file.
inline void LogSkippedLine(const SettingsLine& effect, std::string_view line) {
  if (IsLogged(effect.outcome)) AppendLogMessage(SkippedLineLogMessage(effect, line));
}

}  // namespace hourvane
