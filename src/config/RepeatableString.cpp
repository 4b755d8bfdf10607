/*
 * Collects repeated text values into a list of arena copies, which an empty text clears and a
 * pending overwrite replaces.
 */
#include "config/RepeatableString.h"

namespace nimbrel::config {

Result<void> RepeatableString::parseCLI(Arena& arena, std::optional<std::string_view> text) noexcept {
  if (!text) return fail(Error::ValueRequired);
  // Returns before the flag is looked at, so a pending overwrite stays set; the next value then
  // clears a list that is already empty.
  if (text->empty()) {
    list.clear();
    return {};
  }
  if (overwrite) {
    list.clear();
    overwrite = false;
  }
  return list.append(arena, TRY(copyText(arena, *text)));
}

Result<RepeatableString> RepeatableString::clone(Arena& arena) const noexcept {
  RepeatableString copy;
  TRY(copy.list.reserve(arena, list.size()));
  for (const std::string_view text : list) TRY(copy.list.append(arena, TRY(copyText(arena, text))));
  return copy;
}

}  // namespace nimbrel::config
