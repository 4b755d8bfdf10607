/*
 * Converts between split trees and their short notation. parseTree cuts off an optional zoom part
 * and hands each piece to a NotationReader, which descends recursively with one cursor over the
 * text. Leaves take their view from NamedViews, so parses that share one NamedViews share view
 * objects by name. Malformed text becomes a test failure and a null node, and the notation
 * functions write trees back for comparison as strings.
 */
#include "terminal/testing/NamedSplitTree.h"

#include <cctype>
#include <charconv>
#include <utility>

#include <fmt/core.h>
#include <gtest/gtest.h>

namespace vorlix::testing {

namespace {

class NotationReader {
 public:
  NotationReader(std::string_view text, NamedViews& views) : text_(text), views_(views) {}

  NamedTree::NodePtr whole() {
    NamedTree::NodePtr node = this->node();
    // The text must be a single node: "A,B" reads the leaf A, then fails on the comma.
    if (node != nullptr && at_ != text_.size()) return fail("trailing text");
    return node;
  }

 private:
  NamedTree::NodePtr fail(std::string_view why) {
    ADD_FAILURE() << "not a tree (" << why << ") at " << at_ << " of \"" << text_ << "\"";
    return nullptr;
  }

  bool accept(char c) {
    if (at_ >= text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }

  // An H or V at the end of the text or before a letter belongs to a name, so "Home" is a leaf.
  // "H2" is taken for a split of ratio 2 and fails for want of a parenthesis.
  bool startsSplit() const {
    if (at_ + 1 >= text_.size() || (text_[at_] != 'H' && text_[at_] != 'V')) return false;
    const char next = text_[at_ + 1];
    return next == '(' || next == '-' || std::isdigit(static_cast<unsigned char>(next)) != 0;
  }

  NamedTree::NodePtr node() {
    if (startsSplit()) return split();
    const std::size_t start = at_;
    while (at_ < text_.size() && std::isalnum(static_cast<unsigned char>(text_[at_])) != 0) ++at_;
    if (at_ == start) return fail("no name");
    return NamedTree::Node::makeLeaf(views_(std::string(text_.substr(start, at_ - start))));
  }

  NamedTree::NodePtr split() {
    const auto direction = text_[at_++] == 'H' ? SplitDirection::horizontal : SplitDirection::vertical;
    double ratio = 0.5;
    // startsSplit saw a character after the letter, so this index is in range. In "V0.3(B,C)"
    // from_chars stops at the parenthesis and at_ becomes 4.
    if (text_[at_] != '(') {
      const auto [end, error] = std::from_chars(text_.data() + at_, text_.data() + text_.size(), ratio);
      if (error != std::errc()) return fail("no ratio");
      at_ = static_cast<std::size_t>(end - text_.data());
    }
    if (!accept('(')) return fail("no (");
    NamedTree::NodePtr left = node();
    if (left == nullptr || !accept(',')) return fail("no ,");
    NamedTree::NodePtr right = node();
    if (right == nullptr || !accept(')')) return fail("no )");
    return NamedTree::Node::makeSplit(direction, ratio, std::move(left), std::move(right));
  }

  std::string_view text_;
  NamedViews& views_;
  std::size_t at_ = 0;
};

}  // namespace

const std::shared_ptr<NamedView>& NamedViews::operator()(const std::string& name) {
  // A new name gets a null slot, filled on the next line. The returned reference survives later
  // names, since a map's elements do not move.
  std::shared_ptr<NamedView>& view = views_[name];
  if (view == nullptr) view = std::make_shared<NamedView>(NamedView{name});
  return view;
}

std::expected<std::shared_ptr<NamedView>, SplitTreeCodingError> NamedViews::decode(const nlohmann::json& coded) {
  if (!coded.is_object()) return std::unexpected(SplitTreeCodingError::typeMismatch("view", "an object"));
  const auto name = coded.find("name");
  if (name == coded.end()) return std::unexpected(SplitTreeCodingError::keyNotFound("name"));
  if (!name->is_string()) return std::unexpected(SplitTreeCodingError::typeMismatch("name", "a string"));
  return (*this)(name->get<std::string>());
}

nlohmann::json encodeNamedView(const NamedView& view) { return {{"name", view.name}}; }

NamedTree::NodePtr parseNode(std::string_view text, NamedViews& views) { return NotationReader(text, views).whole(); }

NamedTree parseTree(std::string_view text, NamedViews& views) {
  if (text.empty()) return {};
  constexpr std::string_view zoomMark = " zoom=";
  const std::size_t mark = text.find(zoomMark);
  if (mark == std::string_view::npos) return NamedTree(parseNode(text, views), nullptr);
  // In "H(A,B) zoom=A" the mark is at 6 and the zoomed text starts at 12. Both parts use the same
  // views, so the zoomed leaf holds the tree's own A.
  return NamedTree(parseNode(text.substr(0, mark), views), parseNode(text.substr(mark + zoomMark.size()), views));
}

std::string notation(const NamedTree::Node& node) {
  if (const auto* view = node.asLeaf()) return (*view)->name;
  const NamedTree::Node::Split& split = *node.asSplit();
  const char* direction = split.direction == SplitDirection::horizontal ? "H" : "V";
  // The reader assumes 0.5 when no ratio is written. Other ratios get the shortest digits that
  // read back as the same double.
  const std::string ratio = split.ratio == 0.5 ? "" : fmt::format("{}", split.ratio);
  return fmt::format("{}{}({},{})", direction, ratio, notation(*split.left), notation(*split.right));
}

std::string notation(const NamedTree& tree) {
  if (tree.isEmpty()) return "";
  std::string text = notation(*tree.root());
  if (tree.zoomed() != nullptr) text += " zoom=" + notation(*tree.zoomed());
  return text;
}

}  // namespace vorlix::testing
