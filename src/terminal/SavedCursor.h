#pragma once

// What DEC save cursor keeps of a screen's cursor for a later restore. A
// value-initialised record is what a restore uses when nothing was saved.

#include <cstdint>

#include "terminal/Charset.h"
#include "terminal/Style.h"

namespace nimbrel::terminal {

struct SavedCursor {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  Style style;
  bool protected_ = false;
  bool pending_wrap = false;
  bool origin = false;  // the origin mode
  CharsetState charset;

  constexpr bool operator==(const SavedCursor&) const = default;
};

}  // namespace nimbrel::terminal
