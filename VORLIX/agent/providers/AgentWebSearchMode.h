#pragma once

// How a request offers web search: the provider's own server-side search
// with at most `maxUses` uses, none, the application's own search tool, or
// the outside command-line agent's own search. Two modes are equal when they
// are the same case, the native one only with the same limit.

#include <cstdint>

namespace vorlix {

class AgentWebSearchMode {
 public:
  enum class Kind : std::uint8_t { anthropicNative, off, appTool, harness };

  static constexpr AgentWebSearchMode anthropicNative(int maxUses) { return {Kind::anthropicNative, maxUses}; }
  static constexpr AgentWebSearchMode off() { return {Kind::off, 0}; }
  static constexpr AgentWebSearchMode appTool() { return {Kind::appTool, 0}; }
  static constexpr AgentWebSearchMode harness() { return {Kind::harness, 0}; }

  constexpr Kind kind() const { return kind_; }
  // 0 but for the native search.
  constexpr int maxUses() const { return max_uses_; }

  friend constexpr bool operator==(const AgentWebSearchMode&, const AgentWebSearchMode&) = default;

 private:
  constexpr AgentWebSearchMode(Kind kind, int maxUses) : kind_(kind), max_uses_(maxUses) {}

  Kind kind_;
  int max_uses_;
};

}  // namespace vorlix
