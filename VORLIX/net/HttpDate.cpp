/*
 * Turns a fixed-width English GMT date into a system_clock time point without consulting any
 * locale. The length and separators are checked first, so that the fields can then be read at
 * known offsets: names through the two tables, numbers through digits. A wrong length, an unknown
 * name or an impossible calendar day gives nullopt.
 */
#include "net/HttpDate.h"

#include <array>
#include <charconv>
#include <cstddef>

namespace vorlix {
namespace {

constexpr std::array<std::string_view, 7> kDays = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

template <std::size_t N>
std::optional<unsigned> indexOf(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i) {
    if (names[i] == name) return static_cast<unsigned>(i);
  }
  return std::nullopt;
}

std::optional<int> digits(std::string_view text, std::size_t at, std::size_t count) {
  if (at + count > text.size()) return std::nullopt;
  int value = 0;
  const char* first = text.data() + at;
  const auto [end, error] = std::from_chars(first, first + count, value);
  // from_chars stops without an error at a trailing non-digit, so "4x" would pass as 4 if end were
  // not compared with the full width.
  if (error != std::errc() || end != first + count) return std::nullopt;
  return value;
}

}  // namespace

// The fixed layout "EEE, dd MMM yyyy HH:mm:ss GMT", 29 bytes.
std::optional<std::chrono::system_clock::time_point> parseHttpDate(std::string_view text) {
  if (text.size() != 29 || text.substr(3, 2) != ", " || text[7] != ' ' || text[11] != ' ' || text[16] != ' ' ||
      text[19] != ':' || text[22] != ':' || text.substr(25) != " GMT") {
    return std::nullopt;
  }
  const auto weekday = indexOf(kDays, text.substr(0, 3));
  const auto month = indexOf(kMonths, text.substr(8, 3));
  const auto day = digits(text, 5, 2);
  const auto year = digits(text, 12, 4);
  const auto hour = digits(text, 17, 2);
  const auto minute = digits(text, 20, 2);
  const auto second = digits(text, 23, 2);
  if (!weekday || !month || !day || !year || !hour || !minute || !second) return std::nullopt;
  // A second of 60, as in a leap second, passes, and the addition below carries 23:59:60 into
  // midnight of the next day.
  if (*hour > 23 || *minute > 59 || *second > 60) return std::nullopt;
  using namespace std::chrono;
  // indexOf counts from zero and chrono from one: "Nov" is found at 10 and becomes month 11.
  const year_month_day date{std::chrono::year(*year), std::chrono::month(*month + 1),
                            std::chrono::day(static_cast<unsigned>(*day))};
  // This must precede the conversion to sys_days, which would carry 30 Feb 1994 over to 2 Mar
  // instead of failing.
  if (!date.ok()) return std::nullopt;
  const sys_days days(date);
  return system_clock::time_point(days) + hours(*hour) + minutes(*minute) + seconds(*second);
}

}  // namespace vorlix
