#pragma once

// The show-face action: which face the user's font configuration draws a
// code point with, or each code point of a string, one line each.

#include <cstdint>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/Writer.h"
#include "platform/ArgIterator.h"
#include "platform/fonts/FontCatalog.h"

namespace nimbrel::cli::showFace {

// Reads the options ("--cp", "--string", "--style", "--presentation")
// from `arguments`, collecting their problems, loads the configuration and
// builds its font grid at 96 dpi over `catalog`. Face lines go to `out`;
// the problems with the options and the configuration, and the failures
// that end the action with status 1, to `messages`. The grid and the
// configuration are released before it returns. ActionHelpRequested
// before anything is written; the writers' errors.
[[nodiscard]] Result<std::uint8_t> run(Allocator& allocator, platform::ArgIterator arguments,
                                       platform::fonts::FontCatalog& catalog, input::Writer& out,
                                       input::Writer& messages) noexcept;

}  // namespace nimbrel::cli::showFace
