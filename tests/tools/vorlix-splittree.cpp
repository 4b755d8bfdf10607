// vorlix-splittree: a window's split tree driven from standard input, one
// command a line, each answered with exactly one line. Leaves are views
// named by a word (one name is one view object for the whole run), coded as
// {"name": NAME}. PATH is "-" for the root or a string of L and R.
//
//   new NAME | clear                        ok
//   insert NEW AT left|right|down|up        ok, or error viewNotFound
//   remove NAME | removeat PATH             ok, or error viewNotFound
//   ratio PATH R                            the split at PATH with ratio R
//   resize NAME AMOUNT SIDE W H             SIDE left|right|up|down, area W x H
//   equalize                                ok
//   zoom PATH | zoom none                   ok, or error viewNotFound
//   focus NAME MOVE | focusat PATH MOVE     a name or none; MOVE next|previous or a SIDE
//   leaves | dims                           names in leaf order; "W H" in panes, or none
//   slots NAME SIDE | edge NAME SIDE        in the layout in panes: labels nearest first
//                                           (* for a split); true or false
//   spatial X Y W H                         [[label, x, y, w, h], ...] in pre-order
//   encode | decode JSON                    the coded form; ok or error MESSAGE
//   identity                                the root's structural hash in hexadecimal, or none
//   builtins                                six lines {"id","title","symbol","paneCount","shape"}
//   apply NAME SHAPE                        NAME's leaf divided into SHAPE, new leaves N1, N2, …
//                                           for the whole run: ok, unchanged or error viewNotFound
//   capture PATH                            the shape of the node at PATH
//
// Saved layouts, over the user defaults of XDG_CONFIG_HOME. SHAPE is a
// shape's stored form, PROJECT a UUID or "-" for none, NAME a JSON string:
//
//   preset-save NAME PROJECT SHAPE          the new preset, or error and why SHAPE does not read
//   preset-list PROJECT | preset-dump       the bucket's presets; every bucket
//   preset-delete ID PROJECT                ok
//   preset-delete-undoably ID PROJECT       undo, or no undo when nothing was deleted
//   undo | redo                             ok
//   preset-plant TEXT                       ok; TEXT is stored as it is and read as at a launch
//
// A line that is no command answers "error usage".

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "base/MainThread.h"
#include "terminal/splits/SplitLayoutPreset.h"
#include "terminal/splits/SplitTree.h"
#include "terminal/splits/SplitTreeCoding.h"
#include "terminal/testing/NamedSplitTree.h"
#include "vorlix-splittree-layouts.h"

namespace {

using vorlix::testing::NamedView;
using Tree = vorlix::testing::NamedTree;
using Node = Tree::Node;
using Side = vorlix::SplitSpatialDirection;
using Move = vorlix::SplitFocusMove;
using Words = std::span<const std::string>;

constexpr std::string_view usage = "error usage";
constexpr std::string_view notFound = "error viewNotFound";

template <class Value>
std::optional<Value> named(std::string_view word, std::initializer_list<std::pair<std::string_view, Value>> names) {
  for (const auto& [name, value] : names) {
    if (word == name) return value;
  }
  return std::nullopt;
}

std::optional<Side> sideNamed(std::string_view word) {
  return named<Side>(word, {{"left", Side::left}, {"right", Side::right}, {"up", Side::up}, {"down", Side::down}});
}

std::optional<vorlix::SplitInsertDirection> insertNamed(std::string_view word) {
  using Insert = vorlix::SplitInsertDirection;
  return named<Insert>(word,
                       {{"left", Insert::left}, {"right", Insert::right}, {"down", Insert::down}, {"up", Insert::up}});
}

std::optional<Move> moveNamed(std::string_view word) {
  if (word == "next") return Move::next();
  if (word == "previous") return Move::previous();
  if (const std::optional<Side> side = sideNamed(word)) return Move::spatial(*side);
  return std::nullopt;
}

std::optional<vorlix::SplitPath> pathNamed(std::string_view word) {
  vorlix::SplitPath path;
  if (word == "-") return path;
  if (word.empty()) return std::nullopt;
  for (const char step : word) {
    if (step != 'L' && step != 'R') return std::nullopt;
    path.path.push_back(step == 'L' ? vorlix::SplitPath::Component::left : vorlix::SplitPath::Component::right);
  }
  return path;
}

template <class Number>
std::optional<Number> numberNamed(std::string_view word) {
  Number value{};
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  if constexpr (std::is_floating_point_v<Number>) {
    if (!std::isfinite(value)) return std::nullopt;
  }
  return value;
}

std::string label(const Node& node) { return node.isLeaf() ? (*node.asLeaf())->name : "*"; }

std::string joined(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) line += (line.empty() ? "" : " ") + word;
  return line;
}

class Session {
 public:
  // The answer to one line.
  std::string answer(const std::string& line) {
    const std::size_t space = line.find(' ');
    const std::string command = line.substr(0, space);
    if (command == "decode") return space == std::string::npos ? std::string(usage) : decode(line.substr(space + 1));
    if (auto answered = layouts_.answer(command, space == std::string::npos ? "" : line.substr(space + 1), tree_, views_)) {
      return *answered;
    }
    std::vector<std::string> words;
    std::istringstream rest(space == std::string::npos ? "" : line.substr(space + 1));
    for (std::string word; rest >> word;) words.push_back(word);
    const auto found = commands().find(command);
    if (found == commands().end() || found->second.words != words.size()) return std::string(usage);
    return found->second.run(*this, words).value_or(std::string(usage));
  }

 private:
  struct Command {
    std::size_t words;
    std::function<std::optional<std::string>(Session&, Words)> run;
  };

  static const std::map<std::string, Command, std::less<>>& commands() {
    static const std::map<std::string, Command, std::less<>> table = {
        {"new", {1, &Session::startWith}},     {"clear", {0, &Session::clear}},
        {"insert", {3, &Session::insert}},     {"remove", {1, &Session::remove}},
        {"removeat", {1, &Session::removeAt}}, {"ratio", {2, &Session::ratio}},
        {"resize", {5, &Session::resize}},     {"equalize", {0, &Session::equalize}},
        {"zoom", {1, &Session::zoom}},         {"focus", {2, &Session::focus}},
        {"focusat", {2, &Session::focusAt}},   {"leaves", {0, &Session::leaves}},
        {"dims", {0, &Session::dims}},         {"slots", {2, &Session::slots}},
        {"edge", {2, &Session::edge}},         {"spatial", {4, &Session::spatial}},
        {"encode", {0, &Session::encode}},     {"identity", {0, &Session::identity}},
        {"capture", {1, &Session::capture}},
    };
    return table;
  }

  const std::shared_ptr<NamedView>& view(const std::string& name) { return views_(name); }

  Tree::NodePtr leafOf(const std::string& name) { return Node::makeLeaf(view(name)); }

  // The node at a PATH word, or none; nullopt for a word that is no path.
  std::optional<Tree::NodePtr> nodeAt(std::string_view word) const {
    const std::optional<vorlix::SplitPath> path = pathNamed(word);
    if (!path) return std::nullopt;
    return tree_.isEmpty() ? nullptr : tree_.root()->nodeAt(*path);
  }

  std::string take(const Tree::Result<Tree>& changed) {
    if (!changed) return std::string(notFound);
    tree_ = *changed;
    return "ok";
  }

  std::optional<std::string> startWith(Words words) {
    tree_ = Tree(view(words[0]));
    return "ok";
  }

  std::optional<std::string> clear(Words) {
    tree_ = Tree();
    return "ok";
  }

  std::optional<std::string> insert(Words words) {
    const auto side = insertNamed(words[2]);
    if (!side) return std::nullopt;
    return take(tree_.insert(view(words[0]), *view(words[1]), *side));
  }

  std::optional<std::string> remove(Words words) {
    tree_ = tree_.remove(*leafOf(words[0]));
    return "ok";
  }

  std::optional<std::string> removeAt(Words words) {
    const auto node = nodeAt(words[0]);
    if (!node) return std::nullopt;
    if (*node == nullptr) return std::string(notFound);
    tree_ = tree_.remove(**node);
    return "ok";
  }

  std::optional<std::string> ratio(Words words) {
    const auto node = nodeAt(words[0]);
    const auto ratio = numberNamed<double>(words[1]);
    if (!node || !ratio) return std::nullopt;
    const Node::Split* split = *node ? (*node)->asSplit() : nullptr;
    if (split == nullptr) return std::string(notFound);
    return take(tree_.replace(**node, Node::makeSplit(split->direction, *ratio, split->left, split->right)));
  }

  std::optional<std::string> resize(Words words) {
    const auto amount = numberNamed<std::uint16_t>(words[1]);
    const auto side = sideNamed(words[2]);
    const auto width = numberNamed<double>(words[3]);
    const auto height = numberNamed<double>(words[4]);
    if (!amount || !side || !width || !height) return std::nullopt;
    return take(tree_.resize(*leafOf(words[0]), *amount, *side, {*width, *height}));
  }

  std::optional<std::string> equalize(Words) {
    tree_ = tree_.equalize();
    return "ok";
  }

  std::optional<std::string> zoom(Words words) {
    if (words[0] == "none") {
      tree_ = Tree(tree_.root(), nullptr);
      return "ok";
    }
    const auto node = nodeAt(words[0]);
    if (!node) return std::nullopt;
    if (*node == nullptr) return std::string(notFound);
    tree_ = Tree(tree_.root(), *node);
    return "ok";
  }

  std::optional<std::string> focusFrom(const Tree::NodePtr& from, std::string_view moveWord) const {
    const auto move = moveNamed(moveWord);
    if (!move) return std::nullopt;
    const std::shared_ptr<NamedView> lands = from ? tree_.focusNeighbor(*move, *from) : nullptr;
    return lands ? lands->name : "none";
  }

  std::optional<std::string> focus(Words words) { return focusFrom(leafOf(words[0]), words[1]); }

  std::optional<std::string> focusAt(Words words) {
    const auto node = nodeAt(words[0]);
    if (!node) return std::nullopt;
    return focusFrom(*node, words[1]);
  }

  std::optional<std::string> leaves(Words) {
    std::vector<std::string> names;
    for (const std::shared_ptr<NamedView>& leaf : tree_) names.push_back(leaf->name);
    return joined(names);
  }

  std::optional<std::string> dims(Words) {
    if (tree_.isEmpty()) return "none";
    const vorlix::SplitDimensions panes = tree_.root()->dimensions();
    return fmt::format("{} {}", panes.width, panes.height);
  }

  // The root laid out in panes, as focus moves see it.
  Tree::Spatial paneLayout() const {
    const vorlix::SplitDimensions panes = tree_.root()->dimensions();
    return tree_.root()->spatial({0, 0, static_cast<double>(panes.width), static_cast<double>(panes.height)});
  }

  std::optional<std::string> slots(Words words) {
    const auto side = sideNamed(words[1]);
    if (!side) return std::nullopt;
    if (tree_.isEmpty()) return "";
    std::vector<std::string> labels;
    for (const Tree::Spatial::Slot& slot : paneLayout().slots(*side, *leafOf(words[0]))) {
      labels.push_back(label(*slot.node));
    }
    return joined(labels);
  }

  std::optional<std::string> edge(Words words) {
    const auto side = sideNamed(words[1]);
    if (!side) return std::nullopt;
    return !tree_.isEmpty() && paneLayout().touchesEdge(*side, *leafOf(words[0])) ? "true" : "false";
  }

  std::optional<std::string> spatial(Words words) {
    double bounds[4];
    for (std::size_t i = 0; i < 4; ++i) {
      const auto number = numberNamed<double>(words[i]);
      if (!number) return std::nullopt;
      bounds[i] = *number;
    }
    nlohmann::json slots = nlohmann::json::array();
    if (!tree_.isEmpty()) {
      for (const Tree::Spatial::Slot& slot :
           tree_.root()->spatial({bounds[0], bounds[1], bounds[2], bounds[3]}).slots()) {
        const auto [x, y, w, h] = slot.bounds;
        slots.push_back({label(*slot.node), x, y, w, h});
      }
    }
    return slots.dump();
  }

  std::optional<std::string> encode(Words) {
    return vorlix::encode(tree_, vorlix::testing::encodeNamedView).dump();
  }

  std::string decode(const std::string& text) {
    const nlohmann::json coded = nlohmann::json::parse(text, nullptr, false);
    if (coded.is_discarded()) return "error not JSON";
    const auto decoded = vorlix::decode(coded, [this](const nlohmann::json& leaf) { return views_.decode(leaf); });
    if (!decoded) return "error " + decoded.error().message;
    tree_ = *decoded;
    return "ok";
  }

  std::optional<std::string> identity(Words) {
    if (tree_.isEmpty()) return "none";
    return fmt::format("{:x}", std::hash<Node::StructuralIdentity>{}(Node::StructuralIdentity{tree_.root()}));
  }

  std::optional<std::string> capture(Words words) {
    const auto node = nodeAt(words[0]);
    if (!node) return std::nullopt;
    if (*node == nullptr) return std::string(notFound);
    return nlohmann::json(vorlix::SplitLayoutShape::capture(**node)).dump();
  }

  vorlix::testing::NamedViews views_;
  Tree tree_;
  LayoutCommands layouts_;
};

}  // namespace

int main() {
  vorlix::MainThread::adopt();
  Session session;
  for (std::string line; std::getline(std::cin, line);) {
    std::cout << session.answer(line) << '\n' << std::flush;
  }
  return 0;
}
