// The pad's buttons as the game reads them: the front-end controls, which
// menus that work with a pad read, each with the 32-bit hash the control
// natives take.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace hourvane {

// The control index of the front-end controls.
inline constexpr std::int32_t kFrontendControls = 2;

enum class PadButton : std::uint8_t { A, B, X, Y, LB, RB, LT, RT, Up, Down, Left, Right };

struct PadButtonEntry {
  PadButton button;
  std::string_view name;  // as the settings file and the banner write it
  std::uint32_t control;  // the control's hash
};

// In PadButton order. A is the front end's accept, B its cancel; Up to
// Right are the d-pad.
inline constexpr PadButtonEntry kPadButtons[] = {
    {PadButton::A, "A", 0xC7B5340Au},       {PadButton::B, "B", 0x156F7119u},
    {PadButton::X, "X", 0x6DB8C62Fu},       {PadButton::Y, "Y", 0x7C0162C0u},
    {PadButton::LB, "LB", 0xE885EF16u},     {PadButton::RB, "RB", 0x17BEC168u},
    {PadButton::LT, "LT", 0x51104035u},     {PadButton::RT, "RT", 0x6FED71BCu},
    {PadButton::Up, "Up", 0x6319DB71u},     {PadButton::Down, "Down", 0x05CA7C52u},
    {PadButton::Left, "Left", 0xA65EBAB4u}, {PadButton::Right, "Right", 0xDEB34313u},
};
inline constexpr std::size_t kPadButtonCount = sizeof kPadButtons / sizeof kPadButtons[0];

constexpr const PadButtonEntry& PadButtonOf(PadButton button) {
  return kPadButtons[static_cast<std::size_t>(button)];
}

static_assert([] {
  for (std::size_t i = 0; i < kPadButtonCount; ++i) {
    if (static_cast<std::size_t>(kPadButtons[i].button) != i) return false;
  }
  return true;
}());

}  // namespace hourvane
