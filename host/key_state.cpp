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
  record.seen.store(0, kRelaxed);
}
}  // namespace

void OnKeyEvent(std::uint32_t key, std::uint16_t /*repeatCount*/, std::uint8_t /*scanCode*/,
                int /*isExtended*/, int withAlt, int wasDown, int isUp) {
  if (key >= kKeyStateSlots) return;
  KeyState& record = g_keyStateTable.keys[key];
  // A release no test has seen yet is replaced, and never reported.
  if (record.isUp.load(kRelaxed) != 0 && record.seen.load(kRelaxed) == 0) {
    record.replacedAt.store(record.eventTime.load(kRelaxed), kRelaxed);
    record.replaced.fetch_add(1, kRelaxed);
  }
  record.seen.store(0, kRelaxed);
  record.eventTime.store(ReadTickCount(), kRelaxed);
  record.withAlt.store(withAlt, kRelaxed);
  record.wasDown.store(wasDown, kRelaxed);
  record.isUp.store(isUp, kRelaxed);
}

KeyReleaseTest TestKeyRelease(std::uint32_t key, std::uint32_t now, std::uint32_t windowMs) {
  if (key >= kKeyStateSlots) return {};
  KeyState& record = g_keyStateTable.keys[key];
  KeyReleaseTest test;
  if (record.replaced.load(kRelaxed) != 0) {
    test.replaced = record.replaced.exchange(0, kRelaxed);
    test.replacedAt = record.replacedAt.load(kRelaxed);
  }
  const std::uint32_t eventTime = record.eventTime.load(kRelaxed);
  // The age is taken across the counter's wrap, so a stale release never
  // comes back as a fresh one when the tick passes 2^32.
  const bool fresh = TickWithin(now, eventTime, windowMs);
  if (record.isUp.load(kRelaxed) == 0) return test;
  if (!fresh) {
    // Told once: the first test that finds it too old.
    if (record.seen.exchange(1, kRelaxed) == 0) {
      test.stale = true;
      test.releasedAt = eventTime;
    }
    return test;
  }
  ClearRecord(record);
  test.reported = true;
  return test;
}

KeyReplaced PeekReplacedReleases(std::uint32_t key) {
  if (key >= kKeyStateSlots) return {};
  const KeyState& record = g_keyStateTable.keys[key];
  return {record.replaced.load(kRelaxed), record.replacedAt.load(kRelaxed)};
}

bool WasKeyJustReleased(std::uint32_t key) { return TestKeyRelease(key, ReadTickCount()).reported; }

void ClearKeyStateTable() {
  for (KeyState& record : g_keyStateTable.keys) {
    ClearRecord(record);
    record.replaced.store(0, kRelaxed);
  }
}

}  // namespace hourvane
