/*
 * Checks DependencyGraph in two ways: hand-picked graphs with the exact message expected, and
 * thousands of random ones compared with slower reference functions. The references search plain
 * lists repeatedly instead of using the graph's hash tables and depth-first walk, so a mistake in
 * one is unlikely to be repeated in the other. Text and number identifiers run through the same
 * random check, with fixed seeds that make a failing round repeatable.
 */
#include "base/DependencyGraph.h"

#include <algorithm>
#include <numeric>
#include <random>

#include <gtest/gtest.h>

namespace vorlix {
namespace {

using TextGraph = DependencyGraph<std::string>;
using NumberGraph = DependencyGraph<std::int64_t>;

TEST(DependencyGraph, ReportsTheFirstProblemInPriorityOrder) {
  struct Case {
    std::vector<TextGraph::Node> nodes;
    std::optional<std::string> message;
  };
  // The third graph has both a self-dependency and a duplicate, and the duplicate wins. In the
  // fourth, a lists unknown b before itself, so walk order puts the unknown one first. The x case
  // enters the cycle from outside, and x is left out of the message. The diamond, where d is
  // reached through both b and c, is no cycle.
  const std::vector<Case> cases = {
      {{}, std::nullopt},
      {{{"a", {"b"}}, {"b", {}}}, std::nullopt},
      {{{"a", {}}, {"b", {"b"}}, {"a", {}}}, "Duplicate node 'a'."},
      {{{"a", {"b", "a"}}}, "node 'a' depends on unknown node 'b'."},
      {{{"a", {"a", "x"}}}, "node 'a' depends on itself."},
      {{{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}}, "Dependency cycle: node 'a' → node 'b' → node 'c' → node 'a'."},
      {{{"x", {"a"}}, {"a", {"b"}}, {"b", {"a"}}}, "Dependency cycle: node 'a' → node 'b' → node 'a'."},
      {{{"a", {"b", "b"}}, {"b", {}}}, std::nullopt},
      {{{"a", {"b", "c"}}, {"b", {"d"}}, {"c", {"d"}}, {"d", {}}}, std::nullopt},
      {{{" spaced 'id' ", {}}, {" spaced 'id' ", {}}}, "Duplicate node ' spaced 'id' '."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextGraph{c.nodes}.validate(), c.message) << (c.message ? *c.message : "nothing");
  }
}

TEST(DependencyGraph, NumbersAreLabelledWithAHash) {
  const std::pair<std::vector<NumberGraph::Node>, std::string_view> cases[] = {
      {{{1, {2}}, {2, {1}}}, "Dependency cycle: #1 → #2 → #1."},
      {{{4, {4}}}, "#4 depends on itself."},
      {{{-3, {12}}}, "#-3 depends on unknown #12."},
  };
  for (const auto& [nodes, message] : cases) EXPECT_EQ(NumberGraph{nodes}.validate(), message);
}

TEST(DependencyGraph, ALongChainValidatesWithoutOverflowingTheStack) {
  constexpr std::int64_t length = 100'000;
  NumberGraph chain;
  for (std::int64_t i = 0; i < length; ++i) chain.nodes.push_back({i, i + 1 < length ? std::vector{i + 1} : std::vector<std::int64_t>{}});
  EXPECT_EQ(chain.validate(), std::nullopt);
  // The last item now points back to the first. The cycle names all 100,000 items and then the
  // first one again, which gives 100,001.
  chain.nodes.back().dependsOn = {0};
  const auto cycle = chain.findCycle();
  ASSERT_TRUE(cycle);
  EXPECT_EQ(cycle->size(), static_cast<std::size_t>(length + 1));
}

// Whether `to` can be reached from `from` over one or more known edges, by
// repeated relaxation rather than a depth-first walk.
template <class Id>
bool reaches(const DependencyGraph<Id>& graph, const Id& from, const Id& to) {
  std::vector<Id> reached = {from};
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& node : graph.nodes) {
      if (std::find(reached.begin(), reached.end(), node.id) == reached.end()) continue;
      for (const Id& dependency : node.dependsOn) {
        // Tested before the list of reached identifiers, which holds from at the outset. So
        // reaches(graph, a, a) is true only when edges really lead back to a.
        if (dependency == to) return true;
        if (std::find(reached.begin(), reached.end(), dependency) == reached.end()) {
          reached.push_back(dependency);
          grew = true;
        }
      }
    }
  }
  return false;
}

template <class Id>
bool hasEdge(const DependencyGraph<Id>& graph, const Id& from, const Id& to) {
  return std::ranges::any_of(graph.nodes, [&](const auto& node) {
    return node.id == from && std::ranges::find(node.dependsOn, to) != node.dependsOn.end();
  });
}

template <class Id>
std::optional<std::string> expectedEarlyProblem(const DependencyGraph<Id>& graph) {
  const auto& nodes = graph.nodes;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    // Looking back from the second occurrence picks the same duplicate as validate, whose insert
    // fails at that point.
    for (std::size_t j = 0; j < i; ++j) {
      if (nodes[j].id == nodes[i].id) return "Duplicate " + DependencyGraph<Id>::label(nodes[i].id) + ".";
    }
  }
  for (const auto& node : nodes) {
    for (const Id& d : node.dependsOn) {
      if (d == node.id) return DependencyGraph<Id>::label(node.id) + " depends on itself.";
      if (std::ranges::none_of(nodes, [&](const auto& other) { return other.id == d; })) {
        return DependencyGraph<Id>::label(node.id) + " depends on unknown " + DependencyGraph<Id>::label(d) + ".";
      }
    }
  }
  return std::nullopt;
}

template <class Id, class MakeId>
void checkRandomGraphs(MakeId makeId, std::uint32_t seed) {
  std::mt19937 random(seed);
  for (int round = 0; round < 2000; ++round) {
    const int count = std::uniform_int_distribution(0, 8)(random);
    // Rarely a duplicate or a dependency outside the set, mostly clean sets.
    const int universe = count + (round % 5 == 0 ? 2 : 0);
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::ranges::shuffle(order, random);
    // Overwriting the last identifier with the first makes a duplicate; with a single item the two
    // are the same place.
    if (round % 7 == 0 && count > 1) order.back() = order.front();
    DependencyGraph<Id> graph;
    for (const int n : order) {
      typename DependencyGraph<Id>::Node node{makeId(n), {}};
      const int edges = std::uniform_int_distribution(0, 3)(random);
      for (int e = 0; e < edges && universe > 0; ++e) {
        // With 3 items and a universe of 5, targets 3 and 4 belong to no item and become unknown
        // dependencies.
        const int target = std::uniform_int_distribution(0, universe - 1)(random);
        if (target == n && round % 3 != 0) continue;
        node.dependsOn.push_back(makeId(target));
      }
      graph.nodes.push_back(node);
    }

    const std::optional<std::string> message = graph.validate();
    // Duplicates, self- and unknown dependencies end the round here, because findCycle expects no
    // duplicates and validate reports these before any cycle.
    if (const std::optional<std::string> early = expectedEarlyProblem(graph)) {
      EXPECT_EQ(message, early);
      continue;
    }
    const bool cyclic = std::ranges::any_of(graph.nodes, [&](const auto& node) { return reaches(graph, node.id, node.id); });
    const auto cycle = graph.findCycle();
    ASSERT_EQ(cycle.has_value(), cyclic) << "round " << round;
    ASSERT_EQ(message.has_value(), cyclic);
    if (!cycle) continue;
    // Self-dependencies are already ruled out, so the shortest cycle is a, b, a.
    ASSERT_GE(cycle->size(), 3u);
    EXPECT_EQ(cycle->front(), cycle->back());
    for (std::size_t i = 0; i + 1 < cycle->size(); ++i) EXPECT_TRUE(hasEdge(graph, (*cycle)[i], (*cycle)[i + 1]));
    EXPECT_TRUE(message->starts_with("Dependency cycle: " + DependencyGraph<Id>::label(cycle->front()) + " → "));
  }
}

TEST(DependencyGraph, RandomGraphsAgreeWithABruteForceSearch) {
  // Both makers give different numbers different identifiers, which the duplicate and edge checks
  // rely on.
  checkRandomGraphs<std::string>([](int n) { return "n" + std::to_string(n); }, 122);
  checkRandomGraphs<std::int64_t>([](int n) { return std::int64_t{n} * 1000; }, 7);
}

}  // namespace
}  // namespace vorlix
