/*
 * Draws a text with the settings' scale and colour, both set just before the draw call that is to
 * use them.
 */
#include "controller/text_style.h"

#include "host/host_natives.h"

namespace hourvane {

void DrawInOwnStyle(const Settings& settings, ScreenPosition x, ScreenPosition y,
                    const char* text) {
  SetTextScale(settings.textScale.value, settings.textScale.value);
  const TextColor& color = settings.textColor;
  SetTextColor(color.red, color.green, color.blue, color.alpha);
  DrawScreenText(x.value, y.value, text);
}

}  // namespace hourvane
