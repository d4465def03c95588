// The last key event per virtual-key code, written by the hook's keyboard
// callback and polled once per frame by the controller. The callback may run
// on another thread than the script, so every field is a 32-bit atomic; no
// lock and no ordering between fields is needed.
#pragma once

#include <atomic>
#include <cstdint>

#include "host/press_fate.h"

namespace hourvane {

struct KeyState {
  std::atomic<std::uint32_t> eventTime;  // tick when the event arrived
  std::atomic<std::uint32_t> number;     // the event's, counted over the module's life
  std::atomic<std::int32_t> withAlt;
  std::atomic<std::int32_t> wasDown;
  std::atomic<std::int32_t> isUp;  // nonzero: the key was released
  // A release of a key neither action had when it came, or when the run
  // stopped testing its key before a test saw it: the keys tested then
  // (cycle << 8 | pause; 0: its key is tested). No test looks at it.
  std::atomic<std::uint32_t> otherThan;
  std::atomic<std::int32_t> seen;  // a test found the release in the record too old
  // What the last event did to the release before it that no test had
  // seen: that release's number (0: there was none), and its `otherThan`.
  std::atomic<std::uint32_t> replacedRelease;
  std::atomic<std::uint32_t> replacedOtherThan;
};

inline constexpr std::uint32_t kKeyStateSlots = 255;  // codes 0 to 254
inline constexpr std::uint32_t kKeyF1 = 0x70;
inline constexpr std::uint32_t kKeyF2 = 0x71;
// A release counts while it is less than this old.
inline constexpr std::uint32_t kReleaseWindowMs = 100;

struct KeyStateTable {
  KeyState keys[kKeyStateSlots];
  // The keys the run's frame pass tests (the actions' keys), as it last
  // said; F1 and F2 before any run.
  std::atomic<std::uint32_t> tested[3] = {kKeyF1, kKeyF2, 0};
  std::atomic<std::uint32_t> events;  // events so far: the last one's number
};

// Module-wide: all zero at load but the keys tested, kept for as long as the
// module is loaded.
extern KeyStateTable g_keyStateTable;

void OnKeyEvent(std::uint32_t key, std::uint16_t repeatCount, std::uint8_t scanCode, int isExtended,
                int withAlt, int wasDown, int isUp);

// Reports a release of `key` that is less than 100 ms old, once: a report
// clears the record.
[[nodiscard]] bool WasKeyJustReleased(std::uint32_t key);

// The keys a run tests: the actions' keys, and the clock's (0: none).
struct TestedKeys {
  std::uint32_t cycle = 0, pause = 0, clock = 0;
};

// What one test of a key found at `now`: a release less than 100 ms old,
// reported once (the record is cleared), or a release that came too long
// ago and is still the key's last event (left as it is; told by the first
// test that finds it), or neither.
struct KeyReleaseTest {
  bool reported = false;
  bool stale = false;
  std::uint32_t release = 0;  // reported or stale: the release's number
  TestedKeys otherThan;       // stale: the keys tested when its key was none of them
};
// A test that looked at the key a moment ago (the clock's key at each step
// of a glide) may count a release less than `windowMs` old instead: every
// release since that look.
[[nodiscard]] KeyReleaseTest TestKeyRelease(std::uint32_t key, std::uint32_t now,
                                            std::uint32_t windowMs = kReleaseWindowMs);

// The keys the frame pass tests from now on: a release of another key is
// never tested, and the table says so of it (of one waiting for a test of
// a key no longer tested too).
void SetTestedKeys(TestedKeys keys);

// A release no test has seen, and its fate: its number (0: none), and
// NotABinding when its key was none the run tested (no test ever looks at
// it; `otherThan` the keys tested then), else Replaced by a later event or
// still Untested.
struct UntestedRelease {
  std::uint32_t number = 0;
  PressFate fate = PressFate::None;
  TestedKeys otherThan;
};
// The release the key's record holds untested.
[[nodiscard]] UntestedRelease UntestedReleaseOf(std::uint32_t key);

// What the last event of `key` was: its number, and the release it
// replaced before a test saw it. Read by whoever delivered it, at once:
// the next event of the key tells its own.
struct KeyEventTaken {
  std::uint32_t number = 0;
  UntestedRelease replaced;
};
[[nodiscard]] KeyEventTaken LastKeyEvent(std::uint32_t key);

// Sets every record back to zero, as at load; the keys tested stay.
void ClearKeyStateTable();

}  // namespace hourvane
