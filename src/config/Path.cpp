#include "config/Path.h"

#include "base/Arena.h"
#include "base/FieldList.h"

namespace nimbrel::config {

namespace {

// Whether the path parser would read the path written as it is as another
// one: it takes a leading "?" and a pair of enclosing quotes.
bool needsQuotes(std::string_view path, Path::Kind kind) {
  return isQuoted(path) || (kind == Path::Kind::required && path.starts_with('?'));
}

}  // namespace

Result<std::optional<Path>> Path::parse(std::optional<std::string_view> text, Allocator& allocator) noexcept {
  if (!text) return fail(Error::ValueRequired);
  std::string_view path = *text;
  Kind kind = Kind::required;
  if (path.starts_with('?')) {
    kind = Kind::optional;
    path.remove_prefix(1);
  }
  if (isQuoted(path)) path = path.substr(1, path.size() - 2);
  if (path.empty()) return std::nullopt;
  return Path{TRY(copyText(allocator, path)), kind};
}

Result<void> Path::format(input::Writer& out) const noexcept {
  const std::string_view quotes = needsQuotes(path, kind) ? "\"" : "";
  if (kind == Kind::optional) TRY(out.write("?"));
  TRY(out.write(quotes));
  TRY(out.write(path));
  return out.write(quotes);
}

}  // namespace nimbrel::config
