// The controller tests' one fixture: the plug-in started on the simulated
// hook with a settings file of the test's own, frame passes run by hand or
// the whole script run by the hook, and readers for what it left behind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "controller/cycle_controller.h"
#include "plugin/module_entry.h"
#include "test_support.h"

// The banner with the version of this build, naming `actions` ("F5: Cycle,
// F2: Pause"); the default keys' banner.
inline std::string BannerNaming(const std::string& actions) {
  return "Hourvane v" HOURVANE_VERSION " loaded! " + actions;
}
inline const std::string kDefaultBanner = BannerNaming("F1: Cycle, F2: Pause");

class ControllerTest : public SimTest {
 protected:
  static ModuleHandle Module() {
    return reinterpret_cast<ModuleHandle>(std::uintptr_t{0x180000000});
  }

  // Writes Hourvane.ini (none when `ini` is empty), resets the simulation
  // and loads the module.
  void Load(const std::string& ini, const hourvane::SimConfig& config) {
    if (!ini.empty()) WriteFileBytes("Hourvane.ini", ini);
    Reset(config);
    DllMain(Module(), 1, nullptr);
  }
  // The hook reloads its scripts, between two runs of the script: the module
  // is unloaded and loaded again, so the next run is a fresh module's first.
  static void ReloadScripts() {
    DllMain(Module(), 0, nullptr);
    DllMain(Module(), 1, nullptr);
  }
  // Load, then the controller's start on `c`, for passes run by hand.
  void Start(const std::string& ini, const hourvane::SimConfig& config) {
    Load(ini, config);
    hourvane::StartController(c, "Hourvane.ini");
  }
  void RunUntil(std::uint64_t elapsed) {
    while (hourvane::SimElapsed() < elapsed) last = hourvane::RunFramePass(c);
  }
  // An editor saves the settings file now.
  static void Save(const std::string& ini) {
    WriteFileBytes("Hourvane.ini", ini);
    hourvane::SimFileSaved("Hourvane.ini");
  }
  // time.log's lines, without their line ends.
  static std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    const std::string log = ReadFileBytes("time.log");
    for (std::size_t at = 0, end; (end = log.find("\r\n", at)) != std::string::npos; at = end + 2) {
      lines.push_back(log.substr(at, end - at));
    }
    return lines;
  }
  // The ticks of the frames on which `text` reached the screen.
  static std::vector<std::uint32_t> DrawTicks(const std::string& text) {
    std::vector<std::uint32_t> ticks;
    for (const hourvane::TextDrawn& t : hourvane::SimGame().texts) {
      if (t.text == text) ticks.push_back(t.tick);
    }
    return ticks;
  }

  hourvane::CycleController c;
  hourvane::FramePassReport last;
};
