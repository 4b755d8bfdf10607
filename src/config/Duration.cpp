/*
 * Reads and writes spans of time through one table of units. Parsing walks a shrinking view of the
 * text: the helpers cut a number and then a unit off its front, and the product is added to a
 * total that sticks at the 64-bit maximum. Formatting goes down the same table and divides what
 * remains by one unit after another, so the table must stay ordered from largest to smallest.
 */
#include "config/Duration.h"

#include <algorithm>
#include <array>
#include <limits>

namespace nimbrel::config {

namespace {

struct Unit {
  std::string_view name;
  std::uint64_t nanoseconds;
  bool written;  // "us" is read but "µs" written
};

// Largest first, as they are written.
constexpr std::array<Unit, 10> units = {{
    {"y", 365 * 86'400'000'000'000ull, true},
    {"w", 7 * 86'400'000'000'000ull, true},
    {"d", 86'400'000'000'000ull, true},
    {"h", 3'600'000'000'000ull, true},
    {"m", 60'000'000'000ull, true},
    {"s", 1'000'000'000ull, true},
    {"ms", 1'000'000ull, true},
    {"\u00b5s", 1'000ull, true},
    {"us", 1'000ull, false},
    {"ns", 1ull, true},
}};

constexpr std::string_view white_space = " \t\n\v\f\r";
constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The longest run of digits at the start whose value fits in 64 bits.
std::uint64_t takeNumber(std::string_view& text, bool& any_digit) {
  std::uint64_t value = 0;
  std::size_t length = 0;
  for (; length < text.size() && isDigit(text[length]); ++length) {
    std::uint64_t next = 0;
    // On overflow value still holds the digits before this one. For "18446744073709551616ns" the
    // final 6 does not fit, so "6ns" is left in the text, and parse fails because no unit starts
    // with 6.
    if (__builtin_mul_overflow(value, 10u, &next) || __builtin_add_overflow(next, unsigned(text[length] - '0'), &next)) {
      break;
    }
    value = next;
  }
  // Tells a number 0 from a text without digits, as both return 0.
  any_digit = length > 0;
  text.remove_prefix(length);
  return value;
}

// The longest unit name the text begins with ("ms" before "m").
const Unit* takeUnit(std::string_view& text) {
  const Unit* longest = nullptr;
  for (const Unit& unit : units) {
    if (text.starts_with(unit.name) && (longest == nullptr || unit.name.size() > longest->name.size())) {
      longest = &unit;
    }
  }
  if (longest != nullptr) text.remove_prefix(longest->name.size());
  return longest;
}

std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b) {
  std::uint64_t sum = 0;
  return __builtin_add_overflow(a, b, &sum) ? most : sum;
}

std::uint64_t saturatingMultiply(std::uint64_t a, std::uint64_t b) {
  std::uint64_t product = 0;
  return __builtin_mul_overflow(a, b, &product) ? most : product;
}

}  // namespace

Result<Duration> Duration::parse(std::optional<std::string_view> text) noexcept {
  if (!text || text->find_first_not_of(white_space) == std::string_view::npos) return fail(Error::ValueRequired);
  std::uint64_t total = 0;
  std::string_view rest = *text;
  for (;;) {
    // With only white space left the search gives npos, and removing more than the view holds is
    // undefined, hence the min.
    rest.remove_prefix(std::min(rest.find_first_not_of(white_space), rest.size()));
    if (rest.empty()) return Duration{total};
    if (rest.front() == '_') return fail(Error::InvalidValue);
    bool any_digit = false;
    const std::uint64_t number = takeNumber(rest, any_digit);
    if (!any_digit) return fail(Error::InvalidValue);
    // A number that ends the text has no unit: only 0 may stand so.
    if (rest.find_first_not_of(white_space) == std::string_view::npos) {
      if (number != 0) return fail(Error::InvalidValue);
      return Duration{total};
    }
    // White space is not skipped here, so "5 s" finds no unit and is invalid.
    const Unit* unit = takeUnit(rest);
    if (unit == nullptr) return fail(Error::InvalidValue);
    total = saturatingAdd(total, saturatingMultiply(number, unit->nanoseconds));
  }
}

Result<void> Duration::format(input::Writer& out) const noexcept {
  std::uint64_t rest = nanoseconds;
  bool first = true;
  for (const Unit& unit : units) {
    // Units larger than the remainder are skipped, so no zero counts are written. 90 minutes skips
    // y, w and d, gives 1h, leaves 30 minutes and then gives 30m.
    if (!unit.written || rest < unit.nanoseconds) continue;
    if (!first) TRY(out.write(" "));
    TRY(input::writeDecimal(out, rest / unit.nanoseconds));
    TRY(out.write(unit.name));
    rest %= unit.nanoseconds;
    first = false;
  }
  return {};
}

}  // namespace nimbrel::config
