// Drawing a text of ours: the text style is one state of the game that every
// script shares, and the last script to draw left it as it liked, so ours is
// set right before each text.
#pragma once

#include "settings/settings.h"

namespace hourvane {

// The settings' scale and colour, then the text at (x, y).
void DrawInOwnStyle(const Settings& settings, ScreenPosition x, ScreenPosition y, const char* text);
// At the position of the banner and the notices.
inline void DrawInOwnStyle(const Settings& settings, const char* text) {
  DrawInOwnStyle(settings, settings.textX, settings.textY, text);
}

}  // namespace hourvane
