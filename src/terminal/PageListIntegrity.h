#pragma once

// A consistency check of a page list for tests, fuzzers and debug builds: the
// links and serials are in order, the counters agree with the pages, every
// tracked pin is filed under the node it points at and on a row that exists,
// the active area is full, and a pinned viewport's cached row offset is its
// pin's.

#include <optional>
#include <string>

#include "terminal/PageList.h"

namespace nimbrel::terminal {

// A description of the first broken invariant found, or none.
std::optional<std::string> checkIntegrity(const PageList& list);

}  // namespace nimbrel::terminal
