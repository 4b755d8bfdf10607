#pragma once

// What the user seems busy with, as lower-case words the palette lifts
// matching commands by: the words of the last commands run in the focused
// pane of the front terminal window, failure words when the newest of them
// failed, and reply words while that window's agent is replying. The words
// are computed at most once every five seconds. Main thread.

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

class AgentManagerRegistry;
class CommandHistoryStore;

class PaletteActivityInference {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  using Words = std::vector<std::string_view>;

  static constexpr std::chrono::seconds cacheLifetime{5};
  // The newest records of the pane that are read.
  static constexpr std::size_t recordsRead = 8;

  struct Sources {
    // None: the shared ones.
    const CommandHistoryStore* history = nullptr;
    const AgentManagerRegistry* agents = nullptr;
    // None: the main queue's.
    Clock clock{};
  };

  PaletteActivityInference();
  explicit PaletteActivityInference(Sources sources);
  static PaletteActivityInference& shared();

  // The words each command adds, by the first word of its line.
  static const std::map<std::string_view, Words, std::less<>>& commandWordTokens();
  static const Words& failureTokens();
  static const Words& agentReplyTokens();

  // The words of the last computation while it is younger than the cache's
  // lifetime, else new ones.
  std::set<std::string> currentTokens();
  std::set<std::string> computeTokens() const;

 private:
  const CommandHistoryStore& history() const;
  const AgentManagerRegistry& agents() const;

  Sources sources_;
  std::set<std::string> cached_tokens_;
  // None until the first computation.
  std::optional<std::chrono::steady_clock::time_point> cached_at_;
};

}  // namespace vorlix
