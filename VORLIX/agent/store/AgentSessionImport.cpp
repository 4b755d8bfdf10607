// An outside agent's transcript saved as a chat, again and again under one
// key: the chat is updated in place and keeps the stored messages over the
// part that did not change.

#include <unordered_set>

#include "agent/model/ImportedConversation.h"
#include "agent/store/AgentSessionStore.h"
#include "base/TrimmedText.h"

namespace vorlix {

namespace {

// Only the id and the creation time set here last through later imports; importConversation
// assigns the model and update time again each time.
AgentSessionMeta newImportedMeta(const UUID& id, const AgentModel& model, Date now) {
  AgentSessionMeta meta;
  meta.id = id;
  meta.model = model;
  meta.createdAt = now;
  meta.updatedAt = now;
  return meta;
}

// Goes by id alone, so a message whose text grew under its old id counts as kept.
std::vector<UUID> droppedMessageIds(const std::vector<AgentMessage>& before, const std::vector<AgentMessage>& after) {
  std::unordered_set<UUID> kept;
  for (const AgentMessage& message : after) kept.insert(message.id);
  std::vector<UUID> dropped;
  for (const AgentMessage& message : before) {
    if (!kept.contains(message.id)) dropped.push_back(message.id);
  }
  return dropped;
}

}  // namespace

// The id is derived from the key, so a repeated import finds the same index entry; without a key
// each call makes a new chat.
AgentSession AgentSessionStore::importConversation(const std::optional<std::string>& externalId,
                                                   const std::optional<std::string>& source,
                                                   const std::optional<std::string>& title,
                                                   const std::optional<UUID>& projectId, const AgentModel& model,
                                                   const std::vector<AgentMessage>& messages) {
  const UUID id = externalId ? importedSessionID(*externalId) : UUID();
  const Date now = clock_();
  const std::vector<AgentSessionMeta>& index = metas.get();
  const auto entry = std::ranges::find(index, id, &AgentSessionMeta::id);
  const bool existed = entry != index.end();
  // Copied, so nothing below depends on the index reference or iterator once saving changes the
  // index.
  AgentSessionMeta meta = existed ? *entry : newImportedMeta(id, model, now);
  // A blank title counts as none. Then a known chat keeps its title and a new one takes it from
  // the messages.
  if (std::optional<std::string> given = title ? trimmedNonEmpty(*title) : std::nullopt) {
    meta.title = std::move(*given);
  } else if (!existed) {
    meta.title = importedConversationTitle(messages);
  }
  meta.projectId = projectId;
  meta.model = model;
  meta.updatedAt = now;
  meta.messageCount = std::int64_t(messages.size());
  meta.origin = AgentSessionOrigin::external;
  meta.externalId = externalId;
  meta.externalSource = source ? trimmedNonEmpty(*source) : std::nullopt;

  // A chat that is indexed but does not load starts with no messages, yet keeps the title and
  // creation time of its index entry.
  std::optional<AgentSession> loaded = existed ? sessionForID(id) : std::nullopt;
  AgentSession session = loaded ? std::move(*loaded) : AgentSession{.meta = meta};
  const std::vector<AgentMessage> previous = std::move(session.messages);
  // The index entry replaces whatever meta the loaded chat carried.
  session.meta = meta;
  session.messages = reconcileImportedMessages(previous, messages);
  // Cleared even if no message changed; usage and queued prompts stay as loaded.
  session.summary = std::nullopt;
  forgetMarksOfDropped(session.meta, droppedMessageIds(previous, session.messages));
  saveSession(session);
  return session;
}

}  // namespace vorlix
