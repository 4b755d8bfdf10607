#pragma once

// The agent's memories of every project, in stored order, kept in
// "agent/memory.json": loaded once when the store is made, then written
// whole, compact, on the agent stores' write queue after each change. A
// file that does not decode is reported, copied under backups/ and left
// as it is; the store then starts empty. Main thread only.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "agent/model/AgentMemoryEntry.h"
#include "base/Environment.h"
#include "base/Published.h"
#include "base/UUID.h"
#include "platform/JSONFileStore.h"

namespace vorlix {

class AgentMemoryStore {
 public:
  // What a save of the memory sheet's form came to: the entry as it now
  // stands in the store, or the trimmed name another entry of the target
  // scope already has.
  struct EditorSaveResult {
    struct Saved {
      AgentMemoryEntry entry;
      friend bool operator==(const Saved&, const Saved&) = default;
    };
    struct NameTaken {
      std::string name;
      friend bool operator==(const NameTaken&, const NameTaken&) = default;
    };

    static EditorSaveResult saved(AgentMemoryEntry entry) { return {Saved{std::move(entry)}}; }
    static EditorSaveResult nameTaken(std::string name) { return {NameTaken{std::move(name)}}; }

    std::variant<Saved, NameTaken> outcome;
    friend bool operator==(const EditorSaveResult&, const EditorSaveResult&) = default;
  };

  static constexpr std::string_view fileLabel = "memory.json";
  static constexpr std::string_view backupLabel = "agent-memory";
  // The memory index lists the newest this many.
  static constexpr std::size_t indexLimit = 150;

  // Made on first use in the process's data folder.
  static AgentMemoryStore& shared();

  // Loads the file of the data folder of `environment` at once.
  explicit AgentMemoryStore(const Environment& environment = Environment::process());
  AgentMemoryStore(const AgentMemoryStore&) = delete;
  AgentMemoryStore& operator=(const AgentMemoryStore&) = delete;

  // Callers that change it call `scheduleSave` after.
  Published<std::vector<AgentMemoryEntry>> entries;
  JSONFileStore<std::vector<AgentMemoryEntry>> fileStore;

  // The global entries and those of the project (none: global ones only),
  // newest first; equal times keep their stored order.
  std::vector<AgentMemoryEntry> visibleEntries(const std::optional<UUID>& projectId) const;
  // The first entry of exactly that scope whose name is the trimmed name,
  // letter case and all.
  std::optional<AgentMemoryEntry> entry(std::string_view named, const std::optional<UUID>& projectId) const;
  // The Markdown index of the visible entries, grouped by type, without
  // their bodies; none when the project sees no entry.
  std::optional<std::string> renderIndex(const std::optional<UUID>& projectId) const;

  // Every entry `entry` would find; saves when one went. Whether one did.
  bool remove(std::string_view named, const std::optional<UUID>& projectId);
  // With the project's chats.
  void removeEntries(const UUID& ofProject);
  // The project's entries become global, their update times as they were.
  void detachEntries(const UUID& fromProject);

  // Queues the write of the whole list as it is now and returns at once;
  // a write that fails is dropped, and the next save writes again.
  void scheduleSave() const;

 private:
  // Publishes and saves `list` when it differs from the entries.
  bool commit(std::vector<AgentMemoryEntry> list);
};

}  // namespace vorlix
