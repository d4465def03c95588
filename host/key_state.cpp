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
  record.otherThan.store(0, kRelaxed);
  record.seen.store(0, kRelaxed);
}

TestedKeys Unpacked(std::uint32_t keys) { return {keys >> 8, keys & 0xFF}; }

// The keys tested now, as `otherThan` holds them, when `key` is none of them.
std::uint32_t OtherThan(std::uint32_t key) {
  const std::uint32_t cycle = g_keyStateTable.tested[0].load(kRelaxed);
  const std::uint32_t pause = g_keyStateTable.tested[1].load(kRelaxed);
  return key == cycle || key == pause ? 0 : (cycle << 8 | pause);
}

bool Untested(const KeyState& record) {
  return record.isUp.load(kRelaxed) != 0 && record.seen.load(kRelaxed) == 0;
}

// The release of the record, when untested; `fate`: what becomes of one of
// a key the run tests.
UntestedRelease UntestedIn(const KeyState& record, PressFate fate) {
  if (!Untested(record)) return {};
  const std::uint32_t other = record.otherThan.load(kRelaxed);
  return {record.number.load(kRelaxed), other != 0 ? PressFate::NotABinding : fate,
          Unpacked(other)};
}
}  // namespace

void OnKeyEvent(std::uint32_t key, std::uint16_t /*repeatCount*/, std::uint8_t /*scanCode*/,
                int /*isExtended*/, int withAlt, int wasDown, int isUp) {
  if (key >= kKeyStateSlots) return;
  KeyState& record = g_keyStateTable.keys[key];
  // A release no test has seen yet is replaced, and never reported.
  const bool replacing = Untested(record);
  record.replacedRelease.store(replacing ? record.number.load(kRelaxed) : 0, kRelaxed);
  record.replacedOtherThan.store(replacing ? record.otherThan.load(kRelaxed) : 0, kRelaxed);
  record.seen.store(0, kRelaxed);
  record.number.store(g_keyStateTable.events.fetch_add(1, kRelaxed) + 1, kRelaxed);
  record.otherThan.store(isUp != 0 ? OtherThan(key) : 0, kRelaxed);
  record.eventTime.store(ReadTickCount(), kRelaxed);
  record.withAlt.store(withAlt, kRelaxed);
  record.wasDown.store(wasDown, kRelaxed);
  record.isUp.store(isUp, kRelaxed);
}

KeyReleaseTest TestKeyRelease(std::uint32_t key, std::uint32_t now) {
  if (key >= kKeyStateSlots) return {};
  KeyState& record = g_keyStateTable.keys[key];
  KeyReleaseTest test;
  const std::uint32_t eventTime = record.eventTime.load(kRelaxed);
  // The age is taken across the counter's wrap, so a stale release never
  // comes back as a fresh one when the tick passes 2^32.
  const bool fresh = TickWithin(now, eventTime, kReleaseWindowMs);
  if (record.isUp.load(kRelaxed) == 0) return test;
  if (!fresh) {
    // Told once: the first test that finds it too old.
    if (record.seen.exchange(1, kRelaxed) == 0) {
      test.stale = true;
      test.otherThan = Unpacked(record.otherThan.load(kRelaxed));
      test.release = record.number.load(kRelaxed);
    }
    return test;
  }
  test.release = record.number.load(kRelaxed);
  ClearRecord(record);
  test.reported = true;
  return test;
}

bool WasKeyJustReleased(std::uint32_t key) { return TestKeyRelease(key, ReadTickCount()).reported; }

void SetTestedKeys(TestedKeys keys) {
  for (std::atomic<std::uint32_t>& tested : g_keyStateTable.tested) {
    const std::uint32_t old = tested.load(kRelaxed);
    if (old == keys.cycle || old == keys.pause || old >= kKeyStateSlots) continue;
    KeyState& record = g_keyStateTable.keys[old];
    if (Untested(record) && record.otherThan.load(kRelaxed) == 0)
      record.otherThan.store(keys.cycle << 8 | keys.pause, kRelaxed);
  }
  g_keyStateTable.tested[0].store(keys.cycle, kRelaxed);
  g_keyStateTable.tested[1].store(keys.pause, kRelaxed);
}

UntestedRelease UntestedReleaseOf(std::uint32_t key) {
  if (key >= kKeyStateSlots) return {};
  return UntestedIn(g_keyStateTable.keys[key], PressFate::Untested);
}

KeyEventTaken LastKeyEvent(std::uint32_t key) {
  if (key >= kKeyStateSlots) return {};
  const KeyState& record = g_keyStateTable.keys[key];
  const std::uint32_t replaced = record.replacedRelease.load(kRelaxed);
  const std::uint32_t other = record.replacedOtherThan.load(kRelaxed);
  return {record.number.load(kRelaxed),
          {replaced,
           replaced == 0 ? PressFate::None
           : other != 0  ? PressFate::NotABinding
                         : PressFate::Replaced,
           Unpacked(other)}};
}

void ClearKeyStateTable() {
  for (KeyState& record : g_keyStateTable.keys) {
    ClearRecord(record);
    record.replacedRelease.store(0, kRelaxed);
    record.replacedOtherThan.store(0, kRelaxed);
  }
}

}  // namespace hourvane
