#pragma once

// The lines of a configuration file as argument texts: "key = value" becomes
// "--key=value", blank and comment lines are passed over.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/Error.h"
#include "config/Args.h"
#include "platform/File.h"

namespace nimbrel::cli::args {

class LineIterator final : public Source {
 public:
  // The longest line applied; a longer one becomes a diagnostic.
  static constexpr std::size_t max_line = 4094;

  // Lines too long to apply are reported in `config`'s diagnostics; the file
  // and path stay the caller's.
  LineIterator(config::Config& config, platform::File& file, std::string_view path) noexcept
      : config_(config), file_(file), path_(path) {}

  // Passes over a UTF-8 byte order mark at the start; whether there was one.
  bool skipByteOrderMark() noexcept;

  // The next entry, valid until the following call. A read error is logged
  // and ends the iteration.
  std::optional<std::string_view> next() noexcept override;
  // The file and the line of the entry handed out last; none without a path.
  config::Diagnostic::Location location() const noexcept override;

  // OutOfMemory when a diagnostic could not be recorded; the iteration
  // ended there.
  Result<void> result() const noexcept { return result_; }

 private:
  struct Line {
    std::size_t length;
    bool too_long;
  };
  // Reads up to and past the next line feed into the line area; nothing at
  // the end of the file.
  Result<std::optional<Line>> readLine() noexcept;
  // Makes sure buffered bytes are waiting; false at the end of the file.
  Result<bool> fill() noexcept;
  std::optional<std::string_view> argumentOf(std::string_view line) noexcept;

  config::Config& config_;
  platform::File& file_;
  std::string_view path_;
  std::uint64_t line_number_ = 0;
  Result<void> result_;
  bool finished_ = false;

  std::array<char, 2048> buffer_{};
  std::size_t buffered_begin_ = 0;
  std::size_t buffered_end_ = 0;
  // Always starts with "--"; the line follows.
  std::array<char, 2 + max_line> area_{'-', '-'};
};

}  // namespace nimbrel::cli::args
