// Our own declarations of what the script hook exports.
//
// The hook is an MSVC-built C++ library, so its functions carry decorated C++
// names. We declare them here with plain C linkage and let the import library
// built from script_hook.def bind each plain name to its decorated export (see
// that file). The native build links sim/ instead, which defines these same
// plain names.
#pragma once

#include <cstdint>

// The module handle Windows gives DllMain, by the name Windows declares it.
struct HINSTANCE__;  // NOLINT(bugprone-reserved-identifier)

using ModuleHandle = HINSTANCE__*;
using ScriptFunction = void (*)();
// Seven parameters, in the hook's order: virtual-key code, repeat count, scan
// code, extended-key flag, Alt flag, previous-state flag, key-up flag.
using KeyboardCallback = void (*)(std::uint32_t key, std::uint16_t repeatCount,
                                  std::uint8_t scanCode, int isExtended, int withAlt, int wasDown,
                                  int isUp);

extern "C" {
void scriptRegister(ModuleHandle module, ScriptFunction script);
void scriptUnregister(ModuleHandle module);
void keyboardHandlerRegister(KeyboardCallback handler);
void keyboardHandlerUnregister(KeyboardCallback handler);
// Hands control back to the host; 0 resumes at the next frame.
void scriptWait(std::uint32_t milliseconds);
void nativeInit(std::uint64_t hash);
void nativePush64(std::uint64_t value);
std::uint64_t* nativeCall();
}
