#pragma once

// Each chat's scratchpad: a text the agent keeps across the turns of one
// chat, at most 16,384 bytes, kept whole in "agent/scratchpads.json" (chat
// id to text; pretty, sorted keys) and written on the agent stores' write
// queue after each change. A deleted chat loses its pad. Main thread.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "agent/store/ChatDeletionHooks.h"
#include "base/Environment.h"
#include "base/Published.h"
#include "base/UUID.h"
#include "platform/JSONFileStore.h"

namespace vorlix {

class AgentScratchpadStore {
 public:
  using Pads = std::map<UUID, std::string>;

  static constexpr std::size_t byteLimit = 16'384;

  // Made on first use in the process's data folder, its deletion step
  // installed in the shared hooks.
  static AgentScratchpadStore& shared();

  // Loads the file of the data folder of `environment`; keys that are not
  // chat ids are skipped, and a missing or undecodable file leaves it empty.
  // Installs its deletion step in `hooks` when given.
  explicit AgentScratchpadStore(const Environment& environment = Environment::process(),
                                ChatDeletionHooks* hooks = nullptr);
  AgentScratchpadStore(const AgentScratchpadStore&) = delete;
  AgentScratchpadStore& operator=(const AgentScratchpadStore&) = delete;

  Published<Pads> pads;
  JSONFileStore<std::map<std::string, std::string>> fileStore;

  // Empty when the chat has none.
  std::string text(const UUID& sessionId) const;
  // Over the limit, the longest prefix of whole characters within it and
  // "\n…(truncated)"; an empty text removes the pad. Persists.
  void setText(std::string_view text, const UUID& sessionId);
  // The old text, a line break and `text`; nothing changes and false when
  // the result is over the limit.
  bool appendText(std::string_view text, const UUID& sessionId);
  // None without a chat or for an empty pad.
  std::optional<std::string> renderBlock(const std::optional<UUID>& sessionId) const;
  // Queues the write of every pad as they are now.
  void persist() const;

 private:
  Connection deletionStep_;
};

}  // namespace vorlix
