#include "host/key_state.h"

#include "host/tick_counter.h"

namespace hourvane {

KeyStateTable g_keyStateTable;

namespace {
constexpr auto kRelaxed = std::memory_order_relaxed;

void ClearRecord(KeyState& record) {
  record.eventTime.store(0, kRelaxed);
  record.withAlt.store(0, kRelaxed);
  record.wasDown.store(0, kRelaxed);
  record.isUp.store(0, kRelaxed);
}
}  // namespace

void OnKeyEvent(std::uint32_t key, std::uint16_t /*repeatCount*/, std::uint8_t /*scanCode*/,
                int /*isExtended*/, int withAlt, int wasDown, int isUp) {
  if (key >= kKeyStateSlots) return;
  KeyState& record = g_keyStateTable.keys[key];
  record.eventTime.store(ReadTickCount(), kRelaxed);
  record.withAlt.store(withAlt, kRelaxed);
  record.wasDown.store(wasDown, kRelaxed);
  record.isUp.store(isUp, kRelaxed);
}

KeyReleaseTest TestKeyRelease(std::uint32_t key, std::uint32_t now) {
  if (key >= kKeyStateSlots) return {};
  KeyState& record = g_keyStateTable.keys[key];
  const std::uint32_t eventTime = record.eventTime.load(kRelaxed);
  // The age is taken across the counter's wrap, so a stale release never
  // comes back as a fresh one when the tick passes 2^32.
  const bool fresh = TickWithin(now, eventTime, kReleaseWindowMs);
  if (record.isUp.load(kRelaxed) == 0) return {};
  if (!fresh) return {false, true, eventTime};
  ClearRecord(record);
  return {true, false, 0};
}

bool WasKeyJustReleased(std::uint32_t key) { return TestKeyRelease(key, ReadTickCount()).reported; }

void ClearKeyStateTable() {
  for (KeyState& record : g_keyStateTable.keys) ClearRecord(record);
}

}  // namespace hourvane
