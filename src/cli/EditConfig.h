#pragma once

// The edit-config action: opens the user's configuration file in the user's
// editor, which takes this process's place.

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/AllocatedText.h"
#include "base/Allocator.h"
#include "base/Error.h"
#include "base/Writer.h"
#include "config/Surroundings.h"

namespace nimbrel::cli::editConfig {

struct Surroundings {
  const config::Surroundings& config;
  // What runs the editor command.
  const char* shell = "/bin/sh";
};

// VISUAL, else EDITOR; a variable set to nothing counts as unset.
[[nodiscard]] std::optional<std::string_view> chooseEditor(const platform::Environment& environment) noexcept;

// The editor's value as it is, which may hold its own arguments, then the
// path as one single-quoted shell word. OutOfMemory.
[[nodiscard]] Result<AllocatedText> editorCommand(Allocator& allocator, std::string_view editor,
                                                  std::string_view path) noexcept;

// Loads the configuration as the application does, which writes the
// commented template when there is no file yet, and replaces this process
// with the shell running the editor command on the preferred configuration
// file. Returns only when it cannot: 1 after telling `err` that no editor is
// set or that the shell did not start. The errors of loading, of finding
// the file and of writing; OutOfMemory.
[[nodiscard]] Result<std::uint8_t> run(const Surroundings& surroundings, input::Writer& err) noexcept;

}  // namespace nimbrel::cli::editConfig
