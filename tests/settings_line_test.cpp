// What one line of the settings file does, read on its own.
#include "settings/settings_line.h"
#include "settings/key_names.h"
#include "test_support.h"

using namespace hourvane;

namespace {

// Feeds single lines to ReadSettingsLine, with no file involved, and holds the returned effect
// against tables of expected results. An effect carries the setting the line names, an outcome,
// and the value in the form that setting takes: integer, real, text or color. The DayLength test
// follows the effect further, into UpdateSettings and the log message for skipped lines. The last
// test goes the other way for keys, from code to written name and back through ParseKeyName. The
// tests share no state, and each row is read on its own.
TEST(SettingsLine, SaysWhatEachLineDoes) {
  struct Case {
    const char* line;
    SettingName setting;
    LineOutcome outcome;
    // True when text is left over after the value: "2s" is read as 2 and leaves "s". The line
    // still counts.
    bool trailing;
  };
  // A key matches by its beginning, so TextXY sets TextX. The Time rows keep four failures apart:
  // no equals sign, no comma, an hour that is no number, and numbers out of range.
  for (const Case& c :
       {Case{"Time1=6,0", SettingName::Time, LineOutcome::PresetAdded, false},
        Case{"Time3=20,15 evening", SettingName::Time, LineOutcome::PresetAdded, true},
        Case{"Time1", SettingName::Time, LineOutcome::TimeWithoutEquals, false},
        Case{"Time5=dawn", SettingName::Time, LineOutcome::TimeWithoutComma, false},
        Case{"Time6=dusk,0", SettingName::Time, LineOutcome::InvalidTimeEntry, false},
        Case{"Time4=25,0", SettingName::Time, LineOutcome::InvalidTime, false},
        Case{"TextXY=1", SettingName::TextX, LineOutcome::OptionSet, false},
        Case{"DisplayDuration=2s", SettingName::DisplayDuration, LineOutcome::OptionSet, true},
        Case{"TextY=x", SettingName::TextY, LineOutcome::InvalidSetting, false},
        Case{"; Time1=6,0", SettingName::None, LineOutcome::Ignored, false}}) {
    const SettingsLine effect = ReadSettingsLine(c.line);
    EXPECT_EQ(effect.setting, c.setting) << c.line;
    EXPECT_EQ(effect.outcome, c.outcome) << c.line;
    EXPECT_EQ(effect.trailingText, c.trailing) << c.line;
  }
}

// DayLength: the integer form, 0 to 1440; any other value is an invalid
// setting, logged, and the setting keeps its value.
TEST(SettingsLine, DayLengthValues) {
  struct Case {
    const char* line;
    LineOutcome outcome;
    std::uint32_t minutes;  // in the settings after the line (from 48)
  };
  // The integer ends at the first character that is no digit, so 1.5 sets 1. 1440 and 1441 stand
  // on either side of the upper bound, and 99999999999 does not fit in 32 bits.
  for (const Case& c : {Case{"DayLength=96", LineOutcome::OptionSet, 96},
                        Case{"DayLength = 100 ", LineOutcome::OptionSet, 100},
                        Case{"DayLength=1.5", LineOutcome::OptionSet, 1},
                        Case{"DayLength=0", LineOutcome::OptionSet, 0},
                        Case{"DayLength=1440", LineOutcome::OptionSet, 1440},
                        Case{"DayLength=1441", LineOutcome::InvalidSetting, 48},
                        Case{"DayLength=-1", LineOutcome::InvalidSetting, 48},
                        Case{"DayLength=99999999999", LineOutcome::InvalidSetting, 48},
                        Case{"DayLength=long", LineOutcome::InvalidSetting, 48},
                        Case{"DayLength", LineOutcome::InvalidSetting, 48}}) {
    const SettingsLine effect = ReadSettingsLine(c.line);
    EXPECT_EQ(effect.setting, SettingName::DayLength) << c.line;
    EXPECT_EQ(effect.outcome, c.outcome) << c.line;
    Settings settings;
    // No accepted row expects 48, so a value that was wrongly kept shows up as surely as one
    // wrongly written.
    settings.dayLengthMinutes = {48};
    // Called for refused lines too: an InvalidSetting effect must pass through without changing
    // the settings.
    UpdateSettings(effect, settings);
    EXPECT_EQ(settings.dayLengthMinutes.value, c.minutes) << c.line;
    // The message is empty exactly when the option was set. That includes 1.5, whose fraction is
    // dropped without a log line.
    EXPECT_EQ(SkippedLineLogMessage(effect, c.line).empty(), c.outcome == LineOutcome::OptionSet)
        << c.line;
  }
}

// CycleKey and PauseKey values: names in any case, codes, bounds, white
// space, and what is turned down. 0 means the line is an invalid setting.
TEST(SettingsLine, KeyValues) {
  struct Case {
    const char* line;
    // 0 can stand for a refused line because it is no valid code itself: the rows 00 and 0x0 are
    // turned down.
    std::uint32_t code;
  };
  // A single digit is the name of a key, not a code: 0 gives 0x30 and 9 gives 0x39, while 01 is
  // read as code 1. Codes run from 1 to 254, in decimal or hex. Unlike the number options, a key
  // value allows no text after it, so "F5;comment" is refused.
  for (const Case& c : {Case{"CycleKey=F5", 0x74},      Case{"CycleKey = f5", 0x74},
                        Case{"PauseKey=F24", 0x87},     Case{"PauseKey=F1", 0x70},
                        Case{"CycleKey=a", 0x41},       Case{"CycleKey=Z", 0x5A},
                        Case{"CycleKey=0", 0x30},       Case{"CycleKey=9", 0x39},
                        Case{"CycleKey=NumPad0", 0x60}, Case{"CycleKey=numpad9", 0x69},
                        Case{"CycleKey=INSERT", 0x2D},  Case{"CycleKey=Delete", 0x2E},
                        Case{"CycleKey=home", 0x24},    Case{"CycleKey=End", 0x23},
                        Case{"CycleKey=PageUp", 0x21},  Case{"CycleKey=pagedown", 0x22},
                        Case{"CycleKey=116", 116},      Case{"CycleKey=0x74", 0x74},
                        Case{"CycleKey=0X4a", 0x4A},    Case{"CycleKey=01", 1},
                        Case{"CycleKey=254", 254},      Case{"CycleKey=0xFE", 254},
                        Case{"CycleKeyboard=F6", 0x75}, Case{"CycleKey=\t F7 \r", 0x76},
                        Case{"CycleKey=F0", 0},         Case{"CycleKey=F25", 0},
                        Case{"CycleKey=F01", 0},        Case{"CycleKey=00", 0},
                        Case{"CycleKey=0x0", 0},        Case{"CycleKey=255", 0},
                        Case{"CycleKey=0xFF", 0},       Case{"CycleKey=F 5", 0},
                        Case{"CycleKey=NumPad10", 0},   Case{"CycleKey=Space", 0},
                        Case{"CycleKey=", 0},           Case{"CycleKey F5", 0},
                        Case{"CycleKey=-5", 0},         Case{"PauseKey=F5;comment", 0}}) {
    const SettingsLine effect = ReadSettingsLine(c.line);
    if (c.code == 0) {
      EXPECT_EQ(effect.outcome, LineOutcome::InvalidSetting) << c.line;
    } else {
      // ASSERT leaves the test here, as the integer is worth comparing only once the option was
      // set.
      ASSERT_EQ(effect.outcome, LineOutcome::OptionSet) << c.line;
      EXPECT_EQ(static_cast<std::uint32_t>(effect.integer), c.code) << c.line;
    }
  }
}

// A sound name may be empty, but the equals sign must be there: "PauseSound=" sets an empty name
// and "PauseSound" alone is refused. Blanks around the name are dropped, while a blank or a hyphen
// inside it makes the line invalid.
TEST(SettingsLine, SoundValues) {
  // 63 characters is the longest name accepted. The row that adds one more "A" makes 64 and must
  // be refused, not cut.
  const std::string longest(63, 'A');
  struct Case {
    std::string line;
    // A flag of its own is needed here, since an empty name is a valid value and cannot mark a
    // refused line.
    bool valid;
    std::string name;
  };
  for (const Case& c :
       {Case{"SoundSet=HUD_PLAYER_MENU", true, "HUD_PLAYER_MENU"},
        Case{"CycleSound = BACK ", true, "BACK"}, Case{"PauseSound=", true, ""},
        Case{"CycleSound=  ", true, ""}, Case{"CycleSound=" + longest, true, longest},
        Case{"CycleSound=" + longest + "A", false, ""}, Case{"CycleSound=BAD-NAME", false, ""},
        Case{"SoundSet=two words", false, ""}, Case{"PauseSound", false, ""}}) {
    const SettingsLine effect = ReadSettingsLine(c.line);
    EXPECT_EQ(effect.outcome, c.valid ? LineOutcome::OptionSet : LineOutcome::InvalidSetting)
        << c.line;
    if (c.valid) {
      EXPECT_EQ(effect.text, c.name) << c.line;
    }
  }
}

// TextScale: the float form, above 0 and at most 2. 0 means the line is an
// invalid setting.
TEST(SettingsLine, TextScaleValues) {
  struct Case {
    const char* line;
    float scale;
  };
  // 2.0000001 passes the upper bound because the nearest float is exactly 2: floats just above 2
  // lie about 0.00000024 apart. 2.001 stays above 2 as a float and is refused. Text after the
  // number, as in "0.6 big", does not make the line invalid.
  for (const Case& c :
       {Case{"TextScale=0.5", 0.5f}, Case{"TextScale = 2 ", 2.0f}, Case{"TextScale=.35", 0.35f},
        Case{"TextScale=1e-3", 0.001f}, Case{"TextScale=2.0000001", 2.0f},
        Case{"TextScale=0.6 big", 0.6f}, Case{"TextScale=0", 0}, Case{"TextScale=-0.5", 0},
        Case{"TextScale=2.001", 0}, Case{"TextScale=3", 0}, Case{"TextScale=big", 0},
        Case{"TextScale=", 0}, Case{"TextScale", 0}, Case{"TextScale=nan", 0},
        Case{"TextScale=1e50", 0}}) {
    const SettingsLine effect = ReadSettingsLine(c.line);
    EXPECT_EQ(effect.setting, SettingName::TextScale) << c.line;
    if (c.scale == 0) {
      EXPECT_EQ(effect.outcome, LineOutcome::InvalidSetting) << c.line;
    } else {
      ASSERT_EQ(effect.outcome, LineOutcome::OptionSet) << c.line;
      // Compared exactly, without a tolerance: the reader must round to the same float as the
      // compiler does for the literal, for example for .35.
      EXPECT_EQ(effect.real, c.scale) << c.line;
    }
  }
}

// TextColor: R,G,B or R,G,B,A, decimal 0-255 with blanks around each;
// alpha 255 when left out.
TEST(SettingsLine, TextColorValues) {
  struct Case {
    const char* line;
    bool valid;
    TextColor color;
  };
  // Leading zeros do not count, so 0000255 is 255 although it has seven digits. The twenty-digit
  // row is too large for 64 bits and must be refused, not wrapped into range. Signs, hex,
  // fractions, empty parts and a fifth part are refused as well.
  for (const Case& c : {Case{"TextColor=255,128,0", true, {255, 128, 0, 255}},
                        Case{"TextColor=10,20,30,40", true, {10, 20, 30, 40}},
                        Case{"TextColor = 0 , 0,\t0 , 0 \r", true, {0, 0, 0, 0}},
                        Case{"TextColor=007,255,255", true, {7, 255, 255, 255}},
                        Case{"TextColor=256,0,0", false, {}},
                        Case{"TextColor=0,0,0,256", false, {}},
                        Case{"TextColor=255,255", false, {}},
                        Case{"TextColor=255", false, {}},
                        Case{"TextColor=1,2,3,4,5", false, {}},
                        Case{"TextColor=1,,3", false, {}},
                        Case{"TextColor=1,2,3,", false, {}},
                        Case{"TextColor= , , ", false, {}},
                        Case{"TextColor=", false, {}},
                        Case{"TextColor", false, {}},
                        Case{"TextColor=-1,0,0", false, {}},
                        Case{"TextColor=+1,0,0", false, {}},
                        Case{"TextColor=1 0,0,0", false, {}},
                        Case{"TextColor=white", false, {}},
                        Case{"TextColor=0x10,0,0", false, {}},
                        Case{"TextColor=1.5,0,0", false, {}},
                        Case{"TextColor=0000255,0,0", true, {255, 0, 0, 255}},
                        Case{"TextColor=99999999999999999999,0,0", false, {}}}) {
    const SettingsLine effect = ReadSettingsLine(c.line);
    EXPECT_EQ(effect.setting, SettingName::TextColor) << c.line;
    EXPECT_EQ(effect.outcome, c.valid ? LineOutcome::OptionSet : LineOutcome::InvalidSetting)
        << c.line;
    if (c.valid) {
      EXPECT_EQ(effect.color, c.color) << c.line;
    }
  }
}

// Named codes come out in one fixed spelling, though KeyValues shows that names are read in any
// case. A code without a name is written as "Key " and its decimal number.
TEST(KeyNames, AreWrittenAsTheTableWritesThem) {
  for (const auto& [code, name] :
       std::vector<std::pair<std::uint32_t, std::string>>{{0x70, "F1"},
                                                          {0x87, "F24"},
                                                          {0x63, "NumPad3"},
                                                          {0x21, "PageUp"},
                                                          {0x22, "PageDown"},
                                                          {0x41, "A"},
                                                          {0x35, "5"},
                                                          {0x2D, "Insert"},
                                                          {192, "Key 192"},
                                                          {1, "Key 1"}}) {
    // The buffer has the full kKeyNameCapacity, and the text in it is read up to its terminating
    // NUL.
    char text[kKeyNameCapacity];
    FormatKeyName(code, text);
    EXPECT_EQ(std::string(text), name);
    // Only real names must read back to their code; the "Key 192" form is not held to that.
    if (!name.starts_with("Key ")) {
      // A name that fails to parse becomes 0, which is no code in the table, so the check fails
      // with a plain mismatch.
      EXPECT_EQ(ParseKeyName(text).value_or(0), code) << name;
    }
  }
}

}  // namespace
