#pragma once

// A file path of the configuration: required, or optional when a missing file
// is no error. Paths are written relative to the file that holds them (or the
// working directory, on the command line), or under "~/", and made absolute
// once their source has been applied.

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/Writer.h"
#include "config/DiagnosticList.h"
#include "platform/Environment.h"

namespace nimbrel::config {

struct Path {
  enum class Kind : std::uint8_t { optional, required };

  // Zero-terminated in the record's arena.
  std::string_view path;
  Kind kind = Kind::required;

  // A leading "?" makes the path optional; then one pair of enclosing double
  // quotes is dropped ("?\"a b\"" is the optional a b, "\"?a\"" the required
  // ?a). Nothing when no path remains ("?", "\"\""). ValueRequired without a
  // text; OutOfMemory.
  [[nodiscard]] static Result<std::optional<Path>> parse(std::optional<std::string_view> text,
                                                         Allocator& allocator) noexcept;

  // The value as parse() reads it back: an optional path after "?". A path
  // that parsing would change (a required one starting with "?", or one
  // already between double quotes) is put between quotes that the parser
  // removes. The entry line adds what the file reader needs (formatEntry).
  [[nodiscard]] Result<void> format(input::Writer& out) const noexcept;

  // Makes the path absolute: "~/" against the home directory, any other
  // relative path against `base` (empty: the working directory), as the real
  // path of the file, or lexically joined when the file does not exist. A
  // path that cannot be expanded becomes an empty required path, with a
  // diagnostic. Errors end the expansion: a base of 1024 bytes or more
  // (NameTooLong), a base that does not open as a directory, OutOfMemory.
  [[nodiscard]] Result<void> expand(Allocator& allocator, std::string_view base, DiagnosticList& diagnostics,
                                    const platform::Environment& environment) noexcept;

  friend constexpr bool operator==(const Path&, const Path&) = default;
};

}  // namespace nimbrel::config
