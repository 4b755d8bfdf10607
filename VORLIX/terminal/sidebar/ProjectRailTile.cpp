/*
 * Derives a tile's look from its fields on each call. The checks run in order of priority: a drop
 * target hides the active border, which in turn hides the project's own colour.
 */
#include "terminal/sidebar/ProjectRailTile.h"

#include "terminal/sidebar/ProjectGlyphValues.h"

namespace vorlix {

TileFace ProjectRailTile::face() const {
  if (hasImage) return TileFace::image;
  return project.isDefault ? TileFace::symbol : TileFace::initial;
}

double ProjectRailTile::faceOpacity() const { return face() == TileFace::image && !isActive ? 0.85 : 1; }

TileBorder ProjectRailTile::border() const {
  if (isDropTarget) return {TileColor::accent, 1, 2};
  if (isActive) return {TileColor::primary, 0.9, 2};
  // A colour that does not parse falls through to the faint border.
  if (glyphColor(project)) return {TileColor::project, 0.45, 1};
  return {TileColor::primary, 0.12, 1};
}

std::optional<std::string> ProjectRailTile::badge() const {
  if (tabCount < 1) return std::nullopt;
  return tabCount >= 100 ? std::string("99+") : std::to_string(tabCount);
}

}  // namespace vorlix
