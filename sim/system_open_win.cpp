// The Windows tool opens a file by its UTF-8 name through UTF-16, as the
// plug-in does (host/file_open_win.cpp).
#include <vector>

#include "host/utf8_path_win.h"
#include "sim/sim_files.h"

namespace hourvane {

std::FILE* OpenOnTheSystem(const char* utf8Path) {
  const int length = WidePathLength(utf8Path);
  if (length <= 0) return nullptr;
  std::vector<wchar_t> wide(static_cast<std::size_t>(length));
  if (!ToWidePath(utf8Path, wide.data(), length)) return nullptr;
  return _wfopen(wide.data(), L"rb");
}

}  // namespace hourvane
