#include "host/file_stamp.h"

// Our own declarations of the two Windows functions and the record the
// second one fills.
extern "C" __declspec(dllimport) int __stdcall MultiByteToWideChar(unsigned codePage, unsigned long flags,
                                                                   const char* text, int length, wchar_t* wide,
                                                                   int wideLength);
struct Win32FileAttributeData {
  unsigned long attributes;
  unsigned long creationLow, creationHigh;
  unsigned long accessLow, accessHigh;
  unsigned long writeLow, writeHigh;
  unsigned long sizeHigh, sizeLow;
};
extern "C" __declspec(dllimport) int __stdcall GetFileAttributesExW(const wchar_t* name, int infoLevel, void* data);

namespace hourvane {

FileStamp ReadFileStamp(const char* utf8Path) {
  constexpr unsigned kUtf8 = 65001;
  constexpr int kStandardInfo = 0;  // GetFileExInfoStandard
  wchar_t wide[1024];               // on the stack: no allocation once a second
  if (MultiByteToWideChar(kUtf8, 0, utf8Path, -1, wide, 1024) <= 0) return {};
  Win32FileAttributeData data{};
  if (GetFileAttributesExW(wide, kStandardInfo, &data) == 0) return {};
  return {true, (std::uint64_t{data.writeHigh} << 32) | data.writeLow,
          (std::uint64_t{data.sizeHigh} << 32) | data.sizeLow};
}

}  // namespace hourvane
