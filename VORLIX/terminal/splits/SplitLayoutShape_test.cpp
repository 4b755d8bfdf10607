/*
 * Checks shapes by applying them to small trees and comparing the result with a written notation.
 * Each test shares one `NamedViews` between the parsed tree, the focused pane and the new panes.
 * The cases cover the built-in list, the replacement of a single pane, the inputs that change
 * nothing, and shape equality.
 */
#include "terminal/splits/SplitLayoutShape.h"

#include <memory>
#include <string>

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "terminal/testing/NamedSplitTree.h"

namespace vorlix {
namespace {

using testing::NamedView;
using testing::NamedViews;
using testing::notation;
using testing::parseTree;

// New panes named N1, N2, … in the order they are made.
struct NewPanes {
  NamedViews& views;
  int made = 0;
  std::shared_ptr<NamedView> operator()() { return views(fmt::format("N{}", ++made)); }
};

struct BuiltInCase {
  std::string id;
  std::string title;
  std::string symbol;
  int paneCount;
  std::string appliedToA;  // the built tree, written out by hand
};

TEST(BuiltInLayoutTest, EachLayoutBuildsItsGridAroundTheFocusedPane) {
  // In the notation a ratio of 0.5 is left out. For grid-3x2 the first column takes 1/3, and the
  // remaining two columns split evenly, so only the outer H carries a number.
  const BuiltInCase cases[] = {
      {"columns-2", "Two Columns", "rectangle.split.2x1", 2, "H(A,N1)"},
      {"rows-2", "Two Rows", "rectangle.split.1x2", 2, "V(A,N1)"},
      {"columns-3", "Three Columns", "rectangle.split.3x1", 3, "H0.3333333333333333(A,H(N1,N2))"},
      {"grid-2x2", "Grid 2×2", "rectangle.split.2x2", 4, "H(V(A,N1),V(N2,N3))"},
      {"grid-3x2", "Grid 3×2", "rectangle.split.3x3", 6, "H0.3333333333333333(V(A,N1),H(V(N2,N3),V(N4,N5)))"},
      {"main-left", "Main + Stack", "sidebar.right", 3, "H0.6(A,V(N1,N2))"},
  };
  // Stops here on a size mismatch, since the loop indexes both lists with the same `i`.
  ASSERT_EQ(BuiltInLayout::all().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const BuiltInCase& expected = cases[i];
    SCOPED_TRACE(expected.id);
    const BuiltInLayout& layout = BuiltInLayout::all()[i];
    EXPECT_EQ(layout.id, expected.id);
    EXPECT_EQ(layout.title, expected.title);
    EXPECT_EQ(layout.symbol, expected.symbol);
    EXPECT_EQ(layout.shape.paneCount(), expected.paneCount);
    // Compares addresses: `find` must return the element of the shared list, not a copy.
    EXPECT_EQ(BuiltInLayout::find(expected.id), &layout);

    NamedViews views;
    NewPanes panes{views};
    // `NamedView` is spelled out because it cannot be deduced from `panes`, which converts to a
    // `std::function`. The focused view must be the very object in the tree, as leaves are matched
    // by address.
    const auto applied = applyLayoutShape<NamedView>(parseTree("A", views), views("A"), layout.shape, panes);
    // The outer optional says whether there was anything to do, the inner expected whether the
    // replacement succeeded; both are checked before the double dereference.
    ASSERT_TRUE(applied.has_value() && applied->has_value());
    EXPECT_EQ(notation(**applied), expected.appliedToA);
    // Taking the shape back from the built tree gives the same shape.
    EXPECT_EQ(SplitLayoutShape::capture(*(*applied)->root()), layout.shape);
  }
  EXPECT_EQ(BuiltInLayout::find("grid-4x4"), nullptr);
}

TEST(ApplyLayoutShapeTest, DividesOnlyTheFocusedPaneAndDropsTheZoom) {
  NamedViews views;
  NewPanes panes{views};
  const auto grid = BuiltInLayout::find("grid-2x2")->shape;
  // B is both focused and zoomed. `replace` alone would move the zoom to the new subtree, so this
  // covers the rebuild with a null zoomed node.
  const auto once = applyLayoutShape<NamedView>(parseTree("V0.3(A,B) zoom=B", views), views("B"), grid, panes);
  ASSERT_TRUE(once.has_value() && once->has_value());
  EXPECT_EQ(notation(**once), "V0.3(A,H(V(B,N1),V(N2,N3)))");
  const auto twice = applyLayoutShape<NamedView>(**once, views("N2"), grid, panes);
  ASSERT_TRUE(twice.has_value() && twice->has_value());
  // The first result has 5 leaves; replacing one with a grid of 4 gives 5 - 1 + 4 = 8.
  EXPECT_EQ((*twice)->root()->leaves().size(), 8u);
}

// Each call must give an empty optional; a failed replacement would be an engaged one holding an
// error, and would not pass.
TEST(ApplyLayoutShapeTest, NothingToDoForOnePaneEmptyTreesOrStrangers) {
  NamedViews views;
  NewPanes panes{views};
  const auto columns = BuiltInLayout::find("columns-2")->shape;
  EXPECT_FALSE(applyLayoutShape<NamedView>(parseTree("A", views), views("A"), SplitLayoutShape::leaf(), panes));
  EXPECT_FALSE(applyLayoutShape<NamedView>(parseTree("", views), views("A"), columns, panes));
  EXPECT_FALSE(applyLayoutShape<NamedView>(parseTree("H(A,B)", views), views("C"), columns, panes));
  EXPECT_EQ(panes.made, 0);
}

TEST(SplitLayoutShapeTest, EqualityIsExactOnRatiosAndDirections) {
  using D = SplitLayoutShape::Direction;
  const auto leaf = SplitLayoutShape::leaf();
  // `evenRow(2)` computes 1.0 / 2, which is exactly 0.5, so exact comparison holds.
  EXPECT_EQ(SplitLayoutShape::split(D::horizontal, 0.5, leaf, leaf), SplitLayoutShape::evenRow(2, D::horizontal));
  EXPECT_NE(SplitLayoutShape::split(D::horizontal, 0.5000001, leaf, leaf), SplitLayoutShape::evenRow(2, D::horizontal));
  EXPECT_NE(SplitLayoutShape::evenRow(2, D::vertical), SplitLayoutShape::evenRow(2, D::horizontal));
  EXPECT_NE(SplitLayoutShape::evenRow(2, D::vertical), leaf);
  // A row of one pane has no divider, so its direction is lost.
  EXPECT_EQ(SplitLayoutShape::evenRow(1, D::vertical), leaf);
}

}  // namespace
}  // namespace vorlix
