// The game operations, each one native call through the hook:
// nativeInit(hash), one nativePush64 per argument, nativeCall.
#pragma once

#include <cstdint>

namespace hourvane {

// The text kind the game's text natives take for plain, untranslated text.
inline constexpr char kLiteralStringKind[] = "LITERAL_STRING";
inline constexpr std::int32_t kLiteralStringType = 10;

std::int32_t GetClockHour();
std::int32_t GetClockMinute();
void SetClockTime(std::int32_t hour, std::int32_t minute, std::int32_t second);
// 1 stops the game clock, 0 lets it run.
void PauseClock(std::int32_t flag);
// Plays the sound as the game's own menus do (their flag true, then 0).
void PlayFrontendSound(const char* name, const char* soundSet);
// The style of the texts drawn after it. It is one state of the game, shared
// by every script, so whoever draws sets it right before each text.
void SetTextScale(float xScale, float yScale);
// Red, green, blue and alpha, each 0 to 255.
void SetTextColor(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha);
// Whether the player uses keyboard and mouse (rather than a pad) for the
// controls of `controlIndex`.
bool IsUsingKeyboardAndMouse(std::int32_t controlIndex);
// Whether the control `control` (its hash) of `controlIndex` is held now.
bool IsDisabledControlPressed(std::int32_t controlIndex, std::uint32_t control);
// Whether a mission runs: missions set and pause the clock themselves.
bool GetMissionFlag();
// The clock's pace, in real milliseconds per game minute; and setting it.
std::int32_t GetMsPerGameMinute();
void SetMsPerGameMinute(std::int32_t msPerGameMinute);

// Shows `text` at (x, y) for the current frame only. The game reads the text
// when it renders the frame, after the script has yielded: `text` must stay
// valid and unchanged until the next frame pass begins.
void DrawScreenText(float x, float y, const char* text);

}  // namespace hourvane
