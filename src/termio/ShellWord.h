#pragma once

// Command lines that a POSIX shell runs, made of arguments that must reach
// the program exactly as given, whatever bytes they hold.

#include <string_view>

#include "base/Error.h"
#include "base/Writer.h"

namespace nimbrel::termio {

// Writes `argument` so that the shell reads it back as one word with the same
// bytes: as it is when it consists only of letters, digits and "_@%+=:,./-",
// else between single quotes, each "'" written as "'\''". An empty argument
// is "''". The writer's errors.
[[nodiscard]] Result<void> writeShellWord(input::Writer& out, std::string_view argument) noexcept;

}  // namespace nimbrel::termio
