#include "sim/game_model.h"

#include <bit>

#include "host/host_natives.h"

namespace {

std::int32_t Int(std::uint64_t slot) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(slot)); }
float Float(std::uint64_t slot) { return std::bit_cast<float>(static_cast<std::uint32_t>(slot)); }
const char* Text(std::uint64_t slot) { return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(slot)); }

}  // namespace

void NativeBegin(NativeCallFrame& call, std::uint64_t hash) {
  call.hash = hash;
  call.count = 0;
}

void NativePush(NativeCallFrame& call, std::uint64_t value) {
  if (call.count < NativeCallFrame::kMaxArgs) call.args[call.count] = value;
  ++call.count;
}

std::uint64_t* NativeFinish(NativeCallFrame& call, GameModel& game, std::uint32_t tick) {
  const std::uint64_t* a = call.args;
  call.result = 0;
  switch (call.hash) {
    // The game leaves the high half of a 32-bit result undefined; it holds
    // noise here, so a reader that takes all 64 bits is caught.
    case native_hash::kGetClockHour: call.result = kHighHalfNoise | static_cast<std::uint32_t>(game.hour); break;
    case native_hash::kGetClockMinute: call.result = kHighHalfNoise | static_cast<std::uint32_t>(game.minute); break;
    case native_hash::kSetClockTime:
      game.hour = Int(a[0]);
      game.minute = Int(a[1]);
      game.second = Int(a[2]);
      if (game.record) game.clockSettings.push_back({tick, game.hour, game.minute, game.second});
      break;
    case native_hash::kPauseClock:
      game.paused = Int(a[0]) != 0;
      if (game.record) game.pauseSettings.push_back({tick, Int(a[0])});
      break;
    case native_hash::kPlayFrontendSound:
      if (game.record) game.sounds.push_back({tick, Text(a[0]), Text(a[1])});
      break;
    case native_hash::kCreateScreenText:
      game.frameTexts.push_back(Text(a[2]));
      call.result = kTextHandleTag | (game.frameTexts.size() - 1);
      break;
    case native_hash::kDrawScreenText: {
      const std::uint64_t index = a[0] & ~kTextHandleTag;
      if ((a[0] & kTextHandleTag) != kTextHandleTag || index >= game.frameTexts.size()) {
        ++game.badTextHandles;
        break;
      }
      if (game.record) game.texts.push_back({tick, game.frame, Float(a[1]), Float(a[2]), game.frameTexts[index]});
      break;
    }
    default: ++game.unknownNatives; break;
  }
  return &call.result;
}

void GameNextFrame(GameModel& game) {
  ++game.frame;
  game.frameTexts.clear();
}
