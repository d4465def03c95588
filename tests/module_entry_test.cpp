// Load and unload: what DllMain tells the hook, in which order.
#include "host/key_state.h"
#include "host/module_entry.h"
#include "test_support.h"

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
