/*
 * Converts the path to UTF-16, first measuring, then filling the buffer; a failed conversion or
 * open gives null.
 */
#include "host/file_open.h"

#include <vector>

#include "host/utf8_path_win.h"

namespace hourvane {

std::FILE* OpenFileForReading(const char* utf8Path) {
  const int length = WidePathLength(utf8Path);
  if (length <= 0) return nullptr;
  std::vector<wchar_t> wide(static_cast<std::size_t>(length));
  if (!ToWidePath(utf8Path, wide.data(), length)) return nullptr;
  return _wfopen(wide.data(), L"rb");
}

}  // namespace hourvane
