// A UTF-8 name as Windows' wide-character calls take it, through the
// toolchain's own declarations. For the Windows implementations only.
#pragma once

#include <windows.h>

#include <cstdio>
#include <vector>

namespace hourvane {

// Converts `utf8` into `wide`; false when it does not fit or is not UTF-8.
inline bool ToWidePath(const char* utf8, wchar_t* wide, int capacity) {
  return MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, capacity) > 0;
}

// The length `utf8` needs as a wide name, its NUL included; 0 when it is not
// UTF-8.
inline int WidePathLength(const char* utf8) {
  return MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
}

// Opens the file of the UTF-8 name `utf8` for reading, in binary, through
// its wide name; nullptr when it cannot.
inline std::FILE* OpenWideForReading(const char* utf8) {
  const int length = WidePathLength(utf8);
  if (length <= 0) return nullptr;
  std::vector<wchar_t> wide(static_cast<std::size_t>(length));
  if (!ToWidePath(utf8, wide.data(), length)) return nullptr;
  return _wfopen(wide.data(), L"rb");
}

}  // namespace hourvane
