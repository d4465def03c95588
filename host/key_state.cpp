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

// The tested keys as one word (codes are below 256), as `otherThan` holds
// them.
std::uint32_t Packed(TestedKeys keys) { return keys.cycle << 16 | keys.pause << 8 | keys.clock; }
TestedKeys Unpacked(std::uint32_t keys) { return {keys >> 16, keys >> 8 & 0xFF, keys & 0xFF}; }

// The keys tested now, packed, when `key` is none of them (0 when it is).
std::uint32_t OtherThan(std::uint32_t key) {
  const TestedKeys tested{g_keyStateTable.tested[0].load(kRelaxed),
                          g_keyStateTable.tested[1].load(kRelaxed),
                          g_keyStateTable.tested[2].load(kRelaxed)};
  const bool testedNow = key == tested.cycle || key == tested.pause || key == tested.clock;
  return testedNow ? 0 : Packed(tested);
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

KeyReleaseTest TestKeyRelease(std::uint32_t key, std::uint32_t now, std::uint32_t windowMs) {
  if (key >= kKeyStateSlots) return {};
  KeyState& record = g_keyStateTable.keys[key];
  KeyReleaseTest test;
  const std::uint32_t eventTime = record.eventTime.load(kRelaxed);
  // The age is taken across the counter's wrap, so a stale release never
  // comes back as a fresh one when the tick passes 2^32.
  const bool fresh = TickWithin(now, eventTime, windowMs);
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
    if (old == 0 || old == keys.cycle || old == keys.pause || old == keys.clock ||
        old >= kKeyStateSlots)
      continue;
    KeyState& record = g_keyStateTable.keys[old];
    if (Untested(record) && record.otherThan.load(kRelaxed) == 0)
      record.otherThan.store(Packed(keys), kRelaxed);
  }
  g_keyStateTable.tested[0].store(keys.cycle, kRelaxed);
  g_keyStateTable.tested[1].store(keys.pause, kRelaxed);
  g_keyStateTable.tested[2].store(keys.clock, kRelaxed);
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
