#include "controller/notice.h"

#include "controller/text_style.h"
#include "host/tick_counter.h"

namespace hourvane {

void DrawNoticeWhileDue(Notice& notice, const Settings& settings) {
  // Measured from the announcement, so the notice neither reappears nor is
  // cut short when the tick counter wraps.
  const std::uint32_t duration = settings.displayDurationMs;
  if (TickWithin(ReadTickCount(), notice.endTime - duration, duration)) {
    DrawInOwnStyle(settings, notice.text);
  } else {
    notice.active = false;
  }
}

}  // namespace hourvane
