#pragma once

// The arguments of a configured command one by one: a direct command's list
// as it is, a command line as CommandLineTokenizer splits it.

#include <cstddef>
#include <optional>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"
#include "config/Command.h"
#include "termio/CommandLineTokenizer.h"

namespace nimbrel::termio {

class CommandArguments {
 public:
  // The command must outlive the iterator. OutOfMemory.
  [[nodiscard]] static Result<CommandArguments> init(Allocator& allocator, const config::Command& command) noexcept;

  // Zero-terminated, valid while the iterator and the command live.
  std::optional<std::string_view> next() noexcept;

 private:
  CommandArguments(const config::Command& command, std::optional<CommandLineTokenizer> tokenizer) noexcept
      : command_(&command), tokenizer_(std::move(tokenizer)) {}

  const config::Command* command_;
  std::optional<CommandLineTokenizer> tokenizer_;  // for a command line
  std::size_t index_ = 0;                          // for a direct command
};

}  // namespace nimbrel::termio
