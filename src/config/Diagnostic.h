#pragma once

// A problem met while loading a configuration: where it was found, the key it
// concerns and what is wrong.

#include <cstdint>
#include <string_view>
#include <variant>

#include "base/Error.h"
#include "base/Writer.h"

namespace nimbrel::config {

struct Diagnostic {
  struct None {
    friend constexpr bool operator==(None, None) = default;
  };
  // The argument's index on the command line.
  struct Cli {
    std::uint64_t index;
    friend constexpr bool operator==(Cli, Cli) = default;
  };
  struct File {
    std::string_view path;
    std::uint64_t line;
    friend constexpr bool operator==(File, File) = default;
  };
  using Location = std::variant<None, Cli, File>;

  Location location;
  // As written; may be empty.
  std::string_view key;
  std::string_view message;

  // One line: "path:12:", "cli:2:" or nothing; then the key and ": ", or one
  // blank when there is no key but a location; then the message:
  // "cli:2:foo: unknown field", "cli:1: missing command after -e".
  [[nodiscard]] Result<void> format(input::Writer& out) const noexcept;

  friend constexpr bool operator==(const Diagnostic&, const Diagnostic&) = default;
};

}  // namespace nimbrel::config
