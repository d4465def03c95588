/*
 * Supplies the Windows tick through a GetTickCount declared here by hand.
 */
#include "host/tick_counter.h"

extern "C" __declspec(dllimport) unsigned long __stdcall GetTickCount();

namespace hourvane {

std::uint32_t ReadTickCount() { return static_cast<std::uint32_t>(GetTickCount()); }

}  // namespace hourvane
