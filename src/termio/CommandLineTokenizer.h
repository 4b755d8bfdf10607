#pragma once

// The arguments of a command line, split as the terminal splits the command
// it was given to find the shell it starts: words separated by spaces, tabs,
// line feeds and carriage returns; double quotes group a word and are
// removed; backslashes escape only double quotes (2n backslashes before a
// quote give n and the quote groups, 2n + 1 give n and a literal quote);
// single quotes are ordinary characters.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"

namespace nimbrel::termio {

class CommandLineTokenizer {
 public:
  // A tokenizer over `text`, with a buffer of its own one byte longer than
  // the text. OutOfMemory.
  [[nodiscard]] static Result<CommandLineTokenizer> init(Allocator& allocator, std::string_view text) noexcept;

  CommandLineTokenizer(CommandLineTokenizer&& other) noexcept;
  CommandLineTokenizer& operator=(CommandLineTokenizer&&) = delete;
  ~CommandLineTokenizer();

  // The next argument, unescaped and zero-terminated, valid while the
  // tokenizer lives; nothing once the text, or the text before a zero byte,
  // is used up.
  std::optional<std::string_view> next() noexcept;

 private:
  CommandLineTokenizer(Allocator& allocator, std::string_view text, std::span<char> buffer) noexcept
      : allocator_(&allocator), text_(text), buffer_(buffer) {}

  Allocator* allocator_;
  std::string_view text_;
  std::size_t read_ = 0;
  std::span<char> buffer_;
  std::size_t written_ = 0;
};

}  // namespace nimbrel::termio
