#pragma once

// A session store's surroundings for one test: a data folder of its own, a
// fixed clock, the store failures it reports and ready-made chats.

#include <filesystem>
#include <string>
#include <vector>

#include "agent/model/AgentSession.h"
#include "agent/store/AgentSessionStore.h"
#include "base/Environment.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix::testing {

// 2024-05-01T12:<minute>:00Z.
Date minuteDate(int minute);

AgentSessionMeta sessionMeta(std::string title, int minute, std::optional<UUID> projectId = std::nullopt,
                             bool archived = false);
AgentSession sessionWith(const AgentSessionMeta& meta, int messages = 1);

class SessionStoreFolder {
 public:
  // Records the store failures reported while it lives, and waits for the
  // write queue when it goes.
  SessionStoreFolder();
  ~SessionStoreFolder();

  Environment environment() const;
  std::filesystem::path dataFolder() const;
  std::filesystem::path indexFile() const { return dataFolder() / "agent" / "index.json"; }
  std::filesystem::path sessionFile(const UUID& id) const;
  // What backups/ holds: file names, sorted.
  std::vector<std::string> backups() const;

  void writeIndex(std::string_view bytes) const;
  void writeIndex(const std::vector<AgentSessionMeta>& metas) const;
  void writeSession(const AgentSession& session) const;
  // A file without messages for each entry, so that the index entries are
  // no phantoms to the start's repairs.
  void writeChats(const std::vector<AgentSessionMeta>& metas) const;

  AgentSessionStore makeStore() const;

  // "<label> <operation>", in order.
  std::vector<std::string> reports;
  static inline const Date now = minuteDate(30);

 private:
  TemporaryFolder root_;
};

}  // namespace vorlix::testing
