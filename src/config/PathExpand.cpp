#include <fmt/format.h>

#include <array>
#include <climits>

#include "base/Arena.h"
#include "config/Path.h"
#include "config/PathJoin.h"
#include "platform/Directory.h"
#include "platform/HomeDir.h"

namespace nimbrel::config {

namespace {

// Home expansion composes in a buffer of this size; a longer result fails.
constexpr std::size_t home_path_capacity = 1024;
constexpr std::size_t max_base_size = 1023;

// A path that cannot be expanded is recorded as "{what} {path}: {error}", with
// no location and no key, and becomes an empty required path, which later
// steps skip.
Result<void> giveUp(Path& value, std::string_view what, Error error, Allocator& allocator,
                    DiagnosticList& diagnostics) {
  constexpr std::string_view format = "{} {}: {}";
  const std::size_t size = fmt::formatted_size(format, what, value.path, error);
  const std::span<char> message = TRY(allocator.allocArray<char>(size));
  fmt::format_to_n(message.data(), size, format, what, value.path, error);
  const Result<void> appended = diagnostics.append({Diagnostic::None{}, {}, {message.data(), size}});
  allocator.freeArray(message);
  TRY(appended);
  value = Path{};
  return {};
}

Result<void> expandHome(Path& value, Allocator& allocator, DiagnosticList& diagnostics,
                        const platform::Environment& environment) {
  std::array<char, home_path_capacity> composed;
  const Result<std::string_view> expanded = platform::underHome(value.path, environment, composed);
  if (!expanded) {
    return giveUp(value, "error expanding home directory for path", expanded.error(), allocator, diagnostics);
  }
  value.path = TRY(copyText(allocator, *expanded));
  return {};
}

Result<void> expandRelative(Path& value, Allocator& allocator, std::string_view base, DiagnosticList& diagnostics) {
  if (base.size() > max_base_size) return fail(Error::NameTooLong);
  const platform::Directory directory = TRY(platform::Directory::open(base));
  std::array<char, PATH_MAX> resolved;
  const Result<std::string_view> real = directory.realPath(value.path, resolved);
  if (real) {
    value.path = TRY(copyText(allocator, *real));
  } else if (real.error() == Error::FileNotFound) {
    value.path = TRY(joinLexically(base, value.path, allocator));
  } else {
    return giveUp(value, "error resolving file path", real.error(), allocator, diagnostics);
  }
  return {};
}

}  // namespace

Result<void> Path::expand(Allocator& allocator, std::string_view base, DiagnosticList& diagnostics,
                          const platform::Environment& environment) noexcept {
  if (path.empty() || path.starts_with('/')) return {};
  // "~" alone and "~name" are ordinary relative paths.
  if (path.starts_with("~/")) return expandHome(*this, allocator, diagnostics, environment);
  return expandRelative(*this, allocator, base, diagnostics);
}

}  // namespace nimbrel::config
