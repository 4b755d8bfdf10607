/*
 * Turns text into home, inherit or a path, later replaces a leading "~/" in a path, and writes the
 * value back as text that parse reads the same way. Path text lives in the arena given to parse or
 * expandHome, so that arena must outlive the value.
 */
#include "config/WorkingDirectory.h"

#include <array>

#include "base/Blanks.h"
#include "base/FieldList.h"
#include "platform/HomeDir.h"
#include "platform/log/Log.h"

namespace nimbrel::config {

Result<WorkingDirectory> WorkingDirectory::parse(std::optional<std::string_view> text, Arena& arena) noexcept {
  if (!text) return fail(Error::ValueRequired);
  std::string_view place = trimWhiteSpace(*text);
  if (place.empty()) return fail(Error::ValueRequired);
  // For a single byte size() - 2 would wrap around, so a lone double quote skips this block and
  // stays a path.
  if (place.size() > 1) {
    // The empty check has already run, so a quoted empty text becomes an empty path, not
    // ValueRequired.
    if (isQuoted(place)) place = place.substr(1, place.size() - 2);
    if (place == "home") return WorkingDirectory{Home{}};
    if (place == "inherit") return WorkingDirectory{Inherit{}};
  }
  return WorkingDirectory{Path{TRY(copyText(arena, place))}};
}

namespace {

using HomePath = std::array<char, 1024>;

// The home directory followed by `rest`, in `out`.
Result<std::string_view> underHome(std::string_view rest, const platform::Environment& environment, HomePath& out) {
  // The result is later taken from the start of the buffer, so this relies on homeDir placing the
  // directory there.
  const Result<std::optional<std::string_view>> home = platform::homeDir(environment, out);
  if (!home || !*home) return fail(Error::HomeDetectionFailed);
  // Filling the buffer exactly is allowed: 1020 bytes of home and 4 of rest fit, 5 do not.
  if ((*home)->size() + rest.size() > out.size()) return fail(Error::BufferTooSmall);
  rest.copy(out.data() + (*home)->size(), rest.size());
  return std::string_view(out.data(), (*home)->size() + rest.size());
}

}  // namespace

Result<void> WorkingDirectory::expandHome(Arena& arena, const platform::Environment& environment) noexcept {
  auto* const place = std::get_if<Path>(&value);
  if (place == nullptr || !place->path.starts_with("~/")) return {};
  HomePath buffer;
  // Dropping only the tilde keeps the slash as separator: "~/src" passes on "/src".
  const Result<std::string_view> expanded = underHome(place->path.substr(1), environment, buffer);
  if (!expanded) {
    log(Level::warning, "config", "error expanding home directory for working-directory path={}: {}", place->path,
        expanded.error());
    return {};
  }
  // The expanded text lies in the local buffer and must be copied before returning. If the copy
  // fails, the old path is still in place.
  if (*expanded != place->path) place->path = TRY(copyText(arena, *expanded));
  return {};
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
