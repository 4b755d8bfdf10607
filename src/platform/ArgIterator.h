#pragma once

// The process's arguments for a command-line action's option parser, one word
// at a time, each copied into one buffer sized once for the longest word.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "base/Allocator.h"
#include "base/Error.h"

namespace nimbrel::platform {

class ArgIterator {
 public:
  // Over `words`, program path first; the path is passed over. The words stay
  // the caller's. OutOfMemory.
  [[nodiscard]] static Result<ArgIterator> init(Allocator& allocator, std::span<const char* const> words) noexcept;

  ArgIterator(ArgIterator&& other) noexcept
      : allocator_(other.allocator_),
        arguments_(other.arguments_),
        next_index_(other.next_index_),
        buffer_(std::exchange(other.buffer_, {})),
        handed_out_(other.handed_out_) {}
  ArgIterator& operator=(ArgIterator&&) = delete;
  ~ArgIterator();

  // The next word, followed by a zero byte in the buffer; it stays valid until
  // the next call. Nothing at the end, and on every call after it. Allocates
  // nothing.
  std::optional<std::string_view> next() noexcept;

  // The position of the word handed out last, counting from 1 after the
  // program path; diagnostics name a command-line word by it.
  std::size_t handedOut() const noexcept { return handed_out_; }

 private:
  ArgIterator(Allocator& allocator, std::span<const char* const> arguments, std::span<char> buffer) noexcept
      : allocator_(&allocator), arguments_(arguments), buffer_(buffer) {}

  Allocator* allocator_;
  std::span<const char* const> arguments_;
  std::size_t next_index_ = 0;
  // Room for the longest word and its zero byte.
  std::span<char> buffer_;
  std::size_t handed_out_ = 0;
};

// Over the arguments that start-up kept (ProcessArguments.h). OutOfMemory.
[[nodiscard]] Result<ArgIterator> argsFromProcessInfo(Allocator& allocator) noexcept;

}  // namespace nimbrel::platform
