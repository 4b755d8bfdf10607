#pragma once

// The terminal core's clipboards as pasteboards, what a paste of one types
// into a shell, and secrets copied so that clipboard managers skip them and
// removed again later. Main thread only.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Pasteboard.h"

namespace vorlix {

// The type whose "secret" tells Linux clipboard managers and histories to
// leave the entry alone.
inline constexpr std::string_view concealedType = "x-kde-passwordManagerHint";
inline constexpr std::string_view concealedValue = "secret";

// The core's clipboard kind: 0 the standard clipboard, 1 the selection; any
// other kind has no pasteboard.
Pasteboard* forClipboard(std::int32_t kind);

// The text that pasting the content types: its URLs joined by spaces, each
// file as its path with the shell's special characters escaped, any other as
// written; without URLs its plain text, or nothing.
std::optional<std::string> stringForPaste(const Pasteboard& pasteboard);

// Clears the pasteboard when its plain text is `text`.
void clearIfUnchanged(Pasteboard& pasteboard, std::string_view text);

// Puts a secret on the standard clipboard, marked concealed, and clears it
// `seconds` later if it still holds that text, so that a newer copy is never
// removed; 0 seconds leaves it there.
void copyConcealed(std::string_view text, std::chrono::seconds seconds);

}  // namespace vorlix
