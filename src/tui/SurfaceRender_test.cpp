#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tui/Surface.h"
#include "tui/TestScreen.h"

namespace nimbrel::tui {
namespace {

using ::testing::ElementsAre;
using testing::TestScreen;

Result<Surface> draw(void*, const DrawContext&) { return fail(Error::Unexpected); }

// A widget per name, and cells that spell out rows of text.
struct Drawn {
  explicit Drawn(std::vector<std::string> rows) : texts(std::move(rows)) {
    for (const std::string& row : texts) {
      for (std::size_t col = 0; col < row.size(); ++col) {
        cells.push_back({.char_ = {std::string_view(row).substr(col, 1), 1}});
      }
    }
    size = {std::uint16_t(texts.empty() ? 0 : texts[0].size()), std::uint16_t(texts.size())};
  }

  Widget widget() { return {this, nullptr, nullptr, &draw}; }
  Surface surface(std::span<SubSurface> children = {}) { return {widget(), size, children, cells}; }

  std::vector<std::string> texts;
  std::vector<Cell> cells;
  Size size;
};

TEST(SurfaceRender, ClipsAChildAtANegativeOriginAndItsChildren) {
  TestScreen screen(5, 3);
  Drawn root({}), child({"abc", "def", "ghi"}), hidden({"X"}), shown({"Y"});
  root.size = {5, 3};
  SubSurface grandchildren[] = {{{0, 0}, hidden.surface()}, {{2, 1}, shown.surface()}};
  SubSurface children[] = {{{-1, -1}, child.surface(grandchildren)}};
  root.surface(children).render(Window::of(screen.screen), root.widget());
  // The grandchild at the child's origin lies off the screen, the other
  // one covers its parent's "f".
  EXPECT_THAT(screen.rows(), ElementsAre("eY...", "hi...", "....."));
}

TEST(SurfaceRender, ChildrenAreDrawnInAscendingZIndexLaterOnesOnTop) {
  TestScreen screen(4, 1);
  Drawn root({"pppp"}), high({"A"}), first({"BBB"}), second({"CC"});
  SubSurface children[] = {
      {{0, 0}, high.surface(), 1},
      {{0, 0}, first.surface(), 0},
      {{0, 0}, second.surface(), 0},
  };
  root.surface(children).render(Window::of(screen.screen), root.widget());
  EXPECT_THAT(screen.rows(), ElementsAre("ACBp"));
  // Sorted in place, stably.
  EXPECT_EQ(children[0].surface.widget, first.widget());
  EXPECT_EQ(children[1].surface.widget, second.widget());
  EXPECT_EQ(children[2].surface.widget, high.widget());
}

struct CursorCase {
  const char* name;
  Point origin;  // of the child with the cursor
  Surface::Cursor cursor;
  bool focused;
  bool visible;
  std::uint16_t col, row;  // on the screen, when visible
  CursorShape shape;
};

TEST(SurfaceRender, ShowsTheCursorOfTheFocusedWidgetOnly) {
  const CursorCase cases[] = {
      {"focused, inside", {1, 1}, {.row = 1, .col = 2, .shape = 5}, true, true, 3, 2, 5},
      {"not focused", {1, 1}, {.row = 1, .col = 2, .shape = 5}, false, false, 0, 0, 0},
      {"right of the window", {1, 1}, {.row = 0, .col = 3, .shape = 4}, true, false, 0, 0, 4},
      {"left of the screen", {-2, 0}, {.row = 0, .col = 1, .shape = 3}, true, false, 0, 0, 3},
  };
  for (const CursorCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestScreen screen(6, 4);
    Drawn root({}), child({"abc", "def"});
    root.size = {6, 4};
    Surface with_cursor = child.surface();
    with_cursor.cursor = c.cursor;
    SubSurface children[] = {{c.origin, with_cursor}};
    root.surface(children).render(Window::of(screen.screen), c.focused ? child.widget() : root.widget());
    EXPECT_EQ(screen.screen.cursor_vis, c.visible);
    EXPECT_EQ(screen.screen.cursor_col, c.col);
    EXPECT_EQ(screen.screen.cursor_row, c.row);
    EXPECT_EQ(screen.screen.cursor_shape, c.shape);
  }
}

TEST(SurfaceRender, HidesACursorInsideTheWindowButPastTheScreen) {
  TestScreen screen(6, 4);
  Drawn drawn({"abc"});
  Surface surface = drawn.surface();
  surface.cursor = Surface::Cursor{.row = 0, .col = 8, .shape = 2};
  surface.render({.screen = &screen.screen, .width = 10, .height = 10}, drawn.widget());
  EXPECT_FALSE(screen.screen.cursor_vis);
  EXPECT_EQ(screen.screen.cursor_shape, 2);
}

}  // namespace
}  // namespace nimbrel::tui
