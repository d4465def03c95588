// The module's life under the hook: registration at load, unregistration at
// unload, and the one script function the hook runs.
#pragma once

#include <cstdint>

#include "host/script_hook.h"

// The DLL entry point, by the name Windows calls. Always returns TRUE (1).
extern "C" int DllMain(ModuleHandle module, std::uint32_t reason, void* reserved);

namespace hourvane {

inline constexpr std::uint32_t kProcessDetach = 0;
inline constexpr std::uint32_t kProcessAttach = 1;

// Runs the controller; never returns by itself.
void RunScript();

}  // namespace hourvane
