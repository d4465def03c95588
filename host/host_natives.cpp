#include "host/host_natives.h"

#include <bit>

#include "host/script_hook.h"

namespace {

// Each argument fills one 64-bit slot: a 32-bit integer zero-extended, a float
// as its bit pattern in the low half, text as its address.
void PushInt(std::int32_t value) {
  nativePush64(static_cast<std::uint64_t>(static_cast<std::uint32_t>(value)));
}
void PushFloat(float value) { nativePush64(std::bit_cast<std::uint32_t>(value)); }
void PushText(const char* text) { nativePush64(reinterpret_cast<std::uintptr_t>(text)); }

std::int32_t ReadLow32(const std::uint64_t* result) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(*result));
}

}  // namespace

std::int32_t GetClockHour() {
  nativeInit(native_hash::kGetClockHour);
  return ReadLow32(nativeCall());
}

std::int32_t GetClockMinute() {
  nativeInit(native_hash::kGetClockMinute);
  return ReadLow32(nativeCall());
}

void SetClockTime(std::int32_t hour, std::int32_t minute, std::int32_t second) {
  nativeInit(native_hash::kSetClockTime);
  PushInt(hour);
  PushInt(minute);
  PushInt(second);
  nativeCall();
}

void PauseClock(std::int32_t flag) {
  nativeInit(native_hash::kPauseClock);
  PushInt(flag);
  PushInt(0);
  nativeCall();
}

void PlayFrontendSound(const char* name, const char* soundSet) {
  nativeInit(native_hash::kPlayFrontendSound);
  PushText(name);
  PushText(soundSet);
  PushInt(0);
  PushInt(0);
  nativeCall();
}

void DrawScreenText(float x, float y, const char* text) {
  nativeInit(native_hash::kCreateScreenText);
  PushInt(kLiteralStringType);
  PushText(kLiteralStringKind);
  PushText(text);
  const std::uint64_t handle = *nativeCall();

  nativeInit(native_hash::kDrawScreenText);
  nativePush64(handle);
  PushFloat(x);
  PushFloat(y);
  nativeCall();
}
