#pragma once

// Requests the terminal interface makes of the terminal with OSC sequences.
// Texts that reach a title or a notification lose their control characters
// (C0, DEL, C1) first: theme names come from file names, and a control
// byte there would end the sequence and start one of its own.

#include <optional>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"
#include "tui/Event.h"
#include "tui/FlushingWriter.h"

namespace nimbrel::tui {

// OSC 2, then a flush.
[[nodiscard]] Result<void> setTitle(FlushingWriter& writer, std::string_view title) noexcept;

// OSC 52 to the clipboard selection "c" with the text in base64, then a
// flush. OutOfMemory, before anything is written, when the encoded text
// cannot be allocated.
[[nodiscard]] Result<void> copyToClipboard(FlushingWriter& writer, Allocator& allocator, std::string_view text) noexcept;

// A desktop notification, then a flush: OSC 777 with a title, whose ";"
// would end it and is dropped too; OSC 9 without one.
[[nodiscard]] Result<void> notify(FlushingWriter& writer, std::optional<std::string_view> title,
                                  std::string_view body) noexcept;

// Asks for a colour (OSC 10, 11, 12, or 4 with the palette index), then a flush.
[[nodiscard]] Result<void> queryColor(FlushingWriter& writer, ColorKind kind) noexcept;

}  // namespace nimbrel::tui
