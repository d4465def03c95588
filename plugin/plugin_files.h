// The files the plug-in uses, by bare name: the game process's working
// folder, which is the game's own folder.
#pragma once

namespace hourvane {

inline constexpr char kSettingsFileName[] = "Hourvane.ini";
inline constexpr char kEventLogFileName[] = "time.log";

}  // namespace hourvane
