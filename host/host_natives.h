// The six game operations, each one native call through the hook:
// nativeInit(hash), one nativePush64 per argument, nativeCall.
#pragma once

#include <cstdint>

namespace native_hash {
inline constexpr std::uint64_t kGetClockHour = 0xC82CF208C2B19199ull;
inline constexpr std::uint64_t kGetClockMinute = 0x4E162231B823DBBFull;
inline constexpr std::uint64_t kSetClockTime = 0x3A52C59FFB2DEED8ull;
inline constexpr std::uint64_t kPauseClock = 0x4D1A590C92BF377Eull;
inline constexpr std::uint64_t kPlayFrontendSound = 0x67C540AA08E4A6F5ull;
inline constexpr std::uint64_t kCreateScreenText = 0xFA925AC00EB830B9ull;
inline constexpr std::uint64_t kDrawScreenText = 0xD79334A4BB99BAD1ull;
}  // namespace native_hash

// The text kind the game's text natives take for plain, untranslated text.
inline constexpr char kLiteralStringKind[] = "LITERAL_STRING";
inline constexpr std::int32_t kLiteralStringType = 10;

std::int32_t GetClockHour();
std::int32_t GetClockMinute();
void SetClockTime(std::int32_t hour, std::int32_t minute, std::int32_t second);
// 1 stops the game clock, 0 lets it run.
void PauseClock(std::int32_t flag);
void PlayFrontendSound(const char* name, const char* soundSet);
// Shows `text` at (x, y) for the current frame only.
void DrawScreenText(float x, float y, const char* text);
