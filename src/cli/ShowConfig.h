#pragma once

// The show-config action: a configuration written in the configuration file
// form, through the pager on a terminal.

#include <cstdint>
#include <memory>

#include "base/Error.h"
#include "base/Writer.h"
#include "cli/ActionOptions.h"
#include "config/Config.h"
#include "config/Surroundings.h"

namespace nimbrel::cli::showConfig {

// The defaults with "--default", else the user's configuration as the
// application loads it; what loading met is not reported here. The error of
// building or loading it.
[[nodiscard]] Result<std::unique_ptr<config::Config>> configuration(const ShowConfigOptions& options,
                                                                    const config::Surroundings& surroundings) noexcept;

// Its keys as file text: only those changed from the defaults unless
// "--default" or "--changes-only=false", each with its documentation with
// "--docs". The writer's error.
[[nodiscard]] Result<void> print(const config::Config& config, const ShowConfigOptions& options,
                                 input::Writer& out) noexcept;

// The whole action: printed on standard output, or the pager unless
// "--no-pager", which is waited for on every path.
[[nodiscard]] Result<std::uint8_t> run(const ShowConfigOptions& options,
                                       const config::Surroundings& surroundings) noexcept;

}  // namespace nimbrel::cli::showConfig
