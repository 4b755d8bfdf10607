#pragma once

// A command of the command palette: a title, an optional description and the
// action it performs.

#include <optional>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"
#include "input/Action.h"

namespace nimbrel::input {

struct Command {
  Binding::Action action = Binding::Action::make<Binding::ActionTag::ignore>();
  // Both zero-terminated; the description is empty when not given.
  std::string_view title;
  std::string_view description = "";

  // The same command as plain zero-terminated texts, for the application,
  // which builds its palette rows from them.
  struct Embedded {
    const char* action_key;  // the action's name, "close_tab"
    const char* action;      // its text form, "close_tab:other"
    const char* title;
    const char* description;
  };

  // Sets one field from its value: "title" and "description" are copied,
  // "action" is read with the command action grammar (CommandAction.h). Memory
  // comes from `allocator`, the record's arena, and is never given back.
  // ValueRequired without a value; InvalidField for another name;
  // InvalidValue for an action that does not read; OutOfMemory.
  [[nodiscard]] static Result<void> parseField(Allocator& allocator, Command& command, std::string_view name,
                                               std::optional<std::string_view> value) noexcept;

  // A copy whose texts, the action's included, live in `allocator`.
  [[nodiscard]] Result<Command> clone(Allocator& allocator) const noexcept;

  // The same action, title and description.
  friend bool operator==(const Command&, const Command&) = default;
};

}  // namespace nimbrel::input
