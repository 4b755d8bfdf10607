#pragma once

// The edit-config action hands the configuration file's path to /bin/sh -c.
// This writer puts what it is given into one single-quoted shell word, each
// "'" written as "'\''", so that the shell takes every byte literally: blanks,
// ";", "&", "$", newlines and the rest.

#include <string_view>

#include "base/Error.h"
#include "base/Writer.h"

namespace nimbrel::cli {

class ShellEscapeWriter final : public input::Writer {
 public:
  explicit ShellEscapeWriter(input::Writer& out) noexcept : out_(out) {}

  // The first write opens the quotes. The errors of the underlying writer.
  Result<void> write(std::string_view bytes) noexcept override;

  // Closes the quotes; with nothing written, writes an empty word ''.
  [[nodiscard]] Result<void> finish() noexcept;

 private:
  [[nodiscard]] Result<void> open() noexcept;

  input::Writer& out_;
  bool opened_ = false;
};

}  // namespace nimbrel::cli
