#pragma once

// The command a new terminal runs: a program with its arguments, run as
// they are, or a command line that "/bin/sh -c" runs.

#include <optional>
#include <string_view>
#include <variant>

#include "base/Arena.h"
#include "base/ArenaArray.h"
#include "base/Error.h"
#include "base/Writer.h"

namespace nimbrel::config {

struct Command {
  struct Direct {
    // The program, then its arguments; each zero-terminated.
    ArenaArray<std::string_view> args;
    friend bool operator==(const Direct&, const Direct&) = default;
  };
  struct Shell {
    // Zero-terminated.
    std::string_view command;
    friend bool operator==(const Shell&, const Shell&) = default;
  };

  std::variant<Direct, Shell> value;

  // Trims spaces. "direct:" then arguments separated by single spaces (two
  // spaces give an empty argument); "shell:" then a command line; any other
  // text is a command line as a whole ("printf 'x:y'"). ValueRequired for an
  // absent or blank text; OutOfMemory.
  [[nodiscard]] static Result<Command> parse(std::optional<std::string_view> text, Arena& arena) noexcept;

  // A command line as it is, or "direct:" and the arguments joined by
  // single spaces. An empty command line, or one that would read as
  // prefixed ("direct:x" given as "shell:direct:x"), keeps its "shell:".
  [[nodiscard]] Result<void> format(input::Writer& out) const noexcept;

  // A deep copy living in `arena`: the command line, or a new list of the
  // arguments, each text zero-terminated. OutOfMemory.
  [[nodiscard]] Result<Command> clone(Arena& arena) const noexcept;

  friend bool operator==(const Command&, const Command&) = default;
};

}  // namespace nimbrel::config
