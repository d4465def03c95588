// What one line of the settings file does, read on its own.
#include "settings/settings_line.h"
#include "test_support.h"

namespace {

TEST(SettingsLine, SaysWhatEachLineDoes) {
  struct Case {
    const char* line;
    SettingsKey key;
    LineVerdict verdict;
    bool trailing;
  };
  for (const Case& c : {Case{"Time1=6,0", SettingsKey::Time, LineVerdict::PresetAdded, false},
                        Case{"Time3=20,15 evening", SettingsKey::Time, LineVerdict::PresetAdded, true},
                        Case{"Time1", SettingsKey::Time, LineVerdict::TimeWithoutEquals, false},
                        Case{"Time5=dawn", SettingsKey::Time, LineVerdict::TimeWithoutComma, false},
                        Case{"Time6=dusk,0", SettingsKey::Time, LineVerdict::InvalidTimeEntry, false},
                        Case{"Time4=25,0", SettingsKey::Time, LineVerdict::InvalidTime, false},
                        Case{"TextXY=1", SettingsKey::TextX, LineVerdict::OptionSet, false},
                        Case{"DisplayDuration=2s", SettingsKey::DisplayDuration, LineVerdict::OptionSet, true},
                        Case{"TextY=x", SettingsKey::TextY, LineVerdict::InvalidSetting, false},
                        Case{"; Time1=6,0", SettingsKey::None, LineVerdict::Ignored, false}}) {
    const SettingsLine effect = ReadSettingsLine(c.line);
    EXPECT_EQ(effect.key, c.key) << c.line;
    EXPECT_EQ(effect.verdict, c.verdict) << c.line;
    EXPECT_EQ(effect.trailingText, c.trailing) << c.line;
  }
}

}  // namespace
