#pragma once

// A screen as the quick terminal needs it: its frames, its scale and the
// names that identify its display across runs. The desktop gives the
// screens' frames in screen coordinates (origin at the bottom left of the
// primary screen, y up).

#include <optional>
#include <string>

#include "base/Geometry.h"
#include "base/UUID.h"

namespace vorlix {

struct QuickTerminalDisplay {
  // The output's name ("DP-1"), empty when the desktop gives none.
  std::string name;
  std::string serialNumber;
  Rect frame;
  // The frame less what the desktop's panels reserve.
  Rect visibleFrame;
  // Device pixels per point.
  double scale = 1;

  friend bool operator==(const QuickTerminalDisplay&, const QuickTerminalDisplay&) = default;
};

// The display's identity: the same for the same name and serial number on
// every run. A screen without a name has none.
std::optional<UUID> displayKey(const QuickTerminalDisplay& display);

}  // namespace vorlix
