// Every game native the plug-in calls, in one table: name, hash, what it
// takes and gives, and the game builds on which it does its work. The host
// operations take their hashes from here, and so do the simulated game and
// the stand-in hook, so the three cannot drift apart.
//
// Facts from the community reference of the game's natives, checked against
// mods that work on current builds. Players run builds 1491 and later, the
// oldest one the current script hook supports.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hourvane {

// The oldest game build in players' hands; the simulated game plays it.
inline constexpr std::uint32_t kOldestSupportedGameBuild = 1491;

enum class NativeArg : std::uint8_t {
  Int,         // 32-bit integer, zero-extended into its slot
  Bool,        // 0 or 1, as an Int
  Float,       // 32-bit float's bit pattern in the low half
  Text,        // address of NUL-terminated text
  TextHandle,  // a var-string handle, all 64 bits
  Unused,      // a slot the native does not read; we push 0
};

enum class NativeResult : std::uint8_t {
  None,        // nothing worth reading
  Int,         // low 32 bits
  TextHandle,  // all 64 bits, handed to a display native in the same frame
};

enum class NativeId : std::uint8_t {
  GetClockHours,
  GetClockMinutes,
  SetClockTime,
  PauseClock,
  PlaySoundFrontend,
  CreateVarString,
  BgDisplayText,
  DisplayText,  // does nothing on current builds; kept so the game model knows it
  BgSetTextScale,
  BgSetTextColor,
  IsUsingKeyboardAndMouse,
  IsDisabledControlPressed,
  GetMissionFlag,
  GetMsPerGameMinute,
  SetMsPerGameMinute,
};

struct NativeEntry {
  NativeId id;
  const char* name;
  std::uint64_t hash;
  std::uint8_t argCount;
  NativeArg args[4];
  NativeResult result;
  std::uint32_t sinceBuild;      // first build that has it
  std::uint32_t noOpSinceBuild;  // 0: works on every build since; else a no-op from this build on
};

inline constexpr NativeEntry kNativeTable[] = {
    {NativeId::GetClockHours,
     "GET_CLOCK_HOURS",
     0xC82CF208C2B19199ull,
     0,
     {},
     NativeResult::Int,
     1207,
     0},
    {NativeId::GetClockMinutes,
     "GET_CLOCK_MINUTES",
     0x4E162231B823DBBFull,
     0,
     {},
     NativeResult::Int,
     1207,
     0},
    {NativeId::SetClockTime,
     "SET_CLOCK_TIME",
     0x3A52C59FFB2DEED8ull,
     3,
     {NativeArg::Int, NativeArg::Int, NativeArg::Int},
     NativeResult::None,
     1207,
     0},
    {NativeId::PauseClock,
     "PAUSE_CLOCK",
     0x4D1A590C92BF377Eull,
     2,
     {NativeArg::Bool, NativeArg::Unused},
     NativeResult::None,
     1207,
     0},
    {NativeId::PlaySoundFrontend,
     "PLAY_SOUND_FRONTEND",
     0x67C540AA08E4A6F5ull,
     4,
     {NativeArg::Text, NativeArg::Text, NativeArg::Bool, NativeArg::Unused},
     NativeResult::None,
     1207,
     0},
    {NativeId::CreateVarString,
     "_CREATE_VAR_STRING",
     0xFA925AC00EB830B9ull,
     3,
     {NativeArg::Int, NativeArg::Text, NativeArg::Text},
     NativeResult::TextHandle,
     1207,
     0},
    {NativeId::BgDisplayText,
     "_BG_DISPLAY_TEXT",
     0x16794E044C9EFB58ull,
     3,
     {NativeArg::TextHandle, NativeArg::Float, NativeArg::Float},
     NativeResult::None,
     1355,
     0},
    {NativeId::DisplayText,
     "_DISPLAY_TEXT",
     0xD79334A4BB99BAD1ull,
     3,
     {NativeArg::TextHandle, NativeArg::Float, NativeArg::Float},
     NativeResult::None,
     1207,
     1436},
    // The style _BG_DISPLAY_TEXT draws with: one state of the game, shared by
    // every script, which the game's own scripts never set.
    {NativeId::BgSetTextScale,
     "_BG_SET_TEXT_SCALE",
     0xA1253A3C870B6843ull,
     2,
     {NativeArg::Float, NativeArg::Float},
     NativeResult::None,
     1355,
     0},
    {NativeId::BgSetTextColor,
     "_BG_SET_TEXT_COLOR",
     0x16FA5CE47F184F1Eull,
     4,
     {NativeArg::Int, NativeArg::Int, NativeArg::Int, NativeArg::Int},
     NativeResult::None,
     1355,
     0},
    // The pad: which device the player uses, and a control held now even
    // where the game has disabled it (menus are open, a cutscene runs).
    {NativeId::IsUsingKeyboardAndMouse,
     "IS_USING_KEYBOARD_AND_MOUSE",
     0xA571D46727E2B718ull,
     1,
     {NativeArg::Int},
     NativeResult::Int,
     1207,
     0},
    {NativeId::IsDisabledControlPressed,
     "IS_DISABLED_CONTROL_PRESSED",
     0xE2587F8CBBD87B1Dull,
     2,
     {NativeArg::Int, NativeArg::Int},
     NativeResult::Int,
     1207,
     0},
    // True while a mission runs: missions set and pause the clock themselves.
    {NativeId::GetMissionFlag,
     "GET_MISSION_FLAG",
     0xB15CD1CF58771DE1ull,
     0,
     {},
     NativeResult::Int,
     1207,
     0},
    // The clock's pace: real milliseconds per game minute. The game's own
    // scripts set it (2000 is the standard pace, a day of 48 minutes).
    {NativeId::GetMsPerGameMinute,
     "GET_MILLISECONDS_PER_GAME_MINUTE",
     0xE4CB8D126501EC52ull,
     0,
     {},
     NativeResult::Int,
     1207,
     0},
    {NativeId::SetMsPerGameMinute,
     "_SET_MILLISECONDS_PER_GAME_MINUTE",
     0x04EEDB3848DACF68ull,
     1,
     {NativeArg::Int},
     NativeResult::None,
     1207,
     0},
};

inline constexpr std::size_t kNativeCount = sizeof kNativeTable / sizeof kNativeTable[0];

constexpr const NativeEntry& Native(NativeId id) {
  return kNativeTable[static_cast<std::size_t>(id)];
}
constexpr std::uint64_t NativeHash(NativeId id) { return Native(id).hash; }

// The entry of `hash`, or nullptr for a hash not in the table.
constexpr const NativeEntry* FindNative(std::uint64_t hash) {
  for (const NativeEntry& entry : kNativeTable) {
    if (entry.hash == hash) return &entry;
  }
  return nullptr;
}

// Whether the native exists on `build`, and whether it does anything there.
constexpr bool NativeExistsOn(const NativeEntry& entry, std::uint32_t build) {
  return build >= entry.sinceBuild;
}
constexpr bool NativeWorksOn(const NativeEntry& entry, std::uint32_t build) {
  return NativeExistsOn(entry, build) &&
         (entry.noOpSinceBuild == 0 || build < entry.noOpSinceBuild);
}

// The table is indexed by NativeId; keep the two in the same order.
static_assert([] {
  for (std::size_t i = 0; i < kNativeCount; ++i) {
    if (static_cast<std::size_t>(kNativeTable[i].id) != i) return false;
  }
  return true;
}());

}  // namespace hourvane
