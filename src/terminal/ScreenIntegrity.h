#pragma once

// A consistency check of a screen for tests, fuzzers and debug builds: its
// page list and every page pass their own checks, with the cursor's style
// and hyperlink references counted on the cursor's page; the cursor's cached
// row and cell pointers are those its pin gives now; its position is that of
// its pin, inside the active area; and its registered style and hyperlink
// are the ones it holds.

#include <optional>
#include <string>

#include "terminal/Screen.h"

namespace nimbrel::terminal {

// A description of the first broken invariant found, or none.
std::optional<std::string> checkIntegrity(const Screen& screen);

}  // namespace nimbrel::terminal
