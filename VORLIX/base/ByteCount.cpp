#include "base/ByteCount.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/core.h>
#include <memory>

#include <unicode/unum.h>
#include <unicode/ustring.h>

#include "base/UserLocale.h"

namespace vorlix {

namespace {

struct Unit {
  const char* name;
  int decimals;
};

constexpr std::array<Unit, 6> units = {{{"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}, {"EB", 2}}};

// A number with a fixed count of decimals, grouped as the user's locale
// groups it.
std::string localNumber(double value, int decimals) {
  UErrorCode status = U_ZERO_ERROR;
  const std::string locale = userLocale("LC_NUMERIC");
  const std::unique_ptr<UNumberFormat, decltype(&unum_close)> format(
      unum_open(UNUM_DECIMAL, nullptr, 0, locale.c_str(), nullptr, &status), unum_close);
  if (U_FAILURE(status)) return fmt::format("{:.{}f}", value, decimals);
  unum_setAttribute(format.get(), UNUM_MIN_FRACTION_DIGITS, decimals);
  unum_setAttribute(format.get(), UNUM_MAX_FRACTION_DIGITS, decimals);
  unum_setAttribute(format.get(), UNUM_ROUNDING_MODE, UNUM_ROUND_HALFUP);
  std::array<UChar, 64> wide{};
  const int32_t length = unum_formatDouble(format.get(), value, wide.data(), wide.size(), nullptr, &status);
  std::array<char, 256> narrow{};
  int32_t written = 0;
  u_strToUTF8(narrow.data(), narrow.size(), &written, wide.data(), length, &status);
  if (U_FAILURE(status)) return fmt::format("{:.{}f}", value, decimals);
  return std::string(narrow.data(), static_cast<std::size_t>(written));
}

double rounded(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

}  // namespace

std::string formatByteCount(std::int64_t bytes, ByteCountStyle style, ByteCountUnits allowed) {
  if (bytes == 0) return "Zero KB";
  const double base = style == ByteCountStyle::file ? 1000.0 : 1024.0;
  const double magnitude = std::fabs(static_cast<double>(bytes));
  if (allowed == ByteCountUnits::all && magnitude < base) {
    return localNumber(static_cast<double>(bytes), 0) + (magnitude == 1 ? " byte" : " bytes");
  }
  const std::size_t last = allowed == ByteCountUnits::all ? units.size() - 1 : 1;
  std::size_t unit = 0;
  double value = static_cast<double>(bytes) / base;
  // A count that rounds up to a whole next unit is written in that unit.
  while (unit < last && std::fabs(rounded(value, units[unit].decimals)) >= base) {
    value /= base;
    ++unit;
  }
  // A few bytes are not "0 KB".
  if (unit == 0 && std::fabs(value) < 1) value = bytes < 0 ? -1 : 1;
  return localNumber(value, units[unit].decimals) + " " + units[unit].name;
}

}  // namespace vorlix
