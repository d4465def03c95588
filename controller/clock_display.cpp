/*
 * Composes the clock's text by hand in the buffer that ClockDisplay owns, then passes that same
 * buffer to the shared text drawing.
 */
#include "controller/clock_display.h"

#include "controller/text_style.h"

namespace hourvane {

namespace {

// One or two digits, no leading zero.
char* PutHour(char* at, std::int32_t hour) {
  if (hour >= 10) *at++ = static_cast<char>('0' + hour / 10);
  *at++ = static_cast<char>('0' + hour % 10);
  return at;
}

// Copies no terminator and returns the end, so pieces can be chained; FormatClockText closes the
// text once.
char* PutText(char* at, const char* text) {
  while (*text != '\0') *at++ = *text++;
  return at;
}

}  // namespace

// Relies on its ranges: a minute of 100 would give ':' as its tens character.
void FormatClockText(char (&out)[kClockTextCapacity], std::int32_t hour, std::int32_t minute,
                     bool paused, bool twelveHour) {
  // Written by hand: no allocation, no formatting library, every frame.
  char* at = PutHour(out, twelveHour ? (hour % 12 == 0 ? 12 : hour % 12) : hour);
  *at++ = ':';
  *at++ = static_cast<char>('0' + minute / 10);
  *at++ = static_cast<char>('0' + minute % 10);
  // Tests the 24-hour value, not the hour written: 0 reads 12 AM, 13 reads 1 PM.
  if (twelveHour) at = PutText(at, hour < 12 ? " AM" : " PM");
  if (paused) at = PutText(at, " (paused)");
  *at = '\0';
}

void DrawClock(ClockDisplay& clock, const Settings& settings, std::int32_t hour,
               std::int32_t minute, bool paused) {
  FormatClockText(clock.text, hour, minute, paused, settings.clock12Hour);
  DrawInOwnStyle(settings, settings.clockX, settings.clockY, clock.text);
}

}  // namespace hourvane
