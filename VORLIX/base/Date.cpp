/*
 * Converts between a double count of seconds since 1970 and ISO-8601 text. Formatting reduces the
 * double to whole seconds, with microseconds where asked, and splits those into a UTC day and a
 * time of day in integer arithmetic. Parsing walks the text once, with readNumber and expect
 * moving a shared position forward, checks the fields, and joins them into one integer count of
 * microseconds before returning to a double.
 */
#include "base/Date.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <fmt/format.h>

namespace vorlix {

namespace {

using namespace std::chrono;

constexpr std::int64_t micros_per_second = 1'000'000;
constexpr std::int64_t seconds_per_day = 86'400;

// Rounds toward negative infinity, where plain division rounds toward zero. Second -1 thus falls
// on day -1 with 86399 seconds into it, which prints as 1969-12-31T23:59:59, and not on day 0 with
// a negative time.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

std::string formatUtc(std::int64_t seconds, std::optional<std::int64_t> micros) {
  const std::int64_t days = floorDiv(seconds, seconds_per_day);
  const std::int64_t in_day = seconds - days * seconds_per_day;
  const year_month_day date{sys_days{std::chrono::days{days}}};
  const std::string time = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", static_cast<int>(date.year()),
                                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                                       in_day / 3600, in_day / 60 % 60, in_day % 60);
  return micros ? fmt::format("{}.{:06}Z", time, *micros) : time + 'Z';
}

// Reads exactly `digits` decimal digits at `at`.
std::optional<int> readNumber(std::string_view text, std::size_t& at, std::size_t digits) {
  if (at + digits > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    const char c = text[at + i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  // The position moves only once all the digits have been read, so a failed read leaves it where
  // it was.
  at += digits;
  return value;
}

// Consumes the character only on a match, which lets the parser try an optional "." or "Z" and
// carry on from the same place when it is absent.
bool expect(std::string_view text, std::size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

}  // namespace

Date Date::fromTimePoint(system_clock::time_point time) {
  return Date(duration_cast<duration<double>>(time.time_since_epoch()).count());
}

system_clock::time_point Date::timePoint() const {
  return system_clock::time_point(duration_cast<system_clock::duration>(duration<double>(seconds_)));
}

std::string Date::iso8601WithMicroseconds() const {
  // Rounding comes before the split so that a fraction such as .9999996 carries into the next
  // second. The remainder then stays within 0 to 999999 and fits the six digits.
  const auto micros = static_cast<std::int64_t>(std::llround(seconds_ * micros_per_second));
  const std::int64_t seconds = floorDiv(micros, micros_per_second);
  return formatUtc(seconds, micros - seconds * micros_per_second);
}

// A plain cast would round toward zero and put -0.5 at 00:00:00 of 1970; the floor gives the last
// second of 1969.
std::string Date::iso8601() const { return formatUtc(static_cast<std::int64_t>(std::floor(seconds_)), std::nullopt); }

std::string Date::iso8601ForFileNames() const {
  std::string text = iso8601();
  std::ranges::replace(text, ':', '-');
  return text;
}

std::optional<Date> Date::parseIso8601(std::string_view text) {
  std::size_t at = 0;
  const auto year = readNumber(text, at, 4);
  if (!year || !expect(text, at, '-')) return std::nullopt;
  const auto month = readNumber(text, at, 2);
  if (!month || !expect(text, at, '-')) return std::nullopt;
  const auto day = readNumber(text, at, 2);
  if (!day || !expect(text, at, 'T')) return std::nullopt;
  const auto hour = readNumber(text, at, 2);
  if (!hour || !expect(text, at, ':')) return std::nullopt;
  const auto minute = readNumber(text, at, 2);
  if (!minute || !expect(text, at, ':')) return std::nullopt;
  const auto second = readNumber(text, at, 2);
  if (!second) return std::nullopt;

  const year_month_day date{std::chrono::year{*year}, std::chrono::month{static_cast<unsigned>(*month)},
                            std::chrono::day{static_cast<unsigned>(*day)}};
  // The hour 24 and the leap second 60 are refused along with days the calendar lacks, such as
  // February 29 of 2023.
  if (!date.ok() || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;

  // Digits past the microsecond are rounded away.
  std::int64_t micros = 0;
  if (expect(text, at, '.')) {
    const std::size_t first = at;
    double fraction = 0;
    double scale = 0.1;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      fraction += (text[at] - '0') * scale;
      scale /= 10;
      ++at;
    }
    if (at == first) return std::nullopt;
    // This can reach 1000000 for a fraction such as .9999999; the sum at the end carries it into
    // the seconds.
    micros = std::llround(fraction * micros_per_second);
  }

  std::int64_t offset = 0;
  if (!expect(text, at, 'Z')) {
    if (at >= text.size() || (text[at] != '+' && text[at] != '-')) return std::nullopt;
    const int sign = text[at++] == '+' ? 1 : -1;
    const auto offset_hours = readNumber(text, at, 2);
    if (!offset_hours || !expect(text, at, ':')) return std::nullopt;
    const auto offset_minutes = readNumber(text, at, 2);
    if (!offset_minutes || *offset_hours > 23 || *offset_minutes > 59) return std::nullopt;
    // The offset is how far local time runs ahead of UTC, so it is subtracted below:
    // 14:34:56+02:00 loses 7200 seconds and becomes 12:34:56 UTC.
    offset = sign * (*offset_hours * 3600 + *offset_minutes * 60);
  }
  if (at != text.size()) return std::nullopt;

  const std::int64_t seconds = sys_days{date}.time_since_epoch().count() * seconds_per_day + *hour * 3600 +
                               *minute * 60 + *second - offset;
  // Adding in integers leaves a single rounding, in the step back to double.
  return Date(static_cast<double>(seconds * micros_per_second + micros) / micros_per_second);
}

}  // namespace vorlix
