// The six game operations, each one native call through the hook:
// nativeInit(hash), one nativePush64 per argument, nativeCall.
#pragma once

#include <cstdint>


// The text kind the game's text natives take for plain, untranslated text.
inline constexpr char kLiteralStringKind[] = "LITERAL_STRING";
inline constexpr std::int32_t kLiteralStringType = 10;

std::int32_t GetClockHour();
std::int32_t GetClockMinute();
void SetClockTime(std::int32_t hour, std::int32_t minute, std::int32_t second);
// 1 stops the game clock, 0 lets it run.
void PauseClock(std::int32_t flag);
void PlayFrontendSound(const char* name, const char* soundSet);
// Shows `text` at (x, y) for the current frame only. The game reads the text
// when it renders the frame, after the script has yielded: `text` must stay
// valid and unchanged until the next frame pass begins.
void DrawScreenText(float x, float y, const char* text);
