/*
 * Wraps each game operation in the hook's call sequence: nativeInit with the hash, the arguments
 * pushed in the native's order, then nativeCall, whose result is read through a pointer. The push
 * helpers add to whichever call was begun last, so no other native may be started before
 * nativeCall ends the sequence.
 */
#include "host/host_natives.h"

#include <bit>

#include "host/native_table.h"
#include "host/script_hook.h"

namespace hourvane {

namespace {

// Each argument fills one 64-bit slot: a 32-bit integer zero-extended, a float
// as its bit pattern in the low half, text as its address.
void PushInt(std::int32_t value) {
  // The step through uint32 stops sign extension: -1 fills the slot as 0x00000000FFFFFFFF, not as
  // 64 set bits.
  nativePush64(static_cast<std::uint64_t>(static_cast<std::uint32_t>(value)));
}
// The bits are kept, not the number converted: 1.0f is pushed as 0x3F800000.
void PushFloat(float value) { nativePush64(std::bit_cast<std::uint32_t>(value)); }
void PushText(const char* text) { nativePush64(reinterpret_cast<std::uintptr_t>(text)); }

std::int32_t ReadLow32(const std::uint64_t* result) {
  // Only the low half of the slot counts; 0xFFFFFFFF there comes back as -1.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(*result));
}

}  // namespace

std::int32_t GetClockHour() {
  nativeInit(NativeHash(NativeId::GetClockHours));
  return ReadLow32(nativeCall());
}

std::int32_t GetClockMinute() {
  nativeInit(NativeHash(NativeId::GetClockMinutes));
  return ReadLow32(nativeCall());
}

void SetClockTime(std::int32_t hour, std::int32_t minute, std::int32_t second) {
  nativeInit(NativeHash(NativeId::SetClockTime));
  PushInt(hour);
  PushInt(minute);
  PushInt(second);
  nativeCall();
}

void PauseClock(std::int32_t flag) {
  nativeInit(NativeHash(NativeId::PauseClock));
  PushInt(flag);
  PushInt(0);
  nativeCall();
}

void PlayFrontendSound(const char* name, const char* soundSet) {
  nativeInit(NativeHash(NativeId::PlaySoundFrontend));
  PushText(name);
  PushText(soundSet);
  PushInt(1);
  PushInt(0);
  nativeCall();
}

void SetTextScale(float xScale, float yScale) {
  nativeInit(NativeHash(NativeId::BgSetTextScale));
  PushFloat(xScale);
  PushFloat(yScale);
  nativeCall();
}

void SetTextColor(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha) {
  nativeInit(NativeHash(NativeId::BgSetTextColor));
  PushInt(red);
  PushInt(green);
  PushInt(blue);
  PushInt(alpha);
  nativeCall();
}

bool IsUsingKeyboardAndMouse(std::int32_t controlIndex) {
  nativeInit(NativeHash(NativeId::IsUsingKeyboardAndMouse));
  PushInt(controlIndex);
  return ReadLow32(nativeCall()) != 0;
}

bool IsDisabledControlPressed(std::int32_t controlIndex, std::uint32_t control) {
  nativeInit(NativeHash(NativeId::IsDisabledControlPressed));
  PushInt(controlIndex);
  // A hash of 0x80000000 or more turns negative here, but PushInt puts the same 32 bits into the
  // slot.
  PushInt(static_cast<std::int32_t>(control));
  return ReadLow32(nativeCall()) != 0;
}

bool GetMissionFlag() {
  nativeInit(NativeHash(NativeId::GetMissionFlag));
  return ReadLow32(nativeCall()) != 0;
}

std::int32_t GetMsPerGameMinute() {
  nativeInit(NativeHash(NativeId::GetMsPerGameMinute));
  return ReadLow32(nativeCall());
}

void SetMsPerGameMinute(std::int32_t msPerGameMinute) {
  nativeInit(NativeHash(NativeId::SetMsPerGameMinute));
  PushInt(msPerGameMinute);
  nativeCall();
}

void DrawScreenText(float x, float y, const char* text) {
  nativeInit(NativeHash(NativeId::CreateVarString));
  PushInt(kLiteralStringType);
  PushText(kLiteralStringKind);
  PushText(text);
  // The handle is copied out before the next native begins, so it does not depend on the result
  // slot staying unchanged.
  const std::uint64_t handle = *nativeCall();

  // The older _DISPLAY_TEXT does nothing since build 1436; this one draws on
  // every build players run, from the same handle and position.
  nativeInit(NativeHash(NativeId::BgDisplayText));
  // Pushed whole: ReadLow32 and PushInt would cut the handle to 32 bits.
  nativePush64(handle);
  PushFloat(x);
  PushFloat(y);
  nativeCall();
}

}  // namespace hourvane
