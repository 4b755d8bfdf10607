#pragma once

// The value of "command-palette-entry": the commands the command palette
// offers, starting with the default ones, and beside each one its embedded
// record of plain texts, which the embedding interface hands out as one array.

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>

#include "base/Arena.h"
#include "base/ArenaArray.h"
#include "base/Error.h"
#include "base/Writer.h"
#include "input/Command.h"

namespace nimbrel::config {

class RepeatableCommand {
 public:
  // Empty; init() installs the defaults.
  RepeatableCommand() = default;

  std::span<const input::Command> commands() const noexcept { return commands_.items(); }
  // One per command, in the same order.
  std::span<const input::Command::Embedded> embedded() const noexcept { return embedded_.items(); }

  // Replaces every command with the default ones. Nothing changes on
  // OutOfMemory.
  [[nodiscard]] Result<void> init(Arena& arena) noexcept;

  // Appends the command of one entry, a field list of "title", "action" and
  // optionally "description" ("title:Split Right,action:new_split:right"), a
  // quoted value decoded. No text, or an empty one, removes every command.
  // Appends nothing on failure: InvalidValue for a field without ":",
  // another name, a value that does not decode, a missing title or action, or
  // an action that does not read; the field list's quoting errors as they
  // are; OutOfMemory.
  [[nodiscard]] Result<void> parseCLI(Arena& arena, std::optional<std::string_view> text) noexcept;

  // A copy living in `arena`.
  [[nodiscard]] Result<RepeatableCommand> clone(Arena& arena) const noexcept;

  // Writes one line "command-palette-entry = title:\"...\",action:\"...\"" per
  // command, which reads back as the same command, whatever its length; with
  // no commands, one line without a value. The writer's error stops it.
  [[nodiscard]] Result<void> format(input::Writer& out) const noexcept;

  // The same commands in the same order.
  friend bool operator==(const RepeatableCommand& a, const RepeatableCommand& b) noexcept {
    return std::ranges::equal(a.commands(), b.commands());
  }

 private:
  // Makes room in both lists for `count` more commands.
  [[nodiscard]] Result<void> reserveMore(Arena& arena, std::size_t count) noexcept;
  // Appends the command and its embedded record; needs the room for it.
  [[nodiscard]] Result<void> appendReserved(Arena& arena, const input::Command& command) noexcept;

  ArenaArray<input::Command> commands_;
  ArenaArray<input::Command::Embedded> embedded_;
};

}  // namespace nimbrel::config
