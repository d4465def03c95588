#include "controller/notice.h"

#include "controller/text_style.h"
#include "host/tick_counter.h"

namespace hourvane {

bool DrawNoticeWhileDue(Notice& notice, const Settings& settings) {
  // Measured from the announcement, so the notice neither reappears nor is
  // cut short when the tick counter wraps.
  const std::uint32_t duration = settings.displayDurationMs.value;
  if (TickWithin(ReadTickCount(), notice.endTime - duration, duration)) {
    DrawInOwnStyle(settings, notice.text);
    return true;
  }
  notice.active = false;
  return false;
}

}  // namespace hourvane
