/*
 * Reads one "index=colour" entry into the palette, parsing the index before the colour, so an
 * entry wrong in both reports the index's error.
 */
#include "config/Palette.h"

#include "base/Blanks.h"
#include "base/NumberText.h"

namespace nimbrel::config {

Result<void> Palette::parseEntry(std::optional<std::string_view> text) noexcept {
  if (!text) return fail(Error::ValueRequired);
  const std::size_t equals = text->find('=');
  if (equals == std::string_view::npos) return fail(Error::InvalidValue);
  // The 8-bit type limits the index to 0 to 255, which keeps it within both `colors` and `set`.
  const std::uint8_t index =
      TRY(input::parseInteger<std::uint8_t>(trimBlanks(text->substr(0, equals)), {.base_prefixes = true}));
  colors[index] = TRY(Color::parse(text->substr(equals + 1)));
  set.set(index);
  return {};
}

}  // namespace nimbrel::config
