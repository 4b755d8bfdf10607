#pragma once

// A list of configuration paths, in the order they were given.

#include <optional>
#include <span>
#include <string_view>

#include "base/Allocator.h"
#include "base/Arena.h"
#include "base/ArenaArray.h"
#include "base/Error.h"
#include "config/DiagnosticList.h"
#include "config/Path.h"
#include "platform/Environment.h"

namespace nimbrel::config {

class RepeatablePath {
 public:
  std::span<const Path> paths() const noexcept { return paths_.items(); }

  // Appends the path `text` gives (Path::parse); "?" alone appends nothing.
  [[nodiscard]] Result<void> parse(std::optional<std::string_view> text, Arena& arena) noexcept;

  // Expands every path in order (Path::expand); the first error stops, and
  // the paths before it stay expanded.
  [[nodiscard]] Result<void> expand(Allocator& allocator, std::string_view base, DiagnosticList& diagnostics,
                                    const platform::Environment& environment) noexcept;

  friend bool operator==(const RepeatablePath&, const RepeatablePath&) = default;

 private:
  ArenaArray<Path> paths_;
};

}  // namespace nimbrel::config
