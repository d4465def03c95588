// The plug-in's calls into Windows, through the toolchain's own headers: the
// tick counter, and a file's stamp read without opening it.
#include "host/file_stamp.h"
#include "host/tick_counter.h"
#include "host/utf8_path_win.h"

namespace hourvane {

std::uint32_t ReadTickCount() { return static_cast<std::uint32_t>(GetTickCount()); }

FileStamp ReadFileStamp(const char* utf8Path) {
  wchar_t wide[1024];  // on the stack: no allocation once a second
  if (!ToWidePath(utf8Path, wide, 1024)) return {};
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (GetFileAttributesExW(wide, GetFileExInfoStandard, &data) == 0) return {};
  return {true,
          (std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) |
              data.ftLastWriteTime.dwLowDateTime,
          (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow};
}

}  // namespace hourvane
