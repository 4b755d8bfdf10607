#pragma once

// The list-actions reference: every binding action's name, one per line, or
// each name followed by its help text indented by two spaces.

#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/TextBuffer.h"
#include "base/Writer.h"
#include "platform/PageAllocator.h"

namespace nimbrel::cli::listActions {

// The name, ":" and a line feed. The writer's error.
[[nodiscard]] Result<void> writeNameLine(input::Writer& out, std::string_view name) noexcept;

// Two spaces, the line and a line feed. WriteFailed when the buffer cannot
// grow.
[[nodiscard]] Result<void> appendHelpLine(TextBuffer& help, std::string_view line) noexcept;

// Without docs the names in tag order, each on its line. With docs each
// action's section: an empty line, its name line, then its help text line by
// line through one help buffer on `allocator` (whole pages of the system's
// by default), which holds one section at a time and is released at the end.
// The first failed write or growth ends it, and nothing more is written: the
// writer's error, or WriteFailed.
[[nodiscard]] Result<void> generateReference(input::Writer& out, bool with_docs,
                                             Allocator& allocator = platform::pageAllocator()) noexcept;

}  // namespace nimbrel::cli::listActions
