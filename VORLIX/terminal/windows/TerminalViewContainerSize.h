#pragma once

// The least size a window's content asks for: the root view's own size,
// unless it falls short of the size the first pane asked for in either
// direction. A size is taken whole from one side, never mixed, so a window
// opens at one of the two sizes someone asked for.

#include <optional>

#include "base/Geometry.h"

namespace vorlix {

inline std::optional<Size> containerIntrinsicSize(std::optional<Size> terminal, std::optional<Size> initial) {
  if (!initial) return terminal;
  if (!terminal || terminal->width < initial->width || terminal->height < initial->height) return initial;
  return terminal;
}

}  // namespace vorlix
