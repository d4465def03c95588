// hourvane.exe: the command as Windows users start it. From a console it is
// the Linux tool. Started from Explorer (its console closes when it exits),
// a file dropped on it is checked, a double-click checks Hourvane.ini beside
// the exe, and the window waits for Enter before it closes.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "tools/command/command.h"

namespace {

std::string Utf8(const wchar_t* wide) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) return {};
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), length, nullptr, nullptr);
  text.pop_back();  // the NUL
  return text;
}

// The arguments as the user typed them, in UTF-16, whatever the code page.
std::vector<std::string> Arguments() {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 1; wide != nullptr && i < count; ++i) args.push_back(Utf8(wide[i]));
  if (wide != nullptr) LocalFree(wide);
  return args;
}

// The settings file beside the exe: the game folder, where players put it.
std::string SettingsBesideTheExe() {
  std::vector<wchar_t> path(32768);
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  std::wstring folder(path.data(), length);
  folder.erase(folder.find_last_of(L"\\/") + 1);
  return Utf8((folder + L"Hourvane.ini").c_str());
}

// A console of our own, which closes with us: Explorer started us.
bool StartedFromExplorer() {
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2) == 1;
}

// An interrupted run never ends as a success: the statuses a shell gives the
// Linux tool ended by the signal of the same cause, 130 (SIGINT) for Ctrl-C
// and Ctrl-Break, 129 (SIGHUP) when the console closes, the user logs off or
// the system shuts down. TerminateProcess, as a signal ends the Linux tool:
// the C runtime's exit is not run on this thread while the main thread may
// be inside it.
BOOL WINAPI EndOnInterrupt(DWORD event) {
  TerminateProcess(GetCurrentProcess(),
                   event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? 130 : 129);
  return TRUE;
}

}  // namespace

int main() {
  // Bytes out as the Linux tool writes them (no CR added), shown as UTF-8.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  SetConsoleOutputCP(CP_UTF8);
  SetConsoleCtrlHandler(EndOnInterrupt, TRUE);

  const bool fromExplorer = StartedFromExplorer();
  std::vector<std::string> args = Arguments();
  if (fromExplorer) args = hourvane::ExplorerArguments(args, SettingsBesideTheExe());
  const int status = hourvane::RunHourvane(args);
  if (fromExplorer) {
    std::cout << "\nPress Enter to close this window.";
    std::cout.flush();
    std::getchar();
  }
  return status;
}
