#pragma once

// Where a new terminal starts: the home directory, the working directory of
// the launching process, or a path.

#include <optional>
#include <string_view>
#include <variant>

#include "base/Arena.h"
#include "base/Error.h"
#include "base/Writer.h"
#include "platform/Environment.h"

namespace nimbrel::config {

struct WorkingDirectory {
  struct Home {
    friend constexpr bool operator==(Home, Home) = default;
  };
  struct Inherit {
    friend constexpr bool operator==(Inherit, Inherit) = default;
  };
  struct Path {
    // A leading "~/" is expanded when the configuration is finalized.
    std::string_view path;
    friend bool operator==(const Path&, const Path&) = default;
  };

  std::variant<Home, Inherit, Path> value;

  // Trims white space, then drops one pair of double quotes around the text
  // (nothing inside is decoded); "home" and "inherit" are those places, any
  // other text a path. A single byte is always a path. ValueRequired for an
  // absent or blank text; OutOfMemory.
  [[nodiscard]] static Result<WorkingDirectory> parse(std::optional<std::string_view> text, Arena& arena) noexcept;

  // A path starting with "~/" becomes the home directory followed by the
  // rest; when that cannot be had (no home directory, or more than 1024
  // bytes) a warning is logged and the path stays. OutOfMemory.
  [[nodiscard]] Result<void> expandHome(Arena& arena, const platform::Environment& environment) noexcept;

  // "home", "inherit", or the path; between double quotes when it would not
  // read back otherwise (empty, white space at an end, or quoted itself).
  [[nodiscard]] Result<void> format(input::Writer& out) const noexcept;

  friend bool operator==(const WorkingDirectory&, const WorkingDirectory&) = default;
};

}  // namespace nimbrel::config
