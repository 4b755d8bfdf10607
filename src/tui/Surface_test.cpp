/*
 * Runs the two walks over a tree of surfaces, from a point to the widgets under it and from a
 * widget to the root, and compares the results as text. Each widget's userdata points at a Named
 * object, which is how a result turns back into a name. The helpers hits and pathTo give each walk
 * its own allocator and copy the names out before they release the results to it.
 */
#include "tui/Surface.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestAllocators.h"

namespace nimbrel::tui {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

Result<void> handle(void*, EventContext&, const AppEvent&) { return {}; }
Result<Surface> draw(void*, const DrawContext&) { return fail(Error::Unexpected); }
// Same body as draw but another address, which is all the path test needs to tell two widgets
// apart.
Result<Surface> drawOtherwise(void*, const DrawContext&) { return fail(Error::Unexpected); }

// Widgets named by their objects: the name is what the tests see.
struct Named {
  std::string name;
};

Widget handling(Named& named) { return {&named, nullptr, &handle, &draw}; }
Widget capturing(Named& named) { return {&named, &handle, nullptr, &draw}; }
Widget passive(Named& named) { return {&named, nullptr, nullptr, &draw}; }

// Holds only for widgets whose userdata is a Named; the cast checks nothing.
std::string nameOf(const Widget& widget) { return static_cast<Named*>(widget.userdata)->name; }

// root 20x10
// ├─ a at (2,1) 10x5, handles events
// │  └─ a1 at (1,1) 3x2, captures events
// └─ b at (5,3) 10x5, handles events, over a where they overlap
//    └─ b1 at (0,0) 4x4, passive
//       └─ b1x at (2,0) 1x1, handles events
struct Tree {
  // Members are initialised in this order, so each array comes after the names and the inner
  // arrays it refers to. The widgets hold addresses inside this object, so a copied Tree would
  // still point at the names of the first.
  Named root_name{"root"}, a_name{"a"}, a1_name{"a1"}, b_name{"b"}, b1_name{"b1"}, b1x_name{"b1x"};
  SubSurface b1x[1] = {{{2, 0}, {handling(b1x_name), {1, 1}, {}}}};
  SubSurface b1[1] = {{{0, 0}, {passive(b1_name), {4, 4}, b1x}}};
  SubSurface a1[1] = {{{1, 1}, {capturing(a1_name), {3, 2}, {}}}};
  SubSurface children[2] = {{{2, 1}, {handling(a_name), {10, 5}, a1}}, {{5, 3}, {handling(b_name), {10, 5}, b1}}};
  Surface root{handling(root_name), {20, 10}, children};
};

std::vector<std::string> hits(Tree& tree, Point point) {
  testing::CountingAllocator allocator;
  GrowableArray<HitResult> results;
  EXPECT_TRUE(tree.root.hitTest(point, allocator, results));
  std::vector<std::string> texts;
  for (const HitResult& hit : results) {
    texts.push_back(nameOf(hit.widget) + "@" + std::to_string(hit.local.col) + "," + std::to_string(hit.local.row));
  }
  results.release(allocator);
  return texts;
}

TEST(SurfaceHitTest, ListsTheWidgetsUnderThePointOutermostFirst) {
  Tree tree;
  // Local positions subtract each offset on the way down: a is at (2,1), giving 5,2, and b at
  // (5,3), giving 2,0. b1 covers the point too but has no handler, so it is left out while its
  // child b1x is still found.
  EXPECT_THAT(hits(tree, {7, 3}), ElementsAre("root@7,3", "a@5,2", "b@2,0", "b1x@0,0"));
  EXPECT_THAT(hits(tree, {3, 2}), ElementsAre("root@3,2", "a@1,1", "a1@0,0"));
  // Column 14 is past a, which spans columns 2 to 11; 9,4 is the last cell of b.
  EXPECT_THAT(hits(tree, {14, 7}), ElementsAre("root@14,7", "b@9,4"));
  // Right and bottom edges lie outside a child.
  EXPECT_THAT(hits(tree, {15, 8}), ElementsAre("root@15,8"));
  // Column 25 is outside the 20 columns of the root, which is listed all the same: only children
  // are tested against their bounds.
  EXPECT_THAT(hits(tree, {25, 3}), ElementsAre("root@25,3"));
}

std::vector<std::string> pathTo(Tree& tree, const Widget& sought, bool found = true) {
  testing::CountingAllocator allocator;
  GrowableArray<Widget> path;
  // A widget that is not in the tree gives a result of false, not an error.
  EXPECT_EQ(tree.root.findWidgetPath(sought, allocator, path), found);
  std::vector<std::string> names;
  for (const Widget& widget : path) names.push_back(nameOf(widget));
  path.release(allocator);
  return names;
}

TEST(SurfaceFindWidgetPath, RunsFromTheSoughtWidgetToTheRoot) {
  Tree tree;
  EXPECT_THAT(pathTo(tree, handling(tree.a1_name)), ElementsAre("a1", "a", "root"));
  EXPECT_THAT(pathTo(tree, handling(tree.b1x_name)), ElementsAre("b1x", "b1", "b", "root"));
  EXPECT_THAT(pathTo(tree, passive(tree.root_name)), ElementsAre("root"));
  // The same widget is its object drawn the same way, whatever its handlers.
  EXPECT_THAT(pathTo(tree, passive(tree.b_name)), ElementsAre("b", "root"));
  Named stranger{"stranger"};
  EXPECT_THAT(pathTo(tree, handling(stranger), false), IsEmpty());
  EXPECT_THAT(pathTo(tree, {&tree.a_name, nullptr, &handle, &drawOtherwise}, false), IsEmpty());
}

TEST(SurfaceFindWidgetPath, FollowsTheFirstChildThatHoldsTheWidget) {
  Tree tree;
  // Takes the place of b1x under b1, so a second path a1, b1, b, root exists; a comes before b
  // among the children and wins.
  tree.b1[0].surface.children = tree.a1;  // a1 drawn under b as well
  EXPECT_THAT(pathTo(tree, handling(tree.a1_name)), ElementsAre("a1", "a", "root"));
}

TEST(SurfaceWalks, FailOnlyWithOutOfMemory) {
  Tree tree;
  // The argument 1 makes the first allocation fail. Each walk has its own allocator, so that both
  // meet the failure.
  testing::FailingAllocator hit_allocator(1);
  GrowableArray<HitResult> results;
  EXPECT_EQ(tree.root.hitTest({7, 3}, hit_allocator, results).error(), Error::OutOfMemory);
  testing::FailingAllocator path_allocator(1);
  GrowableArray<Widget> path;
  EXPECT_EQ(tree.root.findWidgetPath(handling(tree.a1_name), path_allocator, path).error(), Error::OutOfMemory);
}

}  // namespace
}  // namespace nimbrel::tui
