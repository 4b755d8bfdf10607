/*
 * Checks the tile's derived look with tables of field combinations, without drawing anything. The
 * face and border tables include rows where several conditions hold at once, because the order in
 * which the tile tests them decides the result.
 */
#include "terminal/sidebar/ProjectRailTile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vorlix {
namespace {

TEST(ProjectRailTile, TheBadgeCountsFromOneAndStopsAtNinetyNine) {
  struct Case {
    int tabs;
    std::optional<std::string> badge;
  };
  // Empty braces mean no badge. The values sit on both sides of each limit: 0 and 1, then 99 and
  // 100.
  const Case cases[] = {{0, {}}, {-3, {}}, {1, "1"}, {99, "99"}, {100, "99+"}, {250, "99+"}};
  for (const Case& row : cases) {
    SCOPED_TRACE(row.tabs);
    EXPECT_EQ((ProjectRailTile{.tabCount = row.tabs}.badge()), row.badge);
  }
}

TEST(ProjectRailTile, AnImageWinsOverTheSymbolAndDimsWhileInactive) {
  struct Case {
    bool isDefault;
    bool hasImage;
    bool isActive;
    TileFace face;
    double opacity;
  };
  // The third row is a default project with an image, and the image wins. The opacity drops to
  // 0.85 only for an image on an inactive tile; an inactive symbol or initial stays at 1.
  const Case cases[] = {
      {false, true, false, TileFace::image, 0.85},  {false, true, true, TileFace::image, 1},
      {true, true, false, TileFace::image, 0.85},   {true, false, false, TileFace::symbol, 1},
      {false, false, false, TileFace::initial, 1},  {false, false, true, TileFace::initial, 1},
  };
  for (const Case& row : cases) {
    ProjectRailTile tile{.isActive = row.isActive, .hasImage = row.hasImage};
    tile.project.isDefault = row.isDefault;
    EXPECT_EQ(tile.face(), row.face);
    EXPECT_DOUBLE_EQ(tile.faceOpacity(), row.opacity);
  }
}

TEST(ProjectRailTile, TheFirstBorderRowThatAppliesWins) {
  struct Case {
    bool isDropTarget;
    bool isActive;
    std::optional<std::string> colorHex;
    TileBorder border;
  };
  // The first row meets all the conditions and still gets the accent border. The third drops only
  // the drop target, which uncovers the active border, and the fourth also drops the active state,
  // which uncovers the project's colour.
  const Case cases[] = {
      {true, true, "#FF0000", {TileColor::accent, 1, 2}},
      {true, false, std::nullopt, {TileColor::accent, 1, 2}},
      {false, true, "#FF0000", {TileColor::primary, 0.9, 2}},
      {false, false, "#FF0000", {TileColor::project, 0.45, 1}},
      {false, false, std::nullopt, {TileColor::primary, 0.12, 1}},
      // A colour that does not parse is no colour.
      {false, false, "#FFF", {TileColor::primary, 0.12, 1}},
  };
  for (const Case& row : cases) {
    ProjectRailTile tile{.isActive = row.isActive, .isDropTarget = row.isDropTarget};
    tile.project.colorHex = row.colorHex;
    EXPECT_EQ(tile.border(), row.border);
  }
}

}  // namespace
}  // namespace vorlix
