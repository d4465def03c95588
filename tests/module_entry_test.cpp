// Load and unload: what DllMain tells the hook, in which order.
#include <algorithm>

#include "host/key_state.h"
#include "plugin/module_entry.h"
#include "test_support.h"

using namespace hourvane;

namespace {

using ModuleEntry = SimTest;

ModuleHandle FakeModule() { return reinterpret_cast<ModuleHandle>(std::uintptr_t{0x7FF612340000}); }

TEST_F(ModuleEntry, AttachRegistersScriptThenCallbackWithTheGivenHandle) {
  EXPECT_EQ(DllMain(FakeModule(), 1, nullptr), 1);
  const auto& calls = SimHostCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, HostCallKind::ScriptRegister);
  EXPECT_EQ(calls[0].value, reinterpret_cast<std::uintptr_t>(FakeModule()));
  EXPECT_EQ(calls[1].kind, HostCallKind::KeyboardRegister);
  EXPECT_EQ(SimRegisteredScript(), &RunScript);
  EXPECT_EQ(SimRegisteredKeyboard(), &OnKeyEvent);
}

TEST_F(ModuleEntry, DetachUnregistersScriptThenCallback) {
  DllMain(FakeModule(), 1, nullptr);
  EXPECT_EQ(DllMain(FakeModule(), 0, nullptr), 1);
  const auto& calls = SimHostCalls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[2].kind, HostCallKind::ScriptUnregister);
  EXPECT_EQ(calls[2].value, reinterpret_cast<std::uintptr_t>(FakeModule()));
  EXPECT_EQ(calls[3].kind, HostCallKind::KeyboardUnregister);
  EXPECT_EQ(calls[3].value, reinterpret_cast<std::uintptr_t>(&OnKeyEvent));
}

TEST_F(ModuleEntry, ThreadAttachAndDetachCallNothing) {
  EXPECT_EQ(DllMain(FakeModule(), 2, nullptr), 1);
  EXPECT_EQ(DllMain(FakeModule(), 3, nullptr), 1);
  EXPECT_TRUE(SimHostCalls().empty());
}

TEST_F(ModuleEntry, KeyEventsReachTheTableThroughTheRegisteredCallback) {
  DllMain(FakeModule(), 1, nullptr);
  SimScheduleRelease(40, kKeyF1);
  SimAdvanceTo(50);
  EXPECT_TRUE(WasKeyJustReleased(kKeyF1));
}

}  // namespace

namespace {

// A second start of the script begins from the initial state and reads the
// settings anew; the key table keeps its records across it.
TEST_F(ModuleEntry, RestartedScriptStartsAfreshAndRereadsSettings) {
  Reset({.startTick = 10000, .frameMs = 10});
  WriteFileBytes("Hourvane.ini", "Time1=7,0\nTime2=8,0\n");
  DllMain(FakeModule(), 1, nullptr);
  SimScheduleRelease(1000, kKeyF1);
  SimRunScript(4000);
  ASSERT_EQ(SimGame().clockSettings.size(), 22u);
  EXPECT_EQ(SimGame().clockSettings.back().hour, 8);  // the second preset

  WriteFileBytes("Hourvane.ini", "Time1=19,0\nTime2=20,0\nTextX=0.1\n");
  SimScheduleKey({5000, 0x41, 0, 0, 1});  // a key no test reads stays recorded
  SimScheduleRelease(6000, kKeyF1);
  SimRunScript(9000);
  ASSERT_EQ(SimGame().clockSettings.size(), 44u);
  EXPECT_EQ(SimGame().clockSettings.back().hour, 20)
      << "index starts again at 0, and the new file counts";
  EXPECT_EQ(SimGame().texts.back().x, 0.1f);
  EXPECT_EQ(g_keyStateTable.keys[0x41].eventTime.load(), 15000u);
  // The banner shows again for the new run.
  const auto banners =
      std::count_if(SimGame().texts.begin(), SimGame().texts.end(), [](const TextDrawn& t) {
        return t.tick >= 14000 && t.text.starts_with("Hourvane v1.3 loaded!");
      });
  EXPECT_GT(banners, 0);
}

}  // namespace
