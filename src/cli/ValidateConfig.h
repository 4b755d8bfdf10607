#pragma once

// The validate-config action: loads a configuration and prints every problem
// that loading met, so that a script can tell a clean configuration by the
// exit status.

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/Error.h"
#include "base/Writer.h"
#include "config/Surroundings.h"
#include "platform/Directory.h"

namespace nimbrel::cli::validateConfig {

struct Surroundings {
  const config::Surroundings& config;
  // A relative file is taken against it.
  const platform::Directory& working_directory;
};

// Without `file`, the user's configuration as the application loads it; with
// one, that file (which must exist) and the files it includes. Each problem
// goes to `out` as one line, "<path>:<line>:<key>: <message>"; 1 when there
// was one, else 0. The errors of resolving the file (FileNotFound, ...), of
// loading and of writing.
[[nodiscard]] Result<std::uint8_t> run(std::optional<std::string_view> file, const Surroundings& surroundings,
                                       input::Writer& out) noexcept;

}  // namespace nimbrel::cli::validateConfig
