/*
 * Reads dates in the several forms that callers supply and shortens an age to one unit.
 * parseFlexibleDate trims its input and tries an ISO-8601 time, then a local calendar day, then a
 * count of seconds; each reader must accept the whole text or return nothing, which hands the text
 * to the next. Only the calendar day depends on the process's time zone.
 */
#include "base/DateParsing.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <fmt/core.h>

namespace vorlix {

namespace {

std::string_view trimSpacesAndTabs(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Has no overflow check and reads empty text as 0; parseLocalDay passes it slices of two or four
// characters, which keeps both from mattering.
std::optional<int> digits(std::string_view text) {
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Midnight of a "yyyy-MM-dd" day in the current time zone.
std::optional<Date> parseLocalDay(std::string_view text) {
  // The fixed length and dash positions keep the slices below in range and demand leading zeros,
  // so "2024-5-1" is refused.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto year = digits(text.substr(0, 4));
  const auto month = digits(text.substr(5, 2));
  const auto day = digits(text.substr(8, 2));
  if (!year || !month || !day) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year{*year}, std::chrono::month{static_cast<unsigned>(*month)},
                                         std::chrono::day{static_cast<unsigned>(*day)}};
  // mktime would quietly turn February 30 into March 1, so the day is checked first.
  if (!date.ok()) return std::nullopt;
  std::tm fields{};
  fields.tm_year = *year - 1900;
  fields.tm_mon = *month - 1;
  fields.tm_mday = *day;
  // A negative value has mktime work out for itself whether daylight saving time applies on that
  // day.
  fields.tm_isdst = -1;
  const std::time_t midnight = std::mktime(&fields);
  if (midnight == -1) return std::nullopt;
  return Date::fromSecondsSince1970(static_cast<double>(midnight));
}

std::optional<Date> parsePositiveSeconds(std::string_view text) {
  double seconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // The end check refuses trailing text such as "12abc", and the negated comparison also catches
  // NaN, for which every ordering test is false.
  if (error != std::errc{} || end != text.data() + text.size() || !(seconds > 0) || !std::isfinite(seconds)) {
    return std::nullopt;
  }
  return Date::fromSecondsSince1970(seconds);
}

}  // namespace

std::string formatCompactAge(Date date, Date now, std::string_view suffix) {
  // The cast drops the fraction, so 59.9 seconds is still "59s".
  const auto seconds = static_cast<std::int64_t>(now.secondsSince1970() - date.secondsSince1970());
  if (seconds < 0) return fmt::format("0s{}", suffix);
  if (seconds < 60) return fmt::format("{}s{}", seconds, suffix);
  if (seconds < 3600) return fmt::format("{}m{}", seconds / 60, suffix);
  if (seconds < 86400) return fmt::format("{}h{}", seconds / 3600, suffix);
  return fmt::format("{}d{}", seconds / 86400, suffix);
}

std::optional<Date> parseISO8601Date(std::string_view text) { return Date::parseIso8601(text); }

std::optional<Date> parseFlexibleDate(std::string_view text) {
  const std::string_view trimmed = trimSpacesAndTabs(text);
  if (trimmed.empty()) return std::nullopt;
  if (auto date = parseISO8601Date(trimmed)) return date;
  if (auto day = parseLocalDay(trimmed)) return day;
  return parsePositiveSeconds(trimmed);
}

}  // namespace vorlix
