#pragma once

// The list-fonts action: the fonts that font discovery finds, grouped by
// family, so that a user sees which names `font-family` takes and in which
// order a family's faces would be tried.

#include <unistd.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"
#include "platform/ArgIterator.h"
#include "platform/fonts/FontSystem.h"

namespace nimbrel::cli::listFonts {

// Where the fonts come from: fontconfig's configuration from `config_file`
// when given, else the process's.
struct Fonts {
  platform::fonts::FontSystem& system;
  std::optional<std::string_view> config_file{};
};

// Reads the options ("--family", "--style", "--bold", "--italic") from
// `arguments`, then writes to `output` each family a line, its faces below
// it after two spaces, and an empty line. Without a family only monospace
// fonts are asked for, and families and faces are sorted byte by byte;
// with one, both stand in the order discovery ranks them. A face whose
// names cannot be read is logged and left out. The option errors before
// anything is read; the catalog's errors; the errors of discovery and
// OutOfMemory before anything is written; WriteFailed.
[[nodiscard]] Result<std::uint8_t> run(Allocator& allocator, platform::ArgIterator arguments, const Fonts& fonts,
                                       int output = STDOUT_FILENO) noexcept;

}  // namespace nimbrel::cli::listFonts
