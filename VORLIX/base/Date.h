#pragma once

// A moment as the stored formats keep it: seconds since 1970-01-01T00:00:00Z
// as a double, convertible to seconds since the reference date
// 2001-01-01T00:00:00Z that some names and formats count from.

#include <chrono>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

class Date {
 public:
  // 2001-01-01T00:00:00Z in seconds since 1970.
  static constexpr double reference_date = 978'307'200.0;

  constexpr Date() = default;
  static constexpr Date fromSecondsSince1970(double seconds) { return Date(seconds); }
  static constexpr Date fromSecondsSinceReferenceDate(double seconds) { return Date(seconds + reference_date); }
  static Date fromTimePoint(std::chrono::system_clock::time_point time);
  static Date now() { return fromTimePoint(std::chrono::system_clock::now()); }

  constexpr double secondsSince1970() const { return seconds_; }
  constexpr double secondsSinceReferenceDate() const { return seconds_ - reference_date; }
  std::chrono::system_clock::time_point timePoint() const;

  // "2024-05-01T12:34:56.123456Z": UTC, rounded to the microsecond.
  std::string iso8601WithMicroseconds() const;
  // "2024-05-01T12:34:56Z": UTC, whole seconds (rounded down).
  std::string iso8601() const;
  // iso8601() with "-" for each ":", for file names: "2024-05-01T12-34-56Z".
  std::string iso8601ForFileNames() const;
  // An ISO-8601 date and time with "T", optional fraction of a second, and
  // "Z" or an offset "+HH:MM"; nothing for any other text.
  static std::optional<Date> parseIso8601(std::string_view text);

  friend constexpr auto operator<=>(const Date&, const Date&) = default;

 private:
  explicit constexpr Date(double seconds) : seconds_(seconds) {}

  double seconds_ = 0;
};

}  // namespace vorlix
