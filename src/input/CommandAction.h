#pragma once

// The action of a command palette entry. Its grammar is not the keybinding
// one (Action::parse): the name is trimmed of spaces and tabs; a parameter is
// required wherever an action takes one, an empty one for an action that takes
// none is allowed; integers may have a base prefix ("goto_tab:0x10"); record
// parameters are written as named fields ("write_screen_file:action:copy,emit:vt",
// "resize_split:0:left,1:10", "cursor_key:normal:...,application:..."), a field
// value possibly quoted; and cursor_key, which has no keybinding text form,
// is read too.

#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/Writer.h"
#include "input/Action.h"

namespace nimbrel::input {

// Reads an action; its texts are copied into `allocator`, the record's arena.
// InvalidValue for every fault of the text; OutOfMemory.
[[nodiscard]] Result<Binding::Action> parseCommandAction(std::string_view text, Allocator& allocator) noexcept;

// Writes the action in the text parseCommandAction reads back to an equal
// action. Text parameters are written as they are: a configuration entry
// quotes and escapes the whole text.
[[nodiscard]] Result<void> formatCommandAction(const Binding::Action& action, Writer& out) noexcept;

// The action with its texts copied into `allocator`.
[[nodiscard]] Result<Binding::Action> cloneAction(const Binding::Action& action, Allocator& allocator) noexcept;

}  // namespace nimbrel::input
