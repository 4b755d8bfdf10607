#pragma once

// A set of items that depend on one another (a plan's steps, a board's
// cards), checked before it is accepted: the first problem comes back as one
// sentence for the caller to report.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vorlix {

template <class Id>
struct DependencyGraph {
  struct Node {
    Id id;
    std::vector<Id> dependsOn;
  };

  // In the caller's order, which decides the problem reported first and
  // where the search for cycles starts.
  std::vector<Node> nodes;

  static std::string label(const Id& id);

  // Duplicates first, then self- and unknown dependencies in walk order, then
  // a cycle; nothing when the set is acceptable.
  std::optional<std::string> validate() const;

  // One cycle, starting and ending with the same identifier. Expects no
  // duplicate identifiers. Walks with its own stack, so a long chain cannot
  // overflow the thread's.
  std::optional<std::vector<Id>> findCycle() const;
};

template <>
inline std::string DependencyGraph<std::string>::label(const std::string& id) {
  return "node '" + id + "'";
}

template <>
inline std::string DependencyGraph<std::int64_t>::label(const std::int64_t& id) {
  return "#" + std::to_string(id);
}

template <class Id>
std::optional<std::string> DependencyGraph<Id>::validate() const {
  std::unordered_set<Id> ids;
  for (const Node& node : nodes) {
    if (!ids.insert(node.id).second) return "Duplicate " + label(node.id) + ".";
  }
  for (const Node& node : nodes) {
    for (const Id& dependency : node.dependsOn) {
      if (dependency == node.id) return label(node.id) + " depends on itself.";
      if (!ids.contains(dependency)) return label(node.id) + " depends on unknown " + label(dependency) + ".";
    }
  }
  const std::optional<std::vector<Id>> cycle = findCycle();
  if (!cycle) return std::nullopt;
  std::string message = "Dependency cycle: ";
  for (std::size_t i = 0; i < cycle->size(); ++i) {
    if (i > 0) message += " \u2192 ";
    message += label((*cycle)[i]);
  }
  return message + ".";
}

template <class Id>
std::optional<std::vector<Id>> DependencyGraph<Id>::findCycle() const {
  std::unordered_map<Id, const std::vector<Id>*> dependencies;
  for (const Node& node : nodes) dependencies.emplace(node.id, &node.dependsOn);

  enum class State { visiting, done };
  std::unordered_map<Id, State> states;
  // The identifiers being visited, outermost first, each with the index of
  // its next dependency to follow.
  std::vector<Id> path;
  std::vector<std::size_t> next;

  // Returns the cycle closed by reaching `id`, if any; otherwise starts
  // visiting it when it is new.
  auto enter = [&](const Id& id) -> std::optional<std::vector<Id>> {
    const auto state = states.find(id);
    if (state != states.end()) {
      if (state->second == State::done) return std::nullopt;
      std::vector<Id> cycle(std::find(path.begin(), path.end(), id), path.end());
      cycle.push_back(id);
      return cycle;
    }
    states.emplace(id, State::visiting);
    path.push_back(id);
    next.push_back(0);
    return std::nullopt;
  };

  for (const Node& root : nodes) {
    if (states.contains(root.id)) continue;
    enter(root.id);
    while (!path.empty()) {
      const std::vector<Id>& edges = *dependencies.at(path.back());
      std::size_t& index = next.back();
      if (index == edges.size()) {
        states[path.back()] = State::done;
        path.pop_back();
        next.pop_back();
        continue;
      }
      const Id& dependency = edges[index++];
      if (!dependencies.contains(dependency)) continue;
      if (std::optional<std::vector<Id>> cycle = enter(dependency)) return cycle;
    }
  }
  return std::nullopt;
}

}  // namespace vorlix
