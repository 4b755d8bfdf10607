#pragma once

// The one procedure every configuration value goes through: a file line, a
// command-line option and a replayed step all arrive as "--key=value" texts.

#include <optional>
#include <span>
#include <string_view>

#include "base/Error.h"
#include "config/ConditionalState.h"
#include "config/Diagnostic.h"

namespace nimbrel::config {
class Config;
}

namespace nimbrel::cli::args {

// Where argument texts come from: a file's lines, a record's loading steps or
// the process's arguments.
class Source {
 public:
  // The next argument, valid until the following call; nothing at the end.
  virtual std::optional<std::string_view> next() noexcept = 0;
  // Where the argument handed out last came from; diagnostics about it carry
  // this location.
  virtual config::Diagnostic::Location location() const noexcept = 0;
  // The conditions under which the argument handed out last applies: none
  // but for a replayed conditional step.
  virtual std::span<const config::Condition> conditions() const noexcept { return {}; }

 protected:
  ~Source() = default;
};

// A "--key=value" word taken apart: "--key" has no value, "--key=" an empty
// one.
struct OptionWord {
  std::string_view key;
  std::optional<std::string_view> value;
};

// Nothing when the word is shorter than two bytes or does not begin with "--".
std::optional<OptionWord> splitOptionWord(std::string_view word) noexcept;

// Applies every argument of `source` to the record, recording each as a
// replay step. A bad argument becomes a diagnostic and the next one is
// applied; "-e" makes the rest of the source the initial command. Only
// OutOfMemory stops it.
[[nodiscard]] Result<void> parse(config::Config& config, Source& source) noexcept;

}  // namespace nimbrel::cli::args
