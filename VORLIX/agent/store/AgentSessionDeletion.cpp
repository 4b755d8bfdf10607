// Removing chats: the marks only the chat held, memory, the index and the
// other stores' share of it at once; the file and the index write on the
// write queue.

#include <algorithm>
#include <system_error>

#include "agent/store/AgentSessionStore.h"
#include "agent/store/AgentSessionToolGates.h"
#include "agent/store/ChatDeletionHooks.h"
#include "base/Logger.h"
#include "platform/AgentSessionWritesQueue.h"

namespace vorlix {

namespace {

constexpr Logger deletion_log{"agent-session-store"};

// A file that is gone already is what was asked for.
void deleteSessionFile(const std::filesystem::path& url) {
  std::error_code error;
  std::filesystem::remove(url, error);
  if (error && error != std::errc::no_such_file_or_directory) {
    deletion_log.error("Failed to delete session file {}: {}", url.filename().string(), error.message());
  }
}

}  // namespace

void AgentSessionStore::deleteSession(const UUID& id, std::optional<UUID> sourceWindowId) {
  // A chat that does not load keeps its messages' marks: which they are is
  // unknown.
  if (const std::optional<AgentSession> chat = sessionForID(id)) {
    std::vector<UUID> messageIds;
    for (const AgentMessage& message : chat->messages) messageIds.push_back(message.id);
    forgetMarksOfDropped(chat->meta, std::move(messageIds));
  }
  pendingWrites.erase(id);
  sessionCache.erase(id);
  std::vector<AgentSessionMeta> list = metas.get();
  std::erase_if(list, [&id](const AgentSessionMeta& meta) { return meta.id == id; });
  metas.set(std::move(list));
  deletedIds.insert(id);
  indexRemovedIds.insert(id);
  indexAddedIds.erase(id);
  ChatDeletionHooks::shared().run(id);
  AgentSessionToolGates::shared().revoke(id);
  if (std::optional<std::filesystem::path> url = sessionFileURL(id)) {
    agentSessionWritesQueue().async([url = std::move(*url)] { deleteSessionFile(url); });
  }
  scheduleIndexWrite();
  sessionDidDelete.emit({id, sourceWindowId});
}

void AgentSessionStore::deleteSessionsOfProject(const UUID& projectId) {
  for (const UUID& id : sessionsOfProject(projectId)) deleteSession(id, std::nullopt);
  forgetProjectSettings(projectId);
}

std::vector<UUID> AgentSessionStore::sessionsOfProject(const UUID& projectId) const {
  std::vector<UUID> ids;
  for (const AgentSessionMeta& meta : metas.get()) {
    if (meta.projectId == projectId) ids.push_back(meta.id);
  }
  return ids;
}

}  // namespace vorlix
