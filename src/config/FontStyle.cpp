/*
 * Turns a style setting into a kind plus an optional name and writes it back. The two fixed words
 * are tested first, so a text reaches the arena copy only when it is a name; an empty text counts
 * as a name too.
 */
#include "config/FontStyle.h"

namespace nimbrel::config {

Result<void> FontStyle::parseCLI(Arena& arena, std::optional<std::string_view> text) noexcept {
  if (!text) return fail(Error::ValueRequired);
  if (text == "false") {
    *this = {Kind::false_, {}};
  } else if (text == "default") {
    *this = {Kind::default_, {}};
  } else {
    *this = {Kind::name, TRY(copyText(arena, *text))};
  }
  return {};
}

Result<void> FontStyle::format(input::Writer& out) const noexcept {
  switch (kind) {
    case Kind::default_:
      return out.write("default");
    case Kind::false_:
      return out.write("false");
    case Kind::name:
      return out.write(name);
  }
  // Reached only when kind holds none of the enumerators; nothing is written then.
  return {};
}

}  // namespace nimbrel::config
