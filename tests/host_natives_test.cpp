// Each game operation as the hook sees it: hash, the 64-bit slots pushed in
// order, and how the result is read.
#include <bit>
#include <cstdio>
#include <cstring>

#include "host/host_natives.h"
#include "test_support.h"

using namespace hourvane;

namespace {

std::uint64_t Addr(const char* text) { return reinterpret_cast<std::uintptr_t>(text); }
std::uint64_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

using HostNatives = SimTest;

TEST_F(HostNatives, ClockReadsTakeTheLow32BitsOfTheResult) {
  SimGame().hour = 23;
  SimGame().minute = 59;
  EXPECT_EQ(GetClockHour(), 23);
  EXPECT_EQ(GetClockMinute(), 59);
  const auto natives = RecordedNatives();
  ASSERT_EQ(natives.size(), 2u);
  EXPECT_EQ(natives[0].hash, 0xC82CF208C2B19199ull);
  EXPECT_EQ(natives[1].hash, 0x4E162231B823DBBFull);
  EXPECT_TRUE(natives[0].pushed.empty());
  EXPECT_TRUE(natives[1].pushed.empty());
  EXPECT_EQ(natives[0].result >> 32, kHighHalfNoise >> 32) << "the sim must fill the high half";
}

TEST_F(HostNatives, IntegerArgumentsAreZeroExtended) {
  SetClockTime(7, 45, 0);
  SetClockTime(-1, -2, 0);
  PauseClock(1);
  PauseClock(0);
  const auto natives = RecordedNatives();
  ASSERT_EQ(natives.size(), 4u);
  EXPECT_EQ(natives[0].hash, 0x3A52C59FFB2DEED8ull);
  EXPECT_EQ(natives[0].pushed, (std::vector<std::uint64_t>{7, 45, 0}));
  EXPECT_EQ(natives[1].pushed, (std::vector<std::uint64_t>{0xFFFFFFFFull, 0xFFFFFFFEull, 0}));
  EXPECT_EQ(natives[2].hash, 0x4D1A590C92BF377Eull);
  EXPECT_EQ(natives[2].pushed, (std::vector<std::uint64_t>{1, 0}));
  EXPECT_EQ(natives[3].pushed, (std::vector<std::uint64_t>{0, 0}));
  EXPECT_FALSE(SimGame().paused);
  EXPECT_EQ(SimGame().hour, -1);
}

// The game's own menus pass (true, 0) after the names; so do we.
TEST_F(HostNatives, SoundPushesNameAndSetAsAddressesThenOneAndZero) {
  const char name[] = "SELECT";
  const char set[] = "HUD_SHOP_SOUNDSET";
  PlayFrontendSound(name, set);
  const auto natives = RecordedNatives();
  ASSERT_EQ(natives.size(), 1u);
  EXPECT_EQ(natives[0].hash, 0x67C540AA08E4A6F5ull);
  EXPECT_EQ(natives[0].pushed, (std::vector<std::uint64_t>{Addr(name), Addr(set), 1, 0}));
  ASSERT_EQ(SimGame().sounds.size(), 1u);
  EXPECT_EQ(SimGame().sounds[0].name, "SELECT");
  EXPECT_EQ(SimGame().sounds[0].soundSet, "HUD_SHOP_SOUNDSET");
  EXPECT_EQ(SimGame().sounds[0].flag, 1);
  EXPECT_TRUE(SimGame().sounds[0].heard);
}

// Only pairs the game has are heard: the names of another game are taken
// without complaint and play nothing.
TEST_F(HostNatives, OnlySoundsTheGameHasAreHeard) {
  PlayFrontendSound("SELECT", "HUD_FRONTEND_DEFAULT_SOUNDSET");
  PlayFrontendSound("TOGGLE_ON", "HUD_FRONTEND_DEFAULT_SOUNDSET");
  PlayFrontendSound("JOURNAL_WRITE", "HUD_FRONTEND_DEFAULT_SOUNDSET");
  PlayFrontendSound("BACK", "HUD_SHOP_SOUNDSET");
  PlayFrontendSound("nav_left", "pause_menu_soundset");  // the game hashes names without case
  PlayFrontendSound("BACK", "PAUSE_MENU_SOUNDSET");
  std::vector<bool> heard;
  for (const SoundPlayed& sound : SimGame().sounds) heard.push_back(sound.heard);
  EXPECT_EQ(heard, (std::vector<bool>{false, false, true, true, true, false}));
}

// The style natives: (scale, scale) as float bit patterns, then r, g, b, a;
// a text takes the style in effect when it is drawn, not when it is rendered.
TEST_F(HostNatives, StyleNativesSetTheSharedStyleThatADrawTakes) {
  SetTextScale(0.5f, 0.75f);
  SetTextColor(255, 128, 0, 200);
  DrawScreenText(0.5f, 0.5f, "styled");
  SetTextScale(0.2f, 0.2f);
  const auto natives = RecordedNatives();
  ASSERT_EQ(natives.size(), 5u);
  EXPECT_EQ(natives[0].hash, 0xA1253A3C870B6843ull);
  EXPECT_EQ(natives[0].pushed, (std::vector<std::uint64_t>{Bits(0.5f), Bits(0.75f)}));
  EXPECT_EQ(natives[1].hash, 0x16FA5CE47F184F1Eull);
  EXPECT_EQ(natives[1].pushed, (std::vector<std::uint64_t>{255, 128, 0, 200}));
  scriptWait(0);
  ASSERT_EQ(SimGame().texts.size(), 1u);
  EXPECT_EQ(SimGame().texts[0].style, (TextStyle{0.5f, 0.75f, 255, 128, 0, 200}));
  EXPECT_EQ(SimGame().textStyle.xScale, 0.2f);
}

TEST_F(HostNatives, DrawMakesATextHandleThenDrawsItWithFloatBitPatterns) {
  const char text[] = "Time paused!";
  DrawScreenText(0.25f, 0.1f, text);
  const auto natives = RecordedNatives();
  ASSERT_EQ(natives.size(), 2u);
  EXPECT_EQ(natives[0].hash, 0xFA925AC00EB830B9ull);
  ASSERT_EQ(natives[0].pushed.size(), 3u);
  EXPECT_EQ(natives[0].pushed[0], 10u);
  EXPECT_STREQ(reinterpret_cast<const char*>(natives[0].pushed[1]), "LITERAL_STRING");
  EXPECT_EQ(natives[0].pushed[2], Addr(text));
  // _BG_DISPLAY_TEXT: the one display native that draws on current builds.
  // The handle is passed on whole, all 64 bits.
  EXPECT_EQ(natives[1].hash, 0x16794E044C9EFB58ull);
  EXPECT_EQ(natives[1].pushed,
            (std::vector<std::uint64_t>{natives[0].result, Bits(0.25f), Bits(0.1f)}));
  EXPECT_NE(natives[0].result >> 32, 0u);

  EXPECT_TRUE(SimGame().texts.empty()) << "nothing is on screen before the frame is rendered";
  scriptWait(0);
  ASSERT_EQ(SimGame().texts.size(), 1u);
  EXPECT_EQ(SimGame().texts[0].text, "Time paused!");
  EXPECT_EQ(SimGame().texts[0].x, 0.25f);
  EXPECT_EQ(SimGame().texts[0].y, 0.1f);
  EXPECT_EQ(SimGame().badTextHandles, 0u);
}

// The simulated game plays today's build: what reaches its screen is what it
// rendered, not which calls were made.
TEST_F(HostNatives, TheOldDisplayNativeDrawsNothingOnCurrentBuilds) {
  const char text[] = "Time paused!";
  nativeInit(0xFA925AC00EB830B9ull);
  nativePush64(10);
  nativePush64(Addr("LITERAL_STRING"));
  nativePush64(Addr(text));
  const std::uint64_t handle = *nativeCall();
  nativeInit(0xD79334A4BB99BAD1ull);  // _DISPLAY_TEXT, a no-op since build 1436
  nativePush64(handle);
  nativePush64(Bits(0.5f));
  nativePush64(Bits(0.5f));
  nativeCall();
  scriptWait(0);
  EXPECT_TRUE(SimGame().texts.empty());
  EXPECT_EQ(SimGame().noOpCalls, 1u);
  EXPECT_EQ(SimGame().fault, "");
  SimGame().noOpCalls = 0;  // done on purpose here
}

struct BadCall {
  const char* name;
  std::uint64_t hash;
  int pushes;
  const char* fault;
};
void PrintTo(const BadCall& c, std::ostream* os) { *os << c.name; }
class GameRefuses : public SimTest, public ::testing::WithParamInterface<BadCall> {};

TEST_P(GameRefuses, ACallItCannotTakeFaultsAndNamesTheHash) {
  const BadCall& c = GetParam();
  nativeInit(c.hash);
  for (int i = 0; i < c.pushes; ++i) nativePush64(0);
  EXPECT_EQ(*nativeCall(), 0u);
  EXPECT_EQ(SimGame().fault, c.fault);
  SimGame().fault.clear();  // expected here
}

INSTANTIATE_TEST_SUITE_P(
    Calls, GameRefuses,
    ::testing::Values(
        BadCall{"unknownHash", 0x1234567890ABCDEFull, 0,
                "unknown native 0x1234567890ABCDEF (game build 1491)"},
        BadCall{"tooFewArguments", 0x3A52C59FFB2DEED8ull, 2,
                "native 0x3A52C59FFB2DEED8 (SET_CLOCK_TIME) takes 3 arguments, called with 2"},
        BadCall{"tooManyArguments", 0x4D1A590C92BF377Eull, 3,
                "native 0x4D1A590C92BF377E (PAUSE_CLOCK) takes 2 arguments, called with 3"}),
    [](const auto& info) { return std::string(info.param.name); });

// A script that makes such a call is stopped there, and the run says so.
TEST_F(HostNatives, AFaultEndsTheScriptsRun) {
  static int passes = 0;
  passes = 0;
  scriptRegister(nullptr, [] {
    for (;;) {
      if (++passes == 3) {
        nativeInit(0xDEADBEEFull);
        nativeCall();
      }
      scriptWait(0);
    }
  });
  EXPECT_FALSE(SimRunScript(10000));
  EXPECT_EQ(passes, 3);
  EXPECT_EQ(SimGame().fault, "unknown native 0x00000000DEADBEEF (game build 1491)");
  SimGame().fault.clear();
}

// The game reads a drawn text when it renders the frame, through the pointer
// it was given: text changed before the script yields shows changed.
TEST_F(HostNatives, TextIsReadWhenTheFrameIsRendered) {
  char buffer[16] = "first";
  DrawScreenText(0.5f, 0.5f, buffer);
  std::snprintf(buffer, sizeof buffer, "second");
  scriptWait(0);
  DrawScreenText(0.5f, 0.5f, buffer);
  std::snprintf(buffer, sizeof buffer, "third");
  scriptWait(0);
  ASSERT_EQ(SimGame().texts.size(), 2u);
  EXPECT_EQ(SimGame().texts[0].text, "second");
  EXPECT_EQ(SimGame().texts[1].text, "third");
  EXPECT_EQ(SimGame().texts[1].frame, SimGame().texts[0].frame + 1);
}

}  // namespace
