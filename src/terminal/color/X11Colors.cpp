/*
 * Finds a colour by name in a generated table sorted by name length, comparing only the names as
 * long as the one asked for.
 */
#include "terminal/color/X11Colors.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "terminal/color/TextReading.h"

namespace nimbrel::terminal::color {

namespace {

#include "terminal/color/X11Colors.inc"

}  // namespace

std::span<const NamedColor> x11Colors() noexcept { return named_colors; }

std::optional<RGB> x11Color(std::string_view name) noexcept {
  // Trimming has to come first, because the remaining length selects the rows to search.
  name = trimSpaces(name);
  if (name.size() < min_name_length || name.size() > max_name_length) return std::nullopt;
  const std::size_t length_index = name.size() - min_name_length;
  // The next length's first row ends this one's range, so the index needs one entry beyond the
  // longest length.
  for (std::size_t i = first_of_length[length_index]; i < first_of_length[length_index + 1]; ++i) {
    if (equalsIgnoringAsciiCase(named_colors[i].name, name)) return named_colors[i].rgb;
  }
  return std::nullopt;
}

}  // namespace nimbrel::terminal::color
