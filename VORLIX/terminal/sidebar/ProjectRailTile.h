#pragma once

// How a project's tile on the rail looks: its face, the face's opacity, the
// border that marks the active project or a pending drop, and the tab-count
// badge.

#include <cstdint>
#include <optional>
#include <string>

#include "terminal/windows/ProjectDirectory.h"

namespace vorlix {

enum class TileFace : std::uint8_t { image, symbol, initial };

// Where a colour comes from: the desktop's accent, the primary text colour,
// or the project's own.
enum class TileColor : std::uint8_t { accent, primary, project };

struct TileBorder {
  TileColor color;
  double opacity;
  double width;

  friend bool operator==(const TileBorder&, const TileBorder&) = default;
};

struct ProjectRailTile {
  static constexpr double outerSize = 32;
  static constexpr double faceSize = 26;

  TerminalProject project = {};
  bool isActive = false;
  int tabCount = 0;
  bool isDropTarget = false;
  // Whether the icon cache has an image for the project now.
  bool hasImage = false;

  // An image wins over the default project's symbol.
  TileFace face() const;
  double faceOpacity() const;
  TileBorder border() const;
  // The count, "99+" from 100, none below 1.
  std::optional<std::string> badge() const;
};

}  // namespace vorlix
