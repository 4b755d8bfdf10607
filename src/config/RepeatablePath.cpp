/*
 * Grows a list of paths from repeated values and expands them in place, leaving the work on each
 * single path to Path and stopping at the first error.
 */
#include "config/RepeatablePath.h"

namespace nimbrel::config {

Result<void> RepeatablePath::parse(std::optional<std::string_view> text, Arena& arena) noexcept {
  // Success without a path is possible, as for "?", and then the list keeps its size.
  const std::optional<Path> path = TRY(Path::parse(text, arena));
  if (path) TRY(paths_.append(arena, *path));
  return {};
}

Result<void> RepeatablePath::expand(Allocator& allocator, std::string_view base, DiagnosticList& diagnostics,
                                    const platform::Environment& environment) noexcept {
  for (Path& path : paths_) TRY(path.expand(allocator, base, diagnostics, environment));
  return {};
}

}  // namespace nimbrel::config
