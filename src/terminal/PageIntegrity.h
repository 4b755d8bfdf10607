#pragma once

// A full check of a page's invariants, for tests, fuzzers and debug builds:
// reference counts match the cells using each id, cells and map entries
// correspond one to one, managed memory is neither leaked nor shared, row
// flags are conservative, row words are a permutation of the cell rows, and
// wide characters keep their spacer tails.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "terminal/Page.h"

namespace nimbrel::terminal {

// References to an id that something other than a cell holds (the cursor).
struct HeldReference {
  std::uint16_t id = 0;
  std::uint32_t count = 0;
};

struct HeldReferences {
  std::span<const HeldReference> styles;
  std::span<const HeldReference> hyperlinks;
};

// A description of the first broken invariant found, or none.
std::optional<std::string> checkIntegrity(const Page& page, const HeldReferences& held = {});

}  // namespace nimbrel::terminal
