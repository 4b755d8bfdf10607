/*
 * Builds, counts and compares pane shapes, and holds the fixed list of built-in layouts. Rows and
 * grids are right-leaning chains of two-way splits, built recursively from `split` and `leaf`.
 */
#include "terminal/splits/SplitLayoutShape.h"

#include <algorithm>

namespace vorlix {

SplitLayoutShape SplitLayoutShape::split(Direction direction, double ratio, SplitLayoutShape left,
                                         SplitLayoutShape right) {
  // Children sit behind shared pointers to const, so copying a shape shares its subtrees instead
  // of cloning them.
  return SplitLayoutShape(Split{direction, ratio, std::make_shared<const SplitLayoutShape>(std::move(left)),
                                std::make_shared<const SplitLayoutShape>(std::move(right))});
}

SplitLayoutShape SplitLayoutShape::evenRow(int count, Direction direction) {
  if (count <= 1) return leaf();
  // The ratio is a share of what remains, not of the whole: for 3 panes, 1/3 goes to the first and
  // the other 2/3 is halved, giving thirds.
  return split(direction, 1.0 / count, leaf(), evenRow(count - 1, direction));
}

SplitLayoutShape SplitLayoutShape::grid(int columns, int rows) {
  if (columns <= 1) return evenRow(rows, Direction::vertical);
  return split(Direction::horizontal, 1.0 / columns, evenRow(rows, Direction::vertical), grid(columns - 1, rows));
}

int SplitLayoutShape::paneCount() const {
  return split_ ? split_->left->paneCount() + split_->right->paneCount() : 1;
}

bool operator==(const SplitLayoutShape& a, const SplitLayoutShape& b) {
  const auto* x = a.asSplit();
  const auto* y = b.asSplit();
  // Two leaves are both null here and equal; a leaf and a split differ.
  if (x == nullptr || y == nullptr) return x == y;
  return x->direction == y->direction && x->ratio == y->ratio && *x->left == *y->left && *x->right == *y->right;
}

const std::vector<BuiltInLayout>& BuiltInLayout::all() {
  using Direction = SplitLayoutShape::Direction;
  // Built on the first call and kept, so pointers from `find` stay valid. The test compares
  // entries by position.
  static const std::vector<BuiltInLayout> layouts{
      {"columns-2", "Two Columns", "rectangle.split.2x1", SplitLayoutShape::evenRow(2, Direction::horizontal)},
      {"rows-2", "Two Rows", "rectangle.split.1x2", SplitLayoutShape::evenRow(2, Direction::vertical)},
      {"columns-3", "Three Columns", "rectangle.split.3x1", SplitLayoutShape::evenRow(3, Direction::horizontal)},
      {"grid-2x2", "Grid 2×2", "rectangle.split.2x2", SplitLayoutShape::grid(2, 2)},
      // The three-by-three symbol stands for the three-by-two grid.
      {"grid-3x2", "Grid 3×2", "rectangle.split.3x3", SplitLayoutShape::grid(3, 2)},
      {"main-left", "Main + Stack", "sidebar.right",
       SplitLayoutShape::split(Direction::horizontal, 0.6, SplitLayoutShape::leaf(),
                               SplitLayoutShape::evenRow(2, Direction::vertical))},
  };
  return layouts;
}

const BuiltInLayout* BuiltInLayout::find(std::string_view id) {
  const auto& layouts = all();
  const auto found = std::ranges::find(layouts, id, &BuiltInLayout::id);
  // An unknown id gives null, which callers must check before dereferencing.
  return found == layouts.end() ? nullptr : &*found;
}

}  // namespace vorlix
