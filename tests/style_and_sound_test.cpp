// What the player sees and hears in a game shared with other mods: another
// script sets its own small, dark text style every frame before ours, and
// only sounds the game has are heard.
#include <algorithm>

#include "host/key_state.h"
#include "plugin/module_entry.h"
#include "test_support.h"

using namespace hourvane;

namespace {

ModuleHandle Module() { return reinterpret_cast<ModuleHandle>(std::uintptr_t{0x180000000}); }

struct StyleCase {
  const char* name;
  const char* ini;
  TextStyle style;                  // every text of ours is drawn in it
  std::vector<std::string> sounds;  // name/set, in order
};
void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.name; }

class OwnStyle : public SimTest, public ::testing::WithParamInterface<StyleCase> {};

// F1 during the banner (banner and notice in one frame), then F2 twice.
TEST_P(OwnStyle, EveryTextInOurStyleAndEverySoundHeard) {
  const StyleCase& c = GetParam();
  WriteFileBytes("Hourvane.ini", c.ini);
  Reset({.startTick = 10000, .frameMs = 16, .foreignScript = true});
  DllMain(Module(), 1, nullptr);
  SimScheduleRelease(1000, kKeyF1);
  SimScheduleRelease(8000, kKeyF2);
  SimScheduleRelease(9000, kKeyF2);
  ASSERT_TRUE(SimRunScript(13000));

  std::vector<std::string> shown;
  for (const TextDrawn& t : SimGame().texts) {
    EXPECT_EQ(t.style, c.style) << t.text << " at " << t.tick;
    if (std::find(shown.begin(), shown.end(), t.text) == shown.end()) shown.push_back(t.text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Hourvane v1.3 loaded! F1: Cycle, F2: Pause",
                                             "Time cycle toggled to 6:00!", "Time paused!",
                                             "Time unpaused!"}));

  std::vector<std::string> sounds;
  for (const SoundPlayed& s : SimGame().sounds) {
    EXPECT_TRUE(s.heard) << s.name << " of " << s.soundSet << " is not a sound the game has";
    EXPECT_EQ(s.flag, 1);
    sounds.push_back(s.name + "/" + s.soundSet);
  }
  EXPECT_EQ(sounds, c.sounds);
  // The other script's style is what the game holds between our frames.
  EXPECT_EQ(SimGame().textStyle, kForeignTextStyle);
}

const std::vector<std::string> kDefaultSounds = {
    "SELECT/HUD_SHOP_SOUNDSET", "BACK/HUD_SHOP_SOUNDSET", "BACK/HUD_SHOP_SOUNDSET"};

INSTANTIATE_TEST_SUITE_P(
    Settings, OwnStyle,
    ::testing::Values(StyleCase{"defaults", "", {0.5f, 0.5f, 255, 255, 255, 255}, kDefaultSounds},
                      StyleCase{"configuredScaleAndColor",
                                "TextScale=0.35\nTextColor=255, 200, 0\n",
                                {0.35f, 0.35f, 255, 200, 0, 255},
                                kDefaultSounds},
                      StyleCase{"colorWithAlphaAndOtherSounds",
                                "TextColor=20,40,60,128\nTextScale=1.25\nSoundSet=HUD_PLAYER_MENU\n"
                                "CycleSound=NAV_RIGHT\nPauseSound=MENU_CLOSE\n",
                                {1.25f, 1.25f, 20, 40, 60, 128},
                                {"NAV_RIGHT/HUD_PLAYER_MENU", "MENU_CLOSE/HUD_PLAYER_MENU",
                                 "MENU_CLOSE/HUD_PLAYER_MENU"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each text is preceded by our scale and colour, in the same frame and
// right before it: another script may draw between our frames.
TEST_F(OwnStyle, StyleIsSetRightBeforeEachText) {
  Reset({.startTick = 10000, .frameMs = 16, .foreignScript = true});
  DllMain(Module(), 1, nullptr);
  ASSERT_TRUE(SimRunScript(100));
  const auto natives = RecordedNatives();
  std::vector<std::uint64_t> hashes;
  hashes.reserve(natives.size());
  for (const RecordedNative& n : natives) hashes.push_back(n.hash);
  ASSERT_GE(hashes.size(), 8u);
  for (std::size_t i = 0; i + 3 < hashes.size(); i += 4) {
    EXPECT_EQ(hashes[i], 0xA1253A3C870B6843ull);      // _BG_SET_TEXT_SCALE
    EXPECT_EQ(hashes[i + 1], 0x16FA5CE47F184F1Eull);  // _BG_SET_TEXT_COLOR
    EXPECT_EQ(hashes[i + 2], 0xFA925AC00EB830B9ull);  // the text
    EXPECT_EQ(hashes[i + 3], 0x16794E044C9EFB58ull);  // _BG_DISPLAY_TEXT
  }
  EXPECT_EQ(hashes.size() % 4, 0u);
}

}  // namespace
