#pragma once

// What a search of the stored chats covers and what it hands back. The
// search itself is the store's: AgentSessionStore::search.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "agent/model/AgentSession.h"
#include "base/UUID.h"

namespace vorlix {

class AgentSessionSearchScope {
 public:
  // The chats of one project; none: the chats that belong to no project.
  static AgentSessionSearchScope project(std::optional<UUID> id) { return {false, id}; }
  static AgentSessionSearchScope all() { return {true, std::nullopt}; }

  bool covers(const AgentSessionMeta& meta) const { return all_ || meta.projectId == project_; }

  friend bool operator==(const AgentSessionSearchScope&, const AgentSessionSearchScope&) = default;

 private:
  AgentSessionSearchScope(bool all, std::optional<UUID> project) : all_(all), project_(project) {}

  bool all_;
  std::optional<UUID> project_;
};

struct AgentSessionSearchResults {
  // The title matches newest first, then the content matches newest first.
  std::vector<AgentSessionMeta> hits;
  // The hits reached the limit and the search stopped there.
  bool truncated = false;
  // Chats whose file was missing, unreadable or undecodable.
  int decodeFailures = 0;
  // The flag the search was called with.
  bool includedArchived = false;
};

// The content stage's answer, from its worker back to the main thread.
struct AgentSessionSearchDetachedResult {
  // In candidate order.
  std::vector<UUID> matched;
  int failures = 0;
  bool truncated = false;
};

// The title stage: copies of the index's chats in scope (archived ones only
// when included), newest first with equal times in index order, as title
// hits and the candidates of the content stage; truncated at `limit` hits.
struct AgentSessionTitleMatches {
  std::vector<AgentSessionMeta> hits;
  std::vector<AgentSessionMeta> candidates;
  bool truncated = false;
};
AgentSessionTitleMatches matchTitles(const std::vector<AgentSessionMeta>& index, const AgentSessionSearchScope& scope,
                                     std::string_view preparedQuery, std::size_t limit, bool includeArchived);

// A chat file's bytes; nothing when it is missing or cannot be read.
std::optional<std::string> readChatFile(const std::filesystem::path& file);
// The chat a file's bytes hold, decoded strictly, without a log line, a
// report or a backup; nothing for no bytes or bytes that do not decode.
std::optional<AgentSession> decodedChatFile(const std::optional<std::string>& bytes);

}  // namespace vorlix
