// A simulated game behind the native-call trio: the clock, sounds played and
// texts drawn, answered by hash. Shared by the native simulator and the
// Windows stand-in hook used under Wine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ClockSetting {
  std::uint32_t tick;
  std::int32_t hour, minute, second;
};
struct PauseSetting {
  std::uint32_t tick;
  std::int32_t flag;
};
struct SoundPlayed {
  std::uint32_t tick;
  std::string name, soundSet;
};
struct TextDrawn {
  std::uint32_t tick;
  std::uint64_t frame;
  float x, y;
  std::string text;
};

struct GameModel {
  std::int32_t hour = 12, minute = 0, second = 0;
  bool paused = false;
  std::uint64_t frame = 0;
  bool record = true;  // off: keep the state, keep no history (benchmarks)

  std::vector<ClockSetting> clockSettings;
  std::vector<PauseSetting> pauseSettings;
  std::vector<SoundPlayed> sounds;
  std::vector<TextDrawn> texts;
  std::uint64_t unknownNatives = 0;  // calls with a hash the game does not know
  std::uint64_t badTextHandles = 0;  // draws with a handle not made this frame

  // Texts made by the first text call of this frame; a handle indexes here.
  std::vector<const char*> frameTexts;
};

// One native call in the making: nativeInit, nativePush64..., nativeCall.
struct NativeCallFrame {
  static constexpr std::size_t kMaxArgs = 16;
  std::uint64_t hash = 0;
  std::uint64_t args[kMaxArgs] = {};
  std::size_t count = 0;
  std::uint64_t result = 0;
};

void NativeBegin(NativeCallFrame& call, std::uint64_t hash);
void NativePush(NativeCallFrame& call, std::uint64_t value);
// Runs the call against the game and returns the result slot.
std::uint64_t* NativeFinish(NativeCallFrame& call, GameModel& game, std::uint32_t tick);

// The game moves on to its next frame: text handles of the last one lapse.
void GameNextFrame(GameModel& game);

inline constexpr std::uint64_t kHighHalfNoise = 0xA5A5A5A500000000ull;

// Handles carry a tag in their high half, so a handle cut to 32 bits fails.
inline constexpr std::uint64_t kTextHandleTag = 0x7E47000000000000ull;
