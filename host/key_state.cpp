#include "host/key_state.h"

#include "host/tick_counter.h"

namespace hourvane {

KeyStateTable g_keyStateTable;

namespace {
constexpr auto kRelaxed = std::memory_order_relaxed;

void ClearRecord(KeyState& record) {
  record.eventTime.store(0, kRelaxed);
  record.number.store(0, kRelaxed);
  record.withAlt.store(0, kRelaxed);
  record.wasDown.store(0, kRelaxed);
  record.isUp.store(0, kRelaxed);
  record.otherKey.store(0, kRelaxed);
  record.seen.store(0, kRelaxed);
}

bool IsTested(std::uint32_t key) {
  return key == g_keyStateTable.tested[0].load(kRelaxed) ||
         key == g_keyStateTable.tested[1].load(kRelaxed);
}

UntestedRelease UntestedIn(const KeyState& record) {
  if (record.isUp.load(kRelaxed) == 0 || record.seen.load(kRelaxed) != 0) return {};
  return {record.number.load(kRelaxed), record.otherKey.load(kRelaxed) != 0};
}
}  // namespace

void OnKeyEvent(std::uint32_t key, std::uint16_t /*repeatCount*/, std::uint8_t /*scanCode*/,
                int /*isExtended*/, int withAlt, int wasDown, int isUp) {
  if (key >= kKeyStateSlots) return;
  KeyState& record = g_keyStateTable.keys[key];
  // A release no test has seen yet is replaced, and never reported.
  const UntestedRelease replaced = UntestedIn(record);
  if (replaced.number != 0) {
    record.replacedAt.store(record.eventTime.load(kRelaxed), kRelaxed);
    record.replaced.fetch_add(1, kRelaxed);
  }
  record.replacedRelease.store(replaced.number, kRelaxed);
  record.replacedOther.store(replaced.otherKey ? 1 : 0, kRelaxed);
  record.seen.store(0, kRelaxed);
  record.number.store(g_keyStateTable.events.fetch_add(1, kRelaxed) + 1, kRelaxed);
  record.otherKey.store(isUp != 0 && !IsTested(key) ? 1 : 0, kRelaxed);
  record.eventTime.store(ReadTickCount(), kRelaxed);
  record.withAlt.store(withAlt, kRelaxed);
  record.wasDown.store(wasDown, kRelaxed);
  record.isUp.store(isUp, kRelaxed);
}

KeyReleaseTest TestKeyRelease(std::uint32_t key, std::uint32_t now) {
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
  const bool fresh = TickWithin(now, eventTime, kReleaseWindowMs);
  if (record.isUp.load(kRelaxed) == 0) return test;
  if (!fresh) {
    // Told once: the first test that finds it too old.
    if (record.seen.exchange(1, kRelaxed) == 0) {
      test.stale = true;
      test.release = record.number.load(kRelaxed);
      test.releasedAt = eventTime;
    }
    return test;
  }
  test.release = record.number.load(kRelaxed);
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

void SetTestedKeys(std::uint32_t cycleKey, std::uint32_t pauseKey) {
  g_keyStateTable.tested[0].store(cycleKey, kRelaxed);
  g_keyStateTable.tested[1].store(pauseKey, kRelaxed);
}

UntestedRelease UntestedReleaseOf(std::uint32_t key) {
  return key < kKeyStateSlots ? UntestedIn(g_keyStateTable.keys[key]) : UntestedRelease{};
}

KeyEventTaken LastKeyEvent(std::uint32_t key) {
  if (key >= kKeyStateSlots) return {};
  const KeyState& record = g_keyStateTable.keys[key];
  return {record.number.load(kRelaxed),
          {record.replacedRelease.load(kRelaxed), record.replacedOther.load(kRelaxed) != 0}};
}

void ClearKeyStateTable() {
  for (KeyState& record : g_keyStateTable.keys) {
    ClearRecord(record);
    record.replaced.store(0, kRelaxed);
    record.replacedRelease.store(0, kRelaxed);
    record.replacedOther.store(0, kRelaxed);
  }
}

}  // namespace hourvane
