/*
 * Opens a file for binary reading from a UTF-8 path, which Windows needs as wide characters and
 * other systems pass to fopen unchanged.
 */
#include "settings/file_open.h"

#ifdef _WIN32
#include <cwchar>
#include <vector>

extern "C" __declspec(dllimport) int __stdcall MultiByteToWideChar(unsigned codePage, unsigned long flags,
                                                                   const char* text, int length, wchar_t* wide,
                                                                   int wideLength);
#endif

namespace hourvane {

#ifdef _WIN32
std::FILE* OpenFileForReading(const char* utf8Path) {
  constexpr unsigned kUtf8 = 65001;
  // Length -1 reads up to the NUL and counts it, so the vector needs no extra element.
  const int length = MultiByteToWideChar(kUtf8, 0, utf8Path, -1, nullptr, 0);
  if (length <= 0) return nullptr;
  std::vector<wchar_t> wide(static_cast<std::size_t>(length));
  MultiByteToWideChar(kUtf8, 0, utf8Path, -1, wide.data(), length);
  return _wfopen(wide.data(), L"rb");
}
#else
std::FILE* OpenFileForReading(const char* utf8Path) { return std::fopen(utf8Path, "rb"); }
#endif

}  // namespace hourvane
