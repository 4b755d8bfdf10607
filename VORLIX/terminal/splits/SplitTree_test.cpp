/*
 * Tests the split tree's operations and layout queries, first with tables and then against a
 * second model. The tables write trees in a short notation, where H and V are splits with an
 * optional ratio, and compare results as text. A name must be looked up in the same NamedViews as
 * the tree under test, because nodes are matched by the views they hold. The last test applies
 * random operations both to a tree and to ListModel, a flat list of nodes, and after each step
 * compares leaf order, size, focus order and coded form.
 */
#include "terminal/splits/SplitTree.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include <fmt/core.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "terminal/splits/SplitTreeCoding.h"
#include "terminal/testing/NamedSplitTree.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using testing::NamedTree;
using testing::NamedView;
using testing::NamedViews;
using testing::notation;
using testing::parseNode;
using testing::parseTree;
using Side = SplitSpatialDirection;
using Insert = SplitInsertDirection;
using Move = SplitFocusMove;

// Stands for a failed result in the tables, in the place where a successful one has its notation.
constexpr const char* viewNotFound = "viewNotFound";

using Transformation = std::function<NamedTree::Result<NamedTree>(const NamedTree&, NamedViews&)>;

// The names are captured by copy and become views only when the case runs, so they resolve in that
// case's own NamedViews. A name the tree does not hold still gives a view, which is how a row asks
// for a missing pane.
Transformation inserting(std::string view, std::string beside, Insert side) {
  return [=](const NamedTree& tree, NamedViews& views) { return tree.insert(views(view), *views(beside), side); };
}

Transformation removing(std::string node) {
  // Removal answers a plain tree, since a missing node is no failure and leaves the tree as it
  // was; the declared return type wraps it in the Result the table expects.
  return [=](const NamedTree& tree, NamedViews& views) -> NamedTree::Result<NamedTree> {
    return tree.remove(*parseNode(node, views));
  };
}

Transformation replacing(std::string old, std::string replacement) {
  return [=](const NamedTree& tree, NamedViews& views) {
    // The old node is parsed afresh and is not the tree's own object, so the tree has to find it
    // by value, ratios included.
    return tree.replace(*parseNode(old, views), parseNode(replacement, views));
  };
}

Transformation resizing(std::string node, std::uint16_t amount, Side side, Size area) {
  // The node names where the search for a divider starts: the split that moves is an ancestor of
  // it, the nearest one dividing along the side's axis.
  return [=](const NamedTree& tree, NamedViews& views) {
    return tree.resize(*parseNode(node, views), amount, side, area);
  };
}

// The views go unused; the parameter is there to fit the table's Transformation signature.
NamedTree::Result<NamedTree> equalizing(const NamedTree& tree, NamedViews&) { return tree.equalize(); }

// The text in before is also compared with the tree after the operation, so it must be spelled the
// way notation prints it: a ratio of one half is left out, as in H(A,B).
struct TransformationCase {
  const char* reason;
  const char* before;
  Transformation transform;
  const char* after;  // or viewNotFound
};

TEST(SplitTree, TransformationsAnswerNewTreesAndLeaveTheReceiverAsItWas) {
  // Resizing adds or subtracts amount divided by the moved split's extent. In H(A,H(B,C)) at 200
  // wide the inner split is 100 wide, so 10 moves 0.5 to 0.6; 500 in 100 would give -4.5 and stops
  // at 0.1. Equalizing gives the left part its share of panes along the split: A against B and C
  // is 1 of 3, while a split the other way counts as one.
  const TransformationCase cases[] = {
      {"an empty tree has no pane to split", "", inserting("N", "A", Insert::right), viewNotFound},
      {"no pane holds the view to split beside", "A", inserting("N", "B", Insert::right), viewNotFound},
      {"right of the only pane: a root split at one half", "A", inserting("N", "A", Insert::right), "H(A,N)"},
      {"left puts the new view first", "A", inserting("N", "A", Insert::left), "H(N,A)"},
      {"up puts the new view in the top child", "A", inserting("N", "A", Insert::up), "V(N,A)"},
      {"down puts it in the bottom child", "A", inserting("N", "A", Insert::down), "V(A,N)"},
      {"deep down only the way to the pane is rebuilt", "H0.3(A,V0.7(B,C))", inserting("N", "C", Insert::right),
       "H0.3(A,V0.7(B,H(C,N)))"},
      {"inserting clears the zoomed node", "H(A,B) zoom=A", inserting("N", "B", Insert::down), "H(A,V(B,N))"},
      {"removing the root leaf leaves no pane and no zoom", "A zoom=A", removing("A"), ""},
      {"removing the zoomed leaf clears the zoom", "H(A,B) zoom=A", removing("A"), "B"},
      {"removing another leaf keeps the zoom", "H(A,V(B,C)) zoom=A", removing("C"), "H(A,B) zoom=A"},
      {"the sibling takes its parent's place with its own ratios", "H0.3(A,V0.7(B,C))", removing("A"), "V0.7(B,C)"},
      {"a split goes whole", "H(A,V0.7(B,C))", removing("V0.7(B,C)"), "A"},
      {"a split is found only with its current ratio", "H(A,V0.7(B,C))", removing("V(B,C)"), "H(A,V0.7(B,C))"},
      {"a view not in the tree changes nothing", "H(A,B) zoom=B", removing("C"), "H(A,B) zoom=B"},
      {"the empty tree stays empty", "", removing("A"), ""},
      {"the zoomed node's replacement is zoomed", "H(A,B) zoom=B", replacing("B", "V(B,C)"),
       "H(A,V(B,C)) zoom=V(B,C)"},
      {"the root can be replaced", "H(A,B)", replacing("H(A,B)", "C"), "C"},
      {"a zoom elsewhere stays", "H(A,V(B,C)) zoom=A", replacing("V(B,C)", "V0.2(B,C)"), "H(A,V0.2(B,C)) zoom=A"},
      {"replacing a node not in the tree", "H(A,B)", replacing("C", "D"), viewNotFound},
      {"replacing in the empty tree", "", replacing("A", "B"), viewNotFound},
      {"no ancestor divides the other way", "H(A,H(B,C))", resizing("B", 10, Side::up, {100, 100}), viewNotFound},
      {"the root split has no ancestor", "H(A,B)", resizing("H(A,B)", 10, Side::left, {100, 100}), viewNotFound},
      {"nor has the only pane", "A", resizing("A", 10, Side::right, {100, 100}), viewNotFound},
      {"a view not in the tree has no divider", "H(A,B)", resizing("C", 10, Side::right, {100, 100}), viewNotFound},
      {"an amount larger than the split stops at 0.1", "H(A,B)", resizing("A", 500, Side::left, {100, 100}),
       "H0.1(A,B)"},
      {"and at 0.9 the other way", "H(A,B)", resizing("A", 500, Side::right, {100, 100}), "H0.9(A,B)"},
      {"a drag clears the zoomed node", "H(A,B) zoom=A", resizing("A", 10, Side::right, {100, 50}), "H0.6(A,B)"},
      {"left moves the nearest horizontal ancestor", "V(H(A,B),C)", resizing("A", 10, Side::left, {100, 100}),
       "V(H0.4(A,B),C)"},
      {"down moves the outer vertical one", "V(H(A,B),C)", resizing("A", 10, Side::down, {100, 100}),
       "V0.6(H(A,B),C)"},
      {"the amount is a share of the moved split's own extent", "H(A,H(B,C))",
       resizing("B", 10, Side::right, {200, 10}), "H(A,H0.6(B,C))"},
      {"a move of nothing in an area of no size keeps the ratio", "H0.3(A,B)",
       resizing("A", 0, Side::right, {0, 0}), "H0.3(A,B)"},
      {"any other move there goes to a bound", "H0.3(A,B)", resizing("A", 1, Side::left, {0, 0}), "H0.1(A,B)"},
      {"panes lined up one way get equal shares", "H(A,H(B,C))", equalizing, "H0.3333333333333333(A,H(B,C))"},
      {"a split the other way counts as one pane", "H0.2(V0.7(A,B),C)", equalizing, "H(V(A,B),C)"},
      {"each split counts its own orientation", "H(V(A,B),H(C,V(D,E)))", equalizing,
       "H0.3333333333333333(V(A,B),H(C,V(D,E)))"},
      {"equalizing keeps the zoomed node", "H0.2(A,B) zoom=A", equalizing, "H(A,B) zoom=A"},
  };
  for (const TransformationCase& c : cases) {
    NamedViews views;
    // The same views must serve the parse and the transformation, or the names would stand for
    // different view objects and nothing would be found.
    const NamedTree before = parseTree(c.before, views);
    const NamedTree::Result<NamedTree> after = c.transform(before, views);
    EXPECT_EQ(after ? notation(*after) : viewNotFound, c.after) << c.reason;
    // The receiver must still print as it was parsed, which would show an operation that altered
    // shared nodes in place.
    EXPECT_EQ(notation(before), c.before) << c.reason;
  }
}

// The worked example: A beside B stacked over C.
constexpr const char* workedExample = "H(A,V(B,C))";

TEST(SplitTree, FocusMoves) {
  struct Case {
    const char* reason;
    const char* tree;
    const char* from;
    Move move;
    const char* lands;
  };
  // Next and previous follow leaf order and wrap at the ends. Spatial moves go by the distance
  // between top left corners: from A at 0,0 in the worked example, B at 1,0 is 1 away and C at 1,1
  // is the square root of 2, so right lands on B.
  const Case cases[] = {
      {"the vertical split and B are nearer than C", workedExample, "A", Move::spatial(Side::right), "B"},
      {"left of C", workedExample, "C", Move::spatial(Side::left), "A"},
      {"up from C", workedExample, "C", Move::spatial(Side::up), "B"},
      {"down from B", workedExample, "B", Move::spatial(Side::down), "C"},
      {"next from the last pane wraps", workedExample, "C", Move::next(), "A"},
      {"previous from the first pane wraps", workedExample, "A", Move::previous(), "C"},
      {"nothing on that side", workedExample, "A", Move::spatial(Side::left), "none"},
      {"from a split: next after its rightmost leaf", "H(A,H(V(B,C),D))", "V(B,C)", Move::next(), "D"},
      {"previous before its leftmost leaf", "H(A,H(V(B,C),D))", "V(B,C)", Move::previous(), "A"},
      {"a spatial move from a split", workedExample, "V(B,C)", Move::spatial(Side::left), "A"},
      {"one pane is its own next", "A", "A", Move::next(), "A"},
      {"and its own previous", "A", "A", Move::previous(), "A"},
      {"W and C are as near as the split above: the earlier wins",
       "V(H0.6666666666666666(W,C),H0.3333333333333333(D,H(E,F)))", "E", Move::spatial(Side::up), "W"},
      {"the layout is in panes, whatever the ratios", "H0.9(A,V(B,C))", "A", Move::spatial(Side::right), "B"},
      {"a view not in the tree", workedExample, "D", Move::next(), "none"},
      {"nor any side of it", workedExample, "D", Move::spatial(Side::right), "none"},
      {"the empty tree", "", "A", Move::next(), "none"},
  };
  for (const Case& c : cases) {
    NamedViews views;
    const NamedTree tree = parseTree(c.tree, views);
    // The starting node is built anew from its notation, so it too is found by value; an unknown
    // one gives no view, shown as "none".
    const std::shared_ptr<NamedView> lands = tree.focusNeighbor(c.move, *parseNode(c.from, views));
    EXPECT_EQ(lands ? lands->name : "none", c.lands) << c.reason;
  }
}

std::string labels(const std::vector<NamedTree::Spatial::Slot>& slots) {
  std::string text;
  for (const NamedTree::Spatial::Slot& slot : slots) {
    if (!text.empty()) text += ' ';
    // A split is reduced to a star, since its full notation would repeat the names of the panes
    // listed after it.
    text += slot.node->isLeaf() ? (*slot.node->asLeaf())->name : "*";
  }
  return text;
}

NamedTree::Spatial paneLayout(const NamedTree& tree) {
  // The area is as many units wide and high as the tree has panes in each direction, so the worked
  // example is laid out in 2 by 2. The tree must not be empty, as its root is dereferenced.
  const SplitDimensions panes = tree.root()->dimensions();
  return tree.root()->spatial({0, 0, static_cast<double>(panes.width), static_cast<double>(panes.height)});
}

TEST(SplitTree, SlotsOnASideNearestFirst) {
  struct Case {
    const char* reason;
    const char* tree;
    const char* from;
    Side side;
    const char* slots;  // a split as *
  };
  // A slot counts when it lies wholly beyond the starting node's edge, touching included. Above C,
  // whose top is at 1, only B ends in time; A and the vertical split reach down to 2. In the tie
  // case E sits at 1,1, and the upper split at 0,0, W at 0,0 and C at 2,0 are each the square root
  // of 2 away, so pre-order decides.
  const Case cases[] = {
      {"the split and B at 1 in pre-order, C at the square root of 2", workedExample, "A", Side::right, "* B C"},
      {"only what lies wholly above", workedExample, "C", Side::up, "B"},
      {"touching edges count", workedExample, "C", Side::left, "A"},
      {"nothing on that side", workedExample, "A", Side::left, ""},
      {"from a split", workedExample, "V(B,C)", Side::left, "A"},
      {"equal distances keep pre-order", "V(H0.6666666666666666(W,C),H0.3333333333333333(D,H(E,F)))", "E",
       Side::up, "* W C"},
      {"a node not in the layout", workedExample, "D", Side::right, ""},
  };
  for (const Case& c : cases) {
    NamedViews views;
    const NamedTree tree = parseTree(c.tree, views);
    EXPECT_EQ(labels(paneLayout(tree).slots(c.side, *parseNode(c.from, views))), c.slots) << c.reason;
  }
}

TEST(SplitTree, TouchesEdge) {
  struct Case {
    const char* from;
    Side side;
    bool touches;
  };
  // In the 2 by 2 layout A spans the full height at the left and so touches three edges. C covers
  // 1 to 2 both ways and reaches the right and bottom ones, while a node outside the layout
  // touches none.
  const Case cases[] = {
      {"A", Side::left, true},      {"A", Side::up, true},    {"A", Side::down, true},
      {"A", Side::right, false},    {"B", Side::up, true},    {"B", Side::down, false},
      {"C", Side::down, true},      {"C", Side::right, true}, {"C", Side::up, false},
      {"V(B,C)", Side::right, true}, {"D", Side::left, false},
  };
  NamedViews views;
  const NamedTree tree = parseTree(workedExample, views);
  const NamedTree::Spatial layout = paneLayout(tree);
  for (const Case& c : cases) {
    EXPECT_EQ(layout.touchesEdge(c.side, *parseNode(c.from, views)), c.touches) << c.from << " side " << int(c.side);
  }
}

TEST(SplitTree, SpatialLayoutOfTheWorkedExample) {
  NamedViews views;
  const NamedTree tree = parseTree(workedExample, views);
  EXPECT_EQ(tree.root()->dimensions(), (SplitDimensions{2, 2}));
  std::vector<std::string> slots;
  for (const NamedTree::Spatial::Slot& slot : paneLayout(tree).slots()) {
    // Takes the rectangle apart by position, so the order of its members matters: x, y, width,
    // height.
    const auto [x, y, w, h] = slot.bounds;
    slots.push_back(fmt::format("{} {} {} {} {}", notation(*slot.node), x, y, w, h));
  }
  // The slots come in pre-order, a split before its children and the left child before the right,
  // and a split's bounds are the union of its children's. The random test relies on this order.
  EXPECT_THAT(slots, ElementsAre("H(A,V(B,C)) 0 0 2 2", "A 0 0 1 2", "V(B,C) 1 0 1 2", "B 1 0 1 1", "C 1 1 1 1"));
}

TEST(SplitTree, DimensionsCountPanes) {
  // Widths add across a horizontal split and heights add down a vertical one, with the larger
  // value taken the other way. For V(H(A,B),H(C,H(D,E))) the rows are 2 and 3 wide and 1 high
  // each, which gives 3 by 2.
  const std::pair<const char*, SplitDimensions> cases[] = {
      {"A", {1, 1}},
      {"H(A,V(B,C))", {2, 2}},
      {"V(H(A,B),H(C,H(D,E)))", {3, 2}},
      {"V(A,V(B,H(C,D)))", {2, 3}},
  };
  for (const auto& [tree, panes] : cases) {
    NamedViews views;
    EXPECT_EQ(parseNode(tree, views)->dimensions(), panes) << tree;
  }
}

TEST(SplitTree, ViewSizeAddsAlongEachSplitAndTakesTheLargerAcross) {
  NamedViews views;
  // B over C is 40 wide, the larger of 30 and 40, and 45 high. With A beside it the width is 100 +
  // 40 = 140 and the height the larger of 50 and 45.
  const std::map<std::string, Size> bounds = {{"A", {100, 50}}, {"B", {30, 20}}, {"C", {40, 25}}};
  const Size size =
      parseNode(workedExample, views)->viewSize([&](const NamedView& view) { return bounds.at(view.name); });
  EXPECT_EQ(size.width, 140);
  EXPECT_EQ(size.height, 50);
}

TEST(SplitTree, LeafOrderPositionsAndPaths) {
  NamedViews views;
  const NamedTree tree = parseTree("H(A,V(B,H(C,D)))", views);
  std::vector<std::string> names;
  for (const std::shared_ptr<NamedView>& view : tree) names.push_back(view->name);
  EXPECT_THAT(names, ElementsAre("A", "B", "C", "D"));
  EXPECT_EQ(tree.surfaceAt(2), views("C"));
  EXPECT_EQ(tree.surfaceAt(4), nullptr) << "past the last pane";
  EXPECT_EQ(NamedTree().surfaceAt(0), nullptr);
  // The iterators come from two separate empty trees and must still compare equal.
  EXPECT_EQ(NamedTree().begin(), NamedTree().end());
  EXPECT_EQ(tree.root()->leftmostLeaf(), views("A"));
  EXPECT_EQ(tree.root()->rightmostLeaf(), views("D"));
  EXPECT_TRUE(tree.contains(*views("C")));
  EXPECT_FALSE(tree.contains(*views("E")));

  using Step = SplitPath::Component;
  // From the root go right to the vertical split, right again to H(C,D), then left to C.
  const SplitPath toC{{Step::right, Step::right, Step::left}};
  EXPECT_EQ(tree.root()->path(*parseNode("C", views)), toC);
  EXPECT_EQ(notation(*tree.root()->nodeAt(toC)), "C");
  // The root's own path is empty but present, which sets it apart from the missing path of a node
  // the tree does not hold.
  EXPECT_EQ(tree.root()->path(*tree.root()), SplitPath{});
  EXPECT_EQ(tree.root()->path(*parseNode("E", views)), std::nullopt);
  EXPECT_EQ(tree.root()->nodeAt(SplitPath{{Step::left, Step::left}}), nullptr) << "a leaf has no children";
  EXPECT_EQ(parseNode("H(A,A)", views)->path(*parseNode("A", views)), SplitPath{{Step::left}}) << "first match";
  // Compares the nodes found, not just a yes or no: looking up a view must give the same node as
  // following its path.
  EXPECT_EQ(tree.root()->contains(*views("B")), tree.root()->nodeAt(SplitPath{{Step::right, Step::left}}));
}

TEST(SplitTree, StructuralIdentityIgnoresRatiosAndNothingElse) {
  NamedViews views;
  const auto identity = [&](const char* tree) { return NamedTree::Node::StructuralIdentity{parseNode(tree, views)}; };
  const auto hash = [](const NamedTree::Node::StructuralIdentity& id) {
    return std::hash<NamedTree::Node::StructuralIdentity>{}(id);
  };
  const auto dragged = identity("H0.2(A,V0.8(B,C))");
  const auto original = identity("H(A,V(B,C))");
  // Makes sure the two trees do differ as nodes, by their ratios, so that the equal identities
  // below mean something.
  EXPECT_FALSE(*dragged.node == *original.node);
  EXPECT_EQ(dragged, original);
  EXPECT_EQ(hash(dragged), hash(original));

  std::unordered_set<std::size_t> hashes;
  // The first entry repeats the original and is the one expected to be equal. The others swap
  // views, change their order, turn a split, exchange the children or alter the panes.
  for (const char* other : {"H(A,V(B,C))", "H(B,V(A,C))", "H(A,V(C,B))", "V(A,V(B,C))", "H(A,H(B,C))",
                            "H(V(B,C),A)", "H(A,V(B,D))", "H(A,B)", "A", "B"}) {
    const auto changed = identity(other);
    EXPECT_EQ(changed == original, std::string(other) == "H(A,V(B,C))") << other;
    hashes.insert(hash(changed));
  }
  // Hashes of unequal values may collide in general; this asks that these ten do not. The number
  // must follow the list above when an entry is added.
  EXPECT_EQ(hashes.size(), 10u) << "every other shape or placement of views hashes apart";
}

// The model of the property test, written apart from the tree: the tree as
// the pre-order list of its nodes, a subtree as a run of that list, and
// every operation as list surgery on runs.
class ListModel {
 public:
  // The name is used only for leaves and the ratio only for splits.
  struct Entry {
    char kind;  // 'L' for a leaf, 'H' or 'V' for a split
    std::string name;
    double ratio = 0;
  };

  // H(A,V(B,C)) is the list H, A, V, B, C. The left child of a split at index i starts at i + 1
  // and the right one where the left run ends, so no links are stored and each operation must keep
  // the runs whole.
  std::vector<Entry> nodes;
  std::optional<std::string> zoomed;  // a leaf's name

  explicit ListModel(std::string name) : nodes{{'L', std::move(name)}} {}

  // One past the run of the subtree at `at`: a split opens two more
  // subtrees, a leaf closes one.
  std::size_t end(std::size_t at) const {
    // Counts the subtrees still to be read. From V at 2 in H, A, V, B, C the count goes to 2, B
    // brings it to 1 and C to 0, and the answer is 5. The index must be the start of a node.
    for (int open = 1; open > 0; ++at) open += nodes[at].kind == 'L' ? -1 : 1;
    return at;
  }

  std::optional<std::size_t> leafIndex(const std::string& name) const {
    // Gives the first match, which is enough because the random test gives each leaf a fresh name.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      if (nodes[i].kind == 'L' && nodes[i].name == name) return i;
    }
    return std::nullopt;
  }

  // The splits passed on the way down to `target`, and whether the way
  // went right there.
  std::vector<std::pair<std::size_t, bool>> descent(std::size_t target) const {
    std::vector<std::pair<std::size_t, bool>> way;
    for (std::size_t at = 0; at != target;) {
      // The right child starts where the left run ends, so a target at or past that index lies to
      // the right. For C at 4 in H, A, V, B, C this records split 0 going right, then split 2
      // going right. A target of 0 gives an empty way.
      const std::size_t right = end(at + 1);
      way.emplace_back(at, target >= right);
      at = target >= right ? right : at + 1;
    }
    return way;
  }

  std::vector<std::string> leaves() const {
    std::vector<std::string> names;
    for (const Entry& entry : nodes) {
      if (entry.kind == 'L') names.push_back(entry.name);
    }
    return names;
  }

  SplitDimensions dimensions(std::size_t at = 0) const {
    if (nodes[at].kind == 'L') return {1, 1};
    const SplitDimensions l = dimensions(at + 1);
    const SplitDimensions r = dimensions(end(at + 1));
    if (nodes[at].kind == 'H') return {l.width + r.width, std::max(l.height, r.height)};
    return {std::max(l.width, r.width), l.height + r.height};
  }

  void insert(const std::string& name, std::size_t beside, Insert side) {
    const bool first = side == Insert::left || side == Insert::up;
    const char kind = side == Insert::left || side == Insert::right ? 'H' : 'V';
    const Entry added{'L', name};
    // A copy is needed, since the next line may overwrite the entry and the insertions after it
    // shift the list.
    const Entry existing = nodes[beside];
    // The leaf's place becomes a run of three: the split, then the first and the second child.
    // Adding N to the left of a lone A writes N over A, puts H before it and A at offset 2, giving
    // H, N, A.
    nodes[beside] = first ? added : existing;
    nodes.insert(nodes.begin() + static_cast<std::ptrdiff_t>(beside), {Entry{kind, "", 0.5}});
    nodes.insert(nodes.begin() + static_cast<std::ptrdiff_t>(beside) + 2, first ? existing : added);
    zoomed.reset();
  }

  // Whether a tree is left.
  bool removeAt(std::size_t at) {
    // Only removing the zoomed leaf itself clears the name. If it goes along with a larger split
    // the name stays, and coded() leaves the zoom out because it no longer finds that leaf.
    if (nodes[at].kind == 'L' && zoomed == nodes[at].name) zoomed.reset();
    // The root has no parent whose place a sibling could take, so the caller must start a new
    // model.
    if (at == 0) return false;
    const std::size_t parent = descent(at).back().first;
    // A left child has its sibling right after its own run; for a right child the sibling is the
    // run that starts just after the parent.
    const std::size_t sibling = at == parent + 1 ? end(at) : parent + 1;
    // The sibling is copied out before the parent's whole run is erased, as it lies inside that
    // run. Removing A from H, A, V, B, C keeps V, B, C and puts it where H stood.
    const std::vector<Entry> kept(nodes.begin() + static_cast<std::ptrdiff_t>(sibling),
                                  nodes.begin() + static_cast<std::ptrdiff_t>(end(sibling)));
    nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(parent),
                nodes.begin() + static_cast<std::ptrdiff_t>(end(parent)));
    nodes.insert(nodes.begin() + static_cast<std::ptrdiff_t>(parent), kept.begin(), kept.end());
    return true;
  }

  bool resize(std::size_t leaf, std::uint16_t amount, Side side, Size area) {
    const bool stacked = side == Side::up || side == Side::down;
    const std::vector<std::pair<std::size_t, bool>> way = descent(leaf);
    // The rectangle of every split on the way, top down.
    std::vector<SplitRect> rects{{0, 0, area.width, area.height}};
    for (const auto& [split, right] : way) {
      // Taken by copy because push_back may move the vector's storage while the rectangle is still
      // being read.
      const SplitRect r = rects.back();
      const double k = nodes[split].ratio;
      if (nodes[split].kind == 'H') {
        rects.push_back(right ? SplitRect{r.x + k * r.width, r.y, (1 - k) * r.width, r.height}
                              : SplitRect{r.x, r.y, k * r.width, r.height});
      } else {
        rects.push_back(right ? SplitRect{r.x, r.y + k * r.height, r.width, (1 - k) * r.height}
                              : SplitRect{r.x, r.y, r.width, k * r.height});
      }
    }
    // Walks from the nearest ancestor up to the root and stops at the first split dividing along
    // the asked axis. rects[i] belongs to way[i]; the extra last rectangle is the leaf's own. The
    // decrement inside the condition keeps the unsigned index from passing below zero.
    for (std::size_t i = way.size(); i-- > 0;) {
      Entry& split = nodes[way[i].first];
      if (split.kind != (stacked ? 'V' : 'H')) continue;
      const double extent = stacked ? rects[i].height : rects[i].width;
      // Zero over zero would be NaN and spoil the ratio, so a move of nothing is caught here.
      // Other amounts over a zero extent give infinity, which the bounds below turn into 0.1 or
      // 0.9.
      const double step = amount == 0 && extent == 0 ? 0 : amount / extent;
      const double moved = side == Side::up || side == Side::left ? split.ratio - step : split.ratio + step;
      split.ratio = std::min(std::max(moved, 0.1), 0.9);
      zoomed.reset();
      return true;
    }
    return false;
  }

  int weight(std::size_t at, char parent) const {
    // A run of splits of the parent's kind is seen through to its parts; a leaf or a split the
    // other way counts as one. In H(A,H(B,C)) the right child weighs 2.
    if (nodes[at].kind != parent) return 1;
    return weight(at + 1, parent) + weight(end(at + 1), parent);
  }

  void equalize() {
    for (std::size_t at = 0; at < nodes.size(); ++at) {
      if (nodes[at].kind == 'L') continue;
      const int l = weight(at + 1, nodes[at].kind);
      // The cast avoids an integer division, which would give 0. Weights do not depend on ratios,
      // so the splits can be treated in list order.
      nodes[at].ratio = static_cast<double>(l) / (l + weight(end(at + 1), nodes[at].kind));
    }
  }

  nlohmann::json coded(std::size_t at) const {
    const Entry& entry = nodes[at];
    if (entry.kind == 'L') return {{"view", {{"name", entry.name}}}};
    // Spelled out by hand instead of calling encode, so that the comparison checks the format
    // itself.
    return {{"split",
             {{"direction", {{entry.kind == 'H' ? "horizontal" : "vertical", nlohmann::json::object()}}},
              {"ratio", entry.ratio},
              {"left", coded(at + 1)},
              {"right", coded(end(at + 1))}}}};
  }

  nlohmann::json coded() const {
    nlohmann::json tree = {{"version", 1}, {"root", coded(0)}};
    // The zoomed name may belong to a leaf that has left the tree with its parent; then no index
    // is found and no zoom is written, as encode does for a node outside the root.
    const std::optional<std::size_t> zoomedAt = zoomed ? leafIndex(*zoomed) : std::nullopt;
    if (zoomedAt) {
      nlohmann::json path = nlohmann::json::array();
      for (const auto& [split, right] : descent(*zoomedAt)) {
        // Each step is an object with one key, so C in H(A,V(B,C)) becomes right, right. If the
        // zoomed leaf is the root, the list stays empty.
        path.push_back({{right ? "right" : "left", nlohmann::json::object()}});
      }
      tree["zoomed"] = {{"path", path}};
    }
    return tree;
  }
};

std::vector<std::string> leafNames(const NamedTree& tree) {
  std::vector<std::string> names;
  for (const std::shared_ptr<NamedView>& view : tree) names.push_back(view->name);
  return names;
}

// The tree must hold a pane, since its root and the neighbours found are dereferenced. A failed
// ASSERT here leaves only this function, so the caller has to check for it.
void expectAgrees(const NamedTree& tree, const ListModel& model, NamedViews& views, const std::string& step) {
  SCOPED_TRACE(step + " gave " + notation(tree));
  const std::vector<std::string> order = model.leaves();
  ASSERT_EQ(leafNames(tree), order);
  EXPECT_EQ(tree.root()->dimensions(), model.dimensions());
  for (std::size_t i = 0; i < order.size(); ++i) {
    const NamedTree::NodePtr leaf = NamedTree::Node::makeLeaf(views(order[i]));
    EXPECT_EQ(tree.focusNeighbor(Move::next(), *leaf)->name, order[(i + 1) % order.size()]);
    // Adding the size first keeps the unsigned index from wrapping below zero: for the first of
    // three leaves, (0 + 3 - 1) % 3 is 2, the last one. A single leaf is its own neighbour.
    EXPECT_EQ(tree.focusNeighbor(Move::previous(), *leaf)->name, order[(i + order.size() - 1) % order.size()]);
  }
  const nlohmann::json coded = encode(tree, testing::encodeNamedView);
  // Ratios are compared as exact doubles, so the model's arithmetic has to round the same way as
  // the tree's, down to the order of its operations.
  EXPECT_EQ(coded, model.coded());
  // Decoding uses the views the tree was made with, since the decoded tree is compared with the
  // original by the views in its leaves.
  const auto decoded = decode(coded, [&](const nlohmann::json& view) { return views.decode(view); });
  ASSERT_TRUE(decoded) << decoded.error().message;
  // A zoomed node that is no longer in the root is not encoded, so the round trip is expected to
  // bring the tree back without it.
  const bool zoomInRoot = tree.zoomed() && tree.root()->path(*tree.zoomed());
  EXPECT_TRUE(*decoded == NamedTree(tree.root(), zoomInRoot ? tree.zoomed() : nullptr)) << notation(*decoded);
  // The null value stands for a missing version, and the other two are versions the reader does
  // not support.
  for (const nlohmann::json& version : {nlohmann::json(0), nlohmann::json(2), nlohmann::json()}) {
    nlohmann::json other = coded;
    if (version.is_null()) other.erase("version");
    else other["version"] = version;
    EXPECT_FALSE(decode(other, [&](const nlohmann::json& view) { return views.decode(view); })) << version;
  }
}

TEST(SplitTree, RandomOperationsAgreeWithAListModel) {
  constexpr Side sides[] = {Side::left, Side::right, Side::up, Side::down};
  constexpr Insert inserts[] = {Insert::left, Insert::right, Insert::down, Insert::up};
  // Includes both bounds that resizing stops at, as well as a third, which has no exact binary
  // form and so tests that the coded ratio is kept to the last bit.
  constexpr double ratios[] = {0.1, 0.25, 0.5, 0.75, 0.9, 1.0 / 3};
  // The fixed seed repeats the same operations in each run. The remainder below is used because
  // the standard fixes the generator's numbers but not those of its distributions.
  std::mt19937 random(20240611);
  const auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  for (int sequence = 0; sequence < 200; ++sequence) {
    NamedViews views;
    int fresh = 0;
    // Numbers are not reused within a sequence, so a name identifies one leaf, which leafIndex and
    // the model's zoom depend on.
    const auto freshName = [&] { return "v" + std::to_string(fresh++); };
    std::string first = freshName();
    NamedTree tree(views(first));
    ListModel model(first);
    for (int stepNumber = 0; stepNumber < 30; ++stepNumber) {
      // The tree's pre-order slots are the model's list, node for node.
      const std::vector<NamedTree::Spatial::Slot> slots = tree.root()->spatial({0, 0, 1, 1}).slots();
      ASSERT_EQ(slots.size(), model.nodes.size());
      const std::size_t at = below(slots.size());
      const NamedTree::Node& node = *slots[at].node;
      const std::vector<std::string> order = model.leaves();
      const std::string leafName = order[below(order.size())];
      const NamedTree::NodePtr leaf = NamedTree::Node::makeLeaf(views(leafName));
      std::string step;
      // Inserting has two of the seven choices, to offset removals that can take whole subtrees at
      // once.
      switch (below(7)) {
        case 0:
        case 1: {
          const std::string added = freshName();
          const Insert side = inserts[below(4)];
          step = fmt::format("insert {} beside {} ({})", added, leafName, int(side));
          // The pane beside comes from the tree's own leaves, so a failure would be an error in
          // the tree, and value() throws on it.
          tree = tree.insert(views(added), *views(leafName), side).value();
          model.insert(added, *model.leafIndex(leafName), side);
          break;
        }
        case 2: {
          // The step is described before the tree that the node was taken from gives way to the
          // new one.
          step = fmt::format("remove {}", notation(node));
          tree = tree.remove(node);
          if (!model.removeAt(at)) {
            ASSERT_TRUE(tree.isEmpty());
            // Both sides start again from one new pane, because the checks and the next round need
            // a root.
            tree = NamedTree(views(first = freshName()));
            model = ListModel(first);
          }
          break;
        }
        case 3: {
          step = fmt::format("replace {}", notation(node));
          NamedTree::NodePtr replacement;
          if (const auto* split = node.asSplit()) {
            const double ratio = ratios[below(std::size(ratios))];
            // The children are kept and only the ratio changes, so the model has a single entry to
            // update.
            replacement = NamedTree::Node::makeSplit(split->direction, ratio, split->left, split->right);
            model.nodes[at].ratio = ratio;
          } else {
            const std::string renamed = freshName();
            replacement = NamedTree::Node::makeLeaf(views(renamed));
            // A zoom on the replaced leaf moves to its replacement. The old name must be compared
            // before the next line overwrites it.
            if (model.zoomed == model.nodes[at].name) model.zoomed = renamed;
            model.nodes[at].name = renamed;
          }
          tree = tree.replace(node, replacement).value();
          break;
        }
        case 4: {
          const auto amount = static_cast<std::uint16_t>(below(400));
          const Side side = sides[below(4)];
          // Braces evaluate from left to right, so the width is drawn before the height. Either
          // can be 0, which reaches the zero extent rule.
          const Size area{static_cast<double>(below(1200)), static_cast<double>(below(900))};
          step = fmt::format("resize {} by {} ({}) in {}x{}", leafName, amount, int(side), area.width, area.height);
          const NamedTree::Result<NamedTree> resized = tree.resize(*leaf, amount, side, area);
          // The model is changed inside this assertion. Both sides must agree on whether there is
          // a divider to move; if there is none, both stay as they were.
          ASSERT_EQ(resized.has_value(), model.resize(*model.leafIndex(leafName), amount, side, area));
          if (resized) tree = *resized;
          break;
        }
        case 5:
          step = "equalize";
          tree = tree.equalize();
          model.equalize();
          break;
        case 6:
          step = "zoom " + leafName;
          // The zoomed leaf is a newly made node equal to the one in the root, so later steps must
          // recognise it by value.
          tree = NamedTree(tree.root(), leaf);
          model.zoomed = leafName;
          break;
      }
      expectAgrees(tree, model, views, step);
      // Without this the loop would carry on with a tree and a model that already disagree, and
      // the first failure would be buried under later ones.
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

}  // namespace
}  // namespace vorlix
