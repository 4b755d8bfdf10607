/*
 * Checks the coded form of split trees in both directions. Reading cases parse JSON text, run it
 * through decode with a leaf decoder backed by named views, and compare one string that holds
 * either the tree's notation or the error. Writing cases go the other way, from notation through
 * encode to the exact dumped text. A separate test builds chains of splits to pin the nesting
 * limit to its exact depth and to show that a far deeper tree is refused in the same way.
 */
#include "terminal/splits/SplitTreeCoding.h"

#include <string>

#include <gtest/gtest.h>

#include "terminal/testing/NamedSplitTree.h"

namespace vorlix {
namespace {

using testing::NamedTree;
using testing::NamedViews;
using testing::notation;
using testing::parseTree;
using Kind = SplitTreeCodingError::Kind;

std::string kindName(Kind kind) {
  // The switch has no default, so a compiler that warns about unhandled enumerators points here
  // when a kind is added.
  switch (kind) {
    case Kind::keyNotFound:
      return "keyNotFound";
    case Kind::typeMismatch:
      return "typeMismatch";
    case Kind::dataCorrupted:
      return "dataCorrupted";
  }
  return "?";
}

// The test's leaf decoder: named views, and one view that will not come
// back, with an error of its own.
class Reading {
 public:
  std::expected<std::shared_ptr<testing::NamedView>, SplitTreeCodingError> operator()(const nlohmann::json& coded) {
    // The whole object is compared, so only a view with the single member "name" set to "gone"
    // fails; other views go to the named views.
    if (coded == nlohmann::json{{"name", "gone"}}) return std::unexpected(gone);
    return views.decode(coded);
  }

  // The tree's notation, or the error's kind and message.
  std::string read(const nlohmann::json& coded) {
    // Passing *this as an lvalue makes decode work on this very object by reference, so the views
    // it decodes are kept in the member below.
    const auto tree = decode(coded, *this);
    // An empty tree has the empty notation, so a case that expects "" asks for a successful read
    // of a tree without panes.
    return tree ? notation(*tree) : kindName(tree.error().kind) + ": " + tree.error().message;
  }

  static inline const SplitTreeCodingError gone{Kind::dataCorrupted, "that pane is gone"};
  NamedViews views;
};

constexpr const char* leafA = R"({"view":{"name":"A"}})";
constexpr const char* leafB = R"({"view":{"name":"B"}})";

// {"version":1,"root":{"split":{...}}} with the split's fields as given
// and the leaves A and B as children unless the fields name them.
std::string rootSplit(const std::string& fields) {
  // The three closing braces end the split, the root node and the tree, so the fields must come
  // without braces of their own.
  return R"({"version":1,"root":{"split":{)" + fields + "}}}";
}

std::string halves(const std::string& direction) {
  // The direction is JSON text rather than an enumeration value, which lets a case pass malformed
  // ones such as {"diagonal":{}}.
  return R"("direction":)" + direction + R"(,"ratio":0.5,"left":)" + leafA + R"(,"right":)" + leafB;
}

std::string zoomedHalves(const std::string& path) {
  // The argument is the whole zoomed object and not just its list, so that a case can leave the
  // path out by passing {}. The root is closed before "zoomed" because the two are siblings in the
  // tree object.
  return R"({"version":1,"root":{"split":{)" + halves(R"({"horizontal":{}})") + R"(}},"zoomed":)" + path + "}";
}

TEST(SplitTreeCoding, ReadingTheCodedForm) {
  struct Case {
    const char* reason;
    std::string coded;
    const char* read;  // the tree, or the error
  };
  // Each failing row breaks one rule and expects both kind and message. For the zoom rows the root
  // is H(A,B): one step right lands on B, no step stays on the root, and left twice asks leaf A
  // for a child, which gives no node and therefore a tree without zoom instead of an error.
  const Case cases[] = {
      {"the empty tree is only a version", R"({"version":1})", ""},
      {"a missing version fails", R"({"root":{"view":{"name":"A"}}})",
       R"(keyNotFound: No value found for the key "version")"},
      {"version 2 is not this format", R"({"version":2})", "dataCorrupted: Unsupported SplitTree version: 2"},
      {"nor is version 0", R"({"version":0})", "dataCorrupted: Unsupported SplitTree version: 0"},
      {"a version is an integer", R"({"version":"1"})", R"(typeMismatch: Expected an integer for the key "version")"},
      {"a tree is an object", "[1]", "typeMismatch: Expected an object"},
      {"one leaf", std::string(R"({"version":1,"root":)") + leafA + "}", "A"},
      {"a split", rootSplit(R"("direction":{"vertical":{}},"ratio":0.25,"left":)" + std::string(leafA) +
                            R"(,"right":)" + leafB),
       "V0.25(A,B)"},
      {"any ratio is read as it stands", rootSplit(R"("direction":{"horizontal":{}},"ratio":-1.5,"left":)" +
                                                   std::string(leafA) + R"(,"right":)" + leafB),
       "H-1.5(A,B)"},
      {"a node with both keys is a leaf",
       R"({"version":1,"root":{"view":{"name":"A"},"split":{"direction":{"vertical":{}}}}})", "A"},
      {"a node with neither", R"({"version":1,"root":{"leaf":{"name":"A"}}})",
       "dataCorrupted: No valid node type found"},
      {"a direction naming two cases", rootSplit(halves(R"({"horizontal":{},"vertical":{}})")),
       "typeMismatch: Invalid number of keys found, expected one."},
      {"a direction naming none", rootSplit(halves(R"({"diagonal":{}})")),
       "typeMismatch: Invalid number of keys found, expected one."},
      {"keys naming no case are ignored", rootSplit(halves(R"({"vertical":{},"diagonal":{}})")), "V(A,B)"},
      {"a case's value is an empty object", rootSplit(halves(R"({"vertical":1})")),
       R"(typeMismatch: Expected an object for the key "vertical")"},
      {"every field of a split is required",
       rootSplit(R"("direction":{"vertical":{}},"left":)" + std::string(leafA) + R"(,"right":)" + leafB),
       R"(keyNotFound: No value found for the key "ratio")"},
      {"a ratio is a number", rootSplit(R"("direction":{"vertical":{}},"ratio":"half","left":)" +
                                        std::string(leafA) + R"(,"right":)" + leafB),
       R"(typeMismatch: Expected a number for the key "ratio")"},
      {"a split is an object", R"({"version":1,"root":{"split":3}})",
       R"(typeMismatch: Expected an object for the key "split")"},
      {"the zoomed path is followed", zoomedHalves(R"({"path":[{"right":{}}]})"), "H(A,B) zoom=B"},
      {"an empty path zooms the root", zoomedHalves(R"({"path":[]})"), "H(A,B) zoom=H(A,B)"},
      {"a path that runs into a leaf is no zoom", zoomedHalves(R"({"path":[{"left":{}},{"left":{}}]})"), "H(A,B)"},
      {"a path without a root is no zoom", R"({"version":1,"zoomed":{"path":[]}})", ""},
      {"a component naming no case", zoomedHalves(R"({"path":[{"up":{}}]})"),
       "typeMismatch: Invalid number of keys found, expected one."},
      {"a component's unknown keys are ignored", zoomedHalves(R"({"path":[{"up":{},"right":{}}]})"),
       "H(A,B) zoom=B"},
      {"a zoomed object has a path", zoomedHalves("{}"), R"(keyNotFound: No value found for the key "path")"},
      {"a null root is no root", R"({"version":1,"root":null})", ""},
      {"the leaf decoder's failure comes through unchanged", R"({"version":1,"root":{"view":{"name":"gone"}}})",
       "dataCorrupted: that pane is gone"},
  };
  for (const Case& c : cases) {
    // Each case gets its own views, so nothing decoded for one row is there for the next.
    Reading reading;
    EXPECT_EQ(reading.read(nlohmann::json::parse(c.coded)), c.read) << c.reason;
  }
}

TEST(SplitTreeCoding, TheLeafDecodersErrorIsTheResultsError) {
  Reading reading;
  const auto tree = decode(nlohmann::json::parse(R"({"version":1,"root":{"view":{"name":"gone"}}})"), reading);
  ASSERT_FALSE(tree);
  // Compares the error value itself, kind and message, where the table above sees only its text.
  EXPECT_EQ(tree.error(), Reading::gone);
}

// A chain of `splits` splits, each with a leaf on its right.
nlohmann::json chain(int splits) {
  // Grows from the bottom up: leaf A first, then each round wraps what exists as the left child of
  // a new split. Two splits give V(V(A,B0),B1), so the last one made is the root and A lies
  // deepest.
  nlohmann::json node = {{"view", {{"name", "A"}}}};
  for (int i = 0; i < splits; ++i) {
    nlohmann::json split = {{"direction", {{"vertical", nlohmann::json::object()}}},
                            {"ratio", 0.5},
                            {"right", {{"view", {{"name", "B" + std::to_string(i)}}}}}};
    // The subtree is moved out before node is made a fresh object for the split that now holds it.
    split["left"] = std::move(node);
    node = nlohmann::json::object();
    node["split"] = std::move(split);
  }
  // Built by moves alone: copying a JSON value recurses through it.
  nlohmann::json tree = {{"version", 1}};
  tree["root"] = std::move(node);
  return tree;
}

TEST(SplitTreeCoding, NestingDeeperThanAnyWindowIsRefused) {
  Reading reading;
  // The root is read at depth 1 and each split adds one, so 127 splits put leaf A at depth 128,
  // the last depth accepted.
  const auto deepest = decode(chain(maxSplitTreeNesting - 1), reading);
  ASSERT_TRUE(deepest) << deepest.error().message;
  // The splits are vertical, so the panes stack: one pane wide and, with one leaf more than there
  // are splits, 128 high.
  EXPECT_EQ(deepest->root()->dimensions(), (SplitDimensions{1, maxSplitTreeNesting}));
  // With 128 splits leaf A sits at depth 129, one past the limit. The chain of 100000 must end
  // with the same error, since the reader stops at the limit however much lies below it.
  for (const int splits : {maxSplitTreeNesting, 100000}) {
    const auto refused = decode(chain(splits), reading);
    ASSERT_FALSE(refused) << splits;
    EXPECT_EQ(refused.error(), (SplitTreeCodingError{Kind::dataCorrupted, "SplitTree nesting too deep"})) << splits;
  }
}

TEST(SplitTreeCoding, WritingTheCodedForm) {
  // This is H(A,V0.25(B,C)). The keys stand in alphabetical order because nlohmann::json keeps
  // object members sorted and dump writes them that way: "left" before "ratio", and later "root"
  // before "version".
  const std::string halvesAV = R"({"split":{"direction":{"horizontal":{}},"left":{"view":{"name":"A"}},"ratio":0.5,)"
                               R"("right":{"split":{"direction":{"vertical":{}},"left":{"view":{"name":"B"}},)"
                               R"("ratio":0.25,"right":{"view":{"name":"C"}}}}}})";
  struct Case {
    const char* reason;
    const char* tree;
    std::string coded;
  };
  // A zoomed node is looked up in the root by value, ratio included. V(B,C) has ratio 0.5 while
  // the tree holds 0.25, so no path is found and "zoomed" is omitted; the root itself is found
  // with an empty path, which is written as [].
  const Case cases[] = {
      {"the empty tree is only a version", "", R"({"version":1})"},
      {"a leaf nests the view's own form", "A", R"({"root":{"view":{"name":"A"}},"version":1})"},
      {"the zoomed node as its path", "H(A,V0.25(B,C)) zoom=C",
       R"({"root":)" + halvesAV + R"(,"version":1,"zoomed":{"path":[{"right":{}},{"right":{}}]}})"},
      {"a zoomed root has the empty path", "H(A,V0.25(B,C)) zoom=H(A,V0.25(B,C))",
       R"({"root":)" + halvesAV + R"(,"version":1,"zoomed":{"path":[]}})"},
      {"a zoomed node not in the root is left out", "H(A,V0.25(B,C)) zoom=D", R"({"root":)" + halvesAV + R"(,"version":1})"},
      {"so is one found only with another ratio", "H(A,V0.25(B,C)) zoom=V(B,C)",
       R"({"root":)" + halvesAV + R"(,"version":1})"},
  };
  for (const Case& c : cases) {
    NamedViews views;
    EXPECT_EQ(encode(parseTree(c.tree, views), testing::encodeNamedView).dump(), c.coded) << c.reason;
  }
}

}  // namespace
}  // namespace vorlix
