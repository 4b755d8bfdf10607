#pragma once

// The coded form of a split tree, version 1: the JSON object that saved
// sessions keep for a tab and that the quick terminal nests in its
// restoration.
//
//   {"version": 1, "root": NODE, "zoomed": {"path": [COMPONENT...]}}
//   NODE       {"view": the leaf's view in its own coded form}
//              or {"split": {"direction": {"horizontal": {}}, "ratio": 0.5, "left": NODE, "right": NODE}}
//   COMPONENT  {"left": {}} or {"right": {}}
//
// "root" is absent for the empty tree. The zoomed node is kept as its path
// from the root, never as a second copy; a path that leads nowhere reads as
// no zoom.

#include <array>
#include <cstddef>
#include <expected>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "terminal/splits/SplitTree.h"
#include "terminal/splits/SplitTreeCodingError.h"

namespace vorlix {

// A saved session is read at launch: a damaged one nested deeper than any
// window is refused before reading it recurses off the stack.
inline constexpr int maxSplitTreeNesting = 128;

namespace detail {

// The keys naming the cases, in the order of the enumerations' values.
inline constexpr std::array<std::string_view, 2> splitDirectionKeys{"horizontal", "vertical"};
inline constexpr std::array<std::string_view, 2> splitComponentKeys{"left", "right"};

inline nlohmann::json splitCaseObject(std::string_view name) {
  nlohmann::json coded = nlohmann::json::object();
  coded[std::string(name)] = nlohmann::json::object();
  return coded;
}

inline const nlohmann::json* member(const nlohmann::json& object, std::string_view key) {
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

// The case a one-key object names: its index in `names`. Keys naming no
// case are ignored.
template <std::size_t N>
std::expected<std::size_t, SplitTreeCodingError> caseOf(const nlohmann::json& coded, std::string_view key,
                                                        const std::array<std::string_view, N>& names) {
  if (!coded.is_object()) return std::unexpected(SplitTreeCodingError::typeMismatch(key, "an object"));
  std::optional<std::size_t> found;
  std::size_t count = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (member(coded, names[i]) != nullptr) {
      found = i;
      ++count;
    }
  }
  if (count != 1) return std::unexpected(SplitTreeCodingError::invalidNumberOfKeys());
  if (!member(coded, names[*found])->is_object()) {
    return std::unexpected(SplitTreeCodingError::typeMismatch(names[*found], "an object"));
  }
  return *found;
}

template <class View, class LeafEncoder>
nlohmann::json encodeSplitNode(const SplitNode<View>& node, const LeafEncoder& encodeLeaf) {
  nlohmann::json coded = nlohmann::json::object();
  if (const auto* view = node.asLeaf()) {
    coded["view"] = encodeLeaf(std::as_const(**view));
    return coded;
  }
  const auto& split = *node.asSplit();
  nlohmann::json& fields = coded["split"];
  fields["direction"] = splitCaseObject(splitDirectionKeys[static_cast<std::size_t>(split.direction)]);
  fields["ratio"] = split.ratio;
  fields["left"] = encodeSplitNode(*split.left, encodeLeaf);
  fields["right"] = encodeSplitNode(*split.right, encodeLeaf);
  return coded;
}

template <class View, class LeafDecoder>
class SplitTreeReader {
 public:
  using Tree = SplitTree<View>;
  using NodePtr = typename Tree::NodePtr;
  template <class T>
  using Result = std::expected<T, SplitTreeCodingError>;

  explicit SplitTreeReader(LeafDecoder& decodeLeaf) : decodeLeaf_(decodeLeaf) {}

  Result<Tree> tree(const nlohmann::json& coded) const {
    if (!coded.is_object()) return std::unexpected(SplitTreeCodingError::typeMismatch("", "an object"));
    const Result<const nlohmann::json*> version = required(coded, "version");
    if (!version) return std::unexpected(version.error());
    if (!(*version)->is_number_integer()) {
      return std::unexpected(SplitTreeCodingError::typeMismatch("version", "an integer"));
    }
    if (**version != 1) return std::unexpected(SplitTreeCodingError::unsupportedVersion((*version)->dump()));
    NodePtr root;
    if (const nlohmann::json* codedRoot = optional(coded, "root")) {
      Result<NodePtr> decoded = node(*codedRoot, "root", 1);
      if (!decoded) return std::unexpected(std::move(decoded.error()));
      root = std::move(*decoded);
    }
    NodePtr zoomed;
    if (const nlohmann::json* codedZoomed = optional(coded, "zoomed")) {
      const Result<SplitPath> way = path(*codedZoomed);
      if (!way) return std::unexpected(way.error());
      if (root) zoomed = root->nodeAt(*way);
    }
    return Tree(std::move(root), std::move(zoomed));
  }

 private:
  using Node = typename Tree::Node;

  // Absent or null.
  static const nlohmann::json* optional(const nlohmann::json& object, std::string_view key) {
    const nlohmann::json* value = member(object, key);
    return value == nullptr || value->is_null() ? nullptr : value;
  }

  static Result<const nlohmann::json*> required(const nlohmann::json& object, std::string_view key) {
    const nlohmann::json* value = member(object, key);
    if (value == nullptr) return std::unexpected(SplitTreeCodingError::keyNotFound(key));
    return value;
  }

  Result<NodePtr> node(const nlohmann::json& coded, std::string_view key, int depth) const {
    if (depth > maxSplitTreeNesting) return std::unexpected(SplitTreeCodingError::nestingTooDeep());
    if (!coded.is_object()) return std::unexpected(SplitTreeCodingError::typeMismatch(key, "an object"));
    // A node holding both keys is a leaf.
    if (const nlohmann::json* view = member(coded, "view")) {
      auto decoded = decodeLeaf_(*view);
      if (!decoded) return std::unexpected(std::move(decoded.error()));
      return Node::makeLeaf(std::move(*decoded));
    }
    if (const nlohmann::json* fields = member(coded, "split")) return split(*fields, depth);
    return std::unexpected(SplitTreeCodingError::noValidNodeType());
  }

  Result<NodePtr> split(const nlohmann::json& coded, int depth) const {
    if (!coded.is_object()) return std::unexpected(SplitTreeCodingError::typeMismatch("split", "an object"));
    std::array<const nlohmann::json*, 4> fields{};
    constexpr std::array<std::string_view, 4> keys{"direction", "ratio", "left", "right"};
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const Result<const nlohmann::json*> field = required(coded, keys[i]);
      if (!field) return std::unexpected(field.error());
      fields[i] = *field;
    }
    const auto [direction, ratio, codedLeft, codedRight] = fields;
    const Result<std::size_t> directionCase = caseOf(*direction, "direction", splitDirectionKeys);
    if (!directionCase) return std::unexpected(directionCase.error());
    if (!ratio->is_number()) return std::unexpected(SplitTreeCodingError::typeMismatch("ratio", "a number"));
    Result<NodePtr> left = node(*codedLeft, "left", depth + 1);
    if (!left) return left;
    Result<NodePtr> right = node(*codedRight, "right", depth + 1);
    if (!right) return right;
    return Node::makeSplit(static_cast<SplitDirection>(*directionCase), ratio->template get<double>(),
                           std::move(*left), std::move(*right));
  }

  static Result<SplitPath> path(const nlohmann::json& coded) {
    if (!coded.is_object()) return std::unexpected(SplitTreeCodingError::typeMismatch("zoomed", "an object"));
    const Result<const nlohmann::json*> list = required(coded, "path");
    if (!list) return std::unexpected(list.error());
    if (!(*list)->is_array()) return std::unexpected(SplitTreeCodingError::typeMismatch("path", "an array"));
    SplitPath way;
    for (const nlohmann::json& component : **list) {
      const Result<std::size_t> step = caseOf(component, "path", splitComponentKeys);
      if (!step) return std::unexpected(step.error());
      way.path.push_back(static_cast<SplitPath::Component>(*step));
    }
    return way;
  }

  LeafDecoder& decodeLeaf_;
};

}  // namespace detail

// `encodeLeaf(const View&)` answers a leaf view's coded form.
template <class View, class LeafEncoder>
nlohmann::json encode(const SplitTree<View>& tree, const LeafEncoder& encodeLeaf) {
  nlohmann::json coded = nlohmann::json::object();
  coded["version"] = 1;
  if (tree.isEmpty()) return coded;
  coded["root"] = detail::encodeSplitNode(*tree.root(), encodeLeaf);
  if (tree.zoomed() == nullptr) return coded;
  if (const std::optional<SplitPath> way = tree.root()->path(*tree.zoomed())) {
    nlohmann::json& components = coded["zoomed"]["path"];
    components = nlohmann::json::array();
    for (const SplitPath::Component step : way->path) {
      components.push_back(detail::splitCaseObject(detail::splitComponentKeys[static_cast<std::size_t>(step)]));
    }
  }
  return coded;
}

// The view type a leaf decoder makes: it answers
// std::expected<std::shared_ptr<View>, SplitTreeCodingError>.
template <class LeafDecoder>
using SplitTreeDecodedView =
    typename std::invoke_result_t<LeafDecoder&, const nlohmann::json&>::value_type::element_type;

// `decodeLeaf(json)` makes a leaf's view from its coded form; its failure
// is the result's.
template <class LeafDecoder, class View = SplitTreeDecodedView<std::remove_reference_t<LeafDecoder>>>
std::expected<SplitTree<View>, SplitTreeCodingError> decode(const nlohmann::json& coded, LeafDecoder&& decodeLeaf) {
  return detail::SplitTreeReader<View, std::remove_reference_t<LeafDecoder>>(decodeLeaf).tree(coded);
}

}  // namespace vorlix
