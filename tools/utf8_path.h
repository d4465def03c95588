// A path from a name in UTF-8, the tools' encoding on every build (Windows
// would read a plain std::string in its ANSI code page).
#pragma once

#include <filesystem>
#include <string>

inline std::filesystem::path PathFromUtf8(const std::string& name) {
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}
