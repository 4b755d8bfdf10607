#include "config/Path.h"

#include "config/Arena.h"
#include "config/FieldList.h"

namespace nimbrel::config {

namespace {

// Whether writing the path as it is would read back as another path: the file
// reader trims blanks and drops one pair of enclosing quotes, then the path
// parser takes a leading "?" and another pair of quotes.
bool needsQuotes(std::string_view path, Path::Kind kind) {
  constexpr std::string_view blanks = " \t";
  if (path.empty()) return false;
  return isQuoted(path) || blanks.contains(path.front()) || blanks.contains(path.back()) ||
         (kind == Path::Kind::required && path.front() == '?');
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
  // An optional path's quotes follow its "?", which keeps the file reader
  // from taking them; a required path needs a second pair for the reader.
  const std::string_view quotes = !needsQuotes(path, kind) ? "" : kind == Kind::optional ? "\"" : "\"\"";
  if (kind == Kind::optional) TRY(out.write("?"));
  TRY(out.write(quotes));
  TRY(out.write(path));
  return out.write(quotes);
}

}  // namespace nimbrel::config
