// The module's life under the hook: registration at load, unregistration at
// unload, and the one script function the hook runs.
#pragma once

#include <cstdint>

#include "host/script_hook.h"

inline constexpr std::uint32_t kProcessDetach = 0;
inline constexpr std::uint32_t kProcessAttach = 1;

// The DLL entry point. Always returns TRUE (1).
extern "C" int DllMain(ModuleHandle module, std::uint32_t reason, void* reserved);

// Runs the controller; never returns by itself.
void RunScript();
