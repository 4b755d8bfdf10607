#pragma once

// Split trees of test views named by a word, written in a short notation:
// a leaf is its view's name, a split is H or V, its ratio unless it is 0.5,
// then its two children in parentheses: "H(A,V0.3(B,C))". A zoomed node
// follows " zoom=": "H(A,B) zoom=A". The empty tree is "". A view's coded
// form is {"name": NAME}.

#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "terminal/splits/SplitTree.h"
#include "terminal/splits/SplitTreeCodingError.h"

namespace vorlix::testing {

struct NamedView {
  std::string name;
};

using NamedTree = SplitTree<NamedView>;

// One view object per name for as long as it lives.
class NamedViews {
 public:
  const std::shared_ptr<NamedView>& operator()(const std::string& name);

  // The view a coded form names.
  std::expected<std::shared_ptr<NamedView>, SplitTreeCodingError> decode(const nlohmann::json& coded);

 private:
  std::map<std::string, std::shared_ptr<NamedView>, std::less<>> views_;
};

// A failure of the test on text that is not in the notation.
NamedTree::NodePtr parseNode(std::string_view text, NamedViews& views);
NamedTree parseTree(std::string_view text, NamedViews& views);

nlohmann::json encodeNamedView(const NamedView& view);

std::string notation(const NamedTree::Node& node);
std::string notation(const NamedTree& tree);

}  // namespace vorlix::testing
