#include "config/WorkingDirectory.h"

#include "config/Blanks.h"
#include "config/FieldList.h"

namespace nimbrel::config {

Result<WorkingDirectory> WorkingDirectory::parse(std::optional<std::string_view> text, Arena& arena) noexcept {
  if (!text) return fail(Error::ValueRequired);
  std::string_view place = trimWhiteSpace(*text);
  if (place.empty()) return fail(Error::ValueRequired);
  if (place.size() > 1) {
    if (isQuoted(place)) place = place.substr(1, place.size() - 2);
    if (place == "home") return WorkingDirectory{Home{}};
    if (place == "inherit") return WorkingDirectory{Inherit{}};
  }
  return WorkingDirectory{Path{TRY(copyText(arena, place))}};
}

Result<void> WorkingDirectory::format(input::Writer& out) const noexcept {
  if (std::holds_alternative<Home>(value)) return out.write("home");
  if (std::holds_alternative<Inherit>(value)) return out.write("inherit");
  const std::string_view path = std::get<Path>(value).path;
  const bool quote = path.empty() || trimWhiteSpace(path).size() != path.size() || isQuoted(path);
  if (quote) TRY(out.write("\""));
  TRY(out.write(path));
  return quote ? out.write("\"") : Result<void>{};
}

}  // namespace nimbrel::config
