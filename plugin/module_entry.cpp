#include "plugin/module_entry.h"

#include "controller/cycle_controller.h"
#include "host/key_state.h"
#include "log/event_log.h"
#include "plugin/plugin_files.h"

extern "C" int DllMain(ModuleHandle module, std::uint32_t reason, void* /*reserved*/) {
  if (reason == hourvane::kProcessAttach) {
    hourvane::ForgetLastRun();  // a fresh module: the first run of the script comes next
    scriptRegister(module, hourvane::RunScript);
    keyboardHandlerRegister(hourvane::OnKeyEvent);
  } else if (reason == hourvane::kProcessDetach) {
    scriptUnregister(module);
    keyboardHandlerUnregister(hourvane::OnKeyEvent);
    hourvane::ForgetLastRun();
  }
  return 1;
}

namespace hourvane {

// The one place where the real files are named.
void RunScript() {
  InstallEventLogSink(FileEventLogSink(kEventLogFileName));
  Run(kSettingsFileName);
}

}  // namespace hourvane
