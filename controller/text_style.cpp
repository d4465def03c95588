#include "controller/text_style.h"

#include "host/host_natives.h"

namespace hourvane {

void DrawInOwnStyle(const Settings& settings, ScreenPosition x, ScreenPosition y,
                    const char* text) {
  SetTextScale(settings.textScale, settings.textScale);
  const TextColor& color = settings.textColor;
  SetTextColor(color.red, color.green, color.blue, color.alpha);
  DrawScreenText(x, y, text);
}

}  // namespace hourvane
