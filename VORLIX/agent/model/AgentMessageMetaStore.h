#pragma once

// The user's own marks on chat messages, a pin and free-text tags each, and
// the tags of whole conversations, kept apart from the chats in
// "agent_message_meta.json" so that marking a message never rewrites its
// chat file. Loaded once when the store is made; every change queues one
// whole write of the file, pretty with sorted keys, on the agent stores'
// write queue. A file that does not decode is reported, copied under
// backups/ and left as it is; the store then starts empty. Main thread only.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "base/Environment.h"
#include "base/Published.h"
#include "base/UUID.h"
#include "platform/JSONFileStore.h"

namespace vorlix {

class AgentMessageMetaStore {
 public:
  struct Meta {
    bool isPinned = false;
    // In the order they were added, each once.
    std::vector<std::string> tags;
    friend bool operator==(const Meta&, const Meta&) = default;
  };
  // The file: "metas" as an array alternating a message id and its marks.
  // No comparison of its own: clang, given a defaulted one here, finds no
  // JSON coding of Meta.
  struct Persisted {
    std::map<UUID, Meta> metas;
    std::vector<std::string> conversationTags;
  };

  static constexpr std::string_view fileName = "agent_message_meta.json";
  static constexpr std::string_view backupLabel = "agent-message-meta";

  // Made on first use in the process's data folder.
  static AgentMessageMetaStore& shared();

  // Loads the file of the data folder of `environment` at once.
  explicit AgentMessageMetaStore(const Environment& environment = Environment::process());
  AgentMessageMetaStore(const AgentMessageMetaStore&) = delete;
  AgentMessageMetaStore& operator=(const AgentMessageMetaStore&) = delete;

  // An entry for each message pinned or tagged and not forgotten since.
  Published<std::map<UUID, Meta>> metas;
  // Written with the next save.
  Published<std::vector<std::string>> conversationTags;
  JSONFileStore<Persisted> fileStore;

  // Unpinning keeps the entry, tags or none.
  void togglePin(const UUID& messageId);
  // The tag trimmed; a blank one, or one the message has already (letter
  // case and all), changes nothing.
  void addTag(std::string_view tag, const UUID& messageId);
  // Every tag equal to `tag`, untrimmed. An entry left unpinned and
  // untagged goes, also when no tag matched; a message without an entry
  // changes nothing.
  void removeTag(std::string_view tag, const UUID& messageId);
  // One save at the end, when an entry went.
  void removeMetas(const std::vector<UUID>& messageIds);

  Persisted persisted() const;
  // Queues one write of the state as it is now.
  void save() const;

 private:
  void store(const UUID& messageId, Meta meta);
};

void to_json(nlohmann::json& json, const AgentMessageMetaStore::Meta& meta);
void from_json(const nlohmann::json& json, AgentMessageMetaStore::Meta& meta);
void to_json(nlohmann::json& json, const AgentMessageMetaStore::Persisted& persisted);
void from_json(const nlohmann::json& json, AgentMessageMetaStore::Persisted& persisted);

}  // namespace vorlix
