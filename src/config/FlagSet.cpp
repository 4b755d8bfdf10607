/*
 * Converts between a byte of flags and its text, where the position of a name in names is the
 * number of its bit. Parsing works on a local copy of the defaults, so an error yields no partial
 * set.
 */
#include "config/FlagSet.h"

#include <algorithm>

#include "base/Blanks.h"
#include "base/BooleanWords.h"

namespace nimbrel::config {

Result<std::uint8_t> parseFlags(std::span<const std::string_view> names, std::uint8_t defaults,
                                std::optional<std::string_view> text) noexcept {
  if (!text) return fail(Error::ValueRequired);
  // Three names give (1 << 3) - 1 = 7, the three lowest bits.
  const std::uint8_t all = std::uint8_t((1u << names.size()) - 1);
  if (const Result<bool> every = parseBooleanWord(*text)) return *every ? all : std::uint8_t(0);

  std::uint8_t bits = defaults;
  std::string_view rest = *text;
  for (;;) {
    const std::size_t comma = rest.find(',');
    std::string_view name = trimBlanks(rest.substr(0, comma));
    // A bare "no-" also counts as off and leaves an empty name, which is then looked up like any
    // other.
    const bool on = !(name.size() >= 3 && name.starts_with("no-"));
    if (!on) name.remove_prefix(3);
    const auto found = std::ranges::find(names, name);
    if (found == names.end()) return fail(Error::InvalidValue);
    const auto bit = std::uint8_t(1u << (found - names.begin()));
    // Later names win: "bold,no-bold" ends with bold off.
    bits = on ? std::uint8_t(bits | bit) : std::uint8_t(bits & ~bit);
    if (comma == std::string_view::npos) return bits;
    rest.remove_prefix(comma + 1);
  }
}

Result<void> formatFlags(input::Writer& out, std::span<const std::string_view> names, std::uint8_t bits) noexcept {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) TRY(out.write(","));
    if ((bits & (1u << i)) == 0) TRY(out.write("no-"));
    TRY(out.write(names[i]));
  }
  return {};
}

}  // namespace nimbrel::config
