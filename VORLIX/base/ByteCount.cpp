/*
 * Divides a signed byte count by 1000 or 1024 until it fits a unit, then writes it through
 * localNumber. The value is rounded before the unit is settled: 999,999 file bytes are 999.999 KB,
 * which rounds to 1000 without decimals, so the loop moves on and the result is "1.0 MB".
 */
#include "base/ByteCount.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/core.h>

#include "base/LocalNumber.h"

namespace vorlix {

namespace {

struct Unit {
  const char* name;
  int decimals;
};

constexpr std::array<Unit, 6> units = {{{"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}, {"EB", 2}}};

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
  // Index of the largest unit allowed. Index 1 is MB, which keeps 1,234,567,890 file bytes at
  // "1,234.6 MB" instead of "1.23 GB".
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
