/*
 * Reads a comma-separated list of colours into an array whose storage comes from the caller's
 * arena, and writes such a list back as text. Each item goes through the single-colour reader and
 * writer, so their rules and errors apply here too.
 */
#include "config/ColorList.h"

namespace nimbrel::config {

Result<void> ColorList::parse(Arena& arena, std::optional<std::string_view> text) noexcept {
  if (!text || text->empty()) return fail(Error::ValueRequired);
  // The old list goes only once there is some text, so a missing or empty value leaves it as it
  // was, while ",,," empties it and then fails.
  colors.clear();
  std::string_view rest = *text;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    // Without a further comma, substr above has taken the whole remainder, and emptying the rest
    // here ends the loop. Otherwise the comma goes too: "red,blue" leaves "blue".
    rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
    // Only an item of no characters is skipped. One made of blanks goes on to Color::parse and
    // fails there.
    if (item.empty()) continue;
    // Tested before the item is read, so a 65th item is refused with this error whatever its text.
    if (colors.size() == most_colors) return fail(Error::InvalidValue);
    TRY(colors.append(arena, TRY(Color::parse(item))));
  }
  if (colors.empty()) return fail(Error::InvalidValue);
  return {};
}

Result<void> ColorList::format(input::Writer& out) const noexcept {
  for (std::size_t i = 0; i < colors.size(); ++i) {
    if (i > 0) TRY(out.write(","));
    TRY(colors[i].format(out));
  }
  return {};
}

}  // namespace nimbrel::config
