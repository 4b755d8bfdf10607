// Making, branching and renaming whole chats, and the fork family that
// decides which marks a deletion may drop.

#include <algorithm>
#include <unordered_set>

#include "agent/model/AgentInterruptedRunStore.h"
#include "agent/model/AgentMessageMetaStore.h"
#include "agent/store/AgentSessionSearch.h"
#include "agent/store/AgentSessionStore.h"
#include "base/SharedDateFormats.h"
#include "base/SharedJSONCoders.h"
#include "base/TrimmedText.h"

namespace vorlix {

namespace {

// The highest number uniqueTitle tries before it falls back to a piece of a fresh id.
constexpr int last_numbered_title = 999;

// A copy of the chat as this process holds it, else as its file reads,
// quietly: a relative that cannot be read just holds nothing.
std::optional<AgentSession> relative(const std::map<UUID, AgentSession>& pendingWrites,
                                     const std::map<UUID, AgentSession>& sessionCache,
                                     const std::filesystem::path& file, const UUID& id) {
  // The order matters: a pending write wins over the cached copy, and both win over the file,
  // which may be behind them.
  if (const auto pending = pendingWrites.find(id); pending != pendingWrites.end()) return pending->second;
  if (const auto cached = sessionCache.find(id); cached != sessionCache.end()) return cached->second;
  const std::optional<std::string> bytes = readChatFile(file);
  if (!bytes) return std::nullopt;
  Expected<AgentSession> decoded = sharedISO8601Decoder.decode<AgentSession>(*bytes);
  if (!decoded) return std::nullopt;
  return std::move(*decoded);
}

}  // namespace

// Needs at least one built-in model. createSession calls it while building the argument of
// value_or, so this holds even when a global default is set.
AgentModel AgentSessionStore::builtInDefaultModel() { return AgentModel::builtInModels().front(); }

// The project's default is used for a project chat and the global one for a chat without a
// project; a project without a default gets no scope rather than the global one. The chat's own
// project is taken out of the selected ones, so a default selecting {P, Q} gives a new chat in P
// just {Q}, and selected tabs are never carried over.
std::optional<AgentSessionContextScope> AgentSessionStore::contextScopeForNewChat(
    const std::optional<UUID>& projectId, const std::optional<AgentSessionContextScope>& projectDefault,
    const std::optional<AgentSessionContextScope>& globalDefault) {
  std::optional<AgentSessionContextScope> scope = projectId ? projectDefault : globalDefault;
  if (!scope) return std::nullopt;
  if (projectId) scope->selectedProjectIds.erase(*projectId);
  scope->selectedTabIds.clear();
  return scope;
}

// The model is the first one found of the argument, the project's stored default, the global
// default and the built-in one. The new chat is saved before it is returned.
AgentSession AgentSessionStore::createSession(std::optional<UUID> projectId, std::optional<std::string> title,
                                              std::optional<AgentModel> model, std::optional<UUID> sourceWindowId) {
  // Points into the stored settings map, so it must not be used after something replaces that map;
  // here its last use comes before the save.
  const ProjectAgentSettings* stored = nullptr;
  if (projectId) {
    const auto found = storedProjectSettings.get().find(*projectId);
    if (found != storedProjectSettings.get().end()) stored = &found->second;
  }
  const ProjectAgentSettings& global = globalSettings.get();
  // One reading of the clock serves the title, createdAt and updatedAt, so the three agree.
  const Date now = clock_();
  AgentSession session;
  AgentSessionMeta& meta = session.meta;
  meta.title =
      title ? std::move(*title) : std::string(defaultTitlePrefix) + formatDate(SharedDateFormat::shortDateClock, now);
  meta.projectId = projectId;
  if (model) {
    meta.model = std::move(*model);
  } else if (stored && stored->defaultModel) {
    meta.model = *stored->defaultModel;
  } else {
    meta.model = global.defaultModel.value_or(builtInDefaultModel());
  }
  meta.createdAt = now;
  meta.updatedAt = now;
  meta.contextScope = contextScopeForNewChat(projectId, stored ? stored->defaultContextScope : std::nullopt,
                                             global.defaultContextScope);
  saveSession(session, sourceWindowId);
  return session;
}

// Copies a chat up to and including one message into a new chat. An unknown chat or message
// returns nothing, before anything is saved.
std::optional<AgentSession> AgentSessionStore::forkSession(const UUID& sourceId, const UUID& messageId,
                                                           std::optional<std::string> title,
                                                           std::optional<UUID> sourceWindowId) {
  const std::optional<AgentSession> source = sessionForID(sourceId);
  if (!source) return std::nullopt;
  const auto branch = std::ranges::find(source->messages, messageId, &AgentMessage::id);
  if (branch == source->messages.end()) return std::nullopt;
  AgentSession fork;
  // The range ends one past the branch message so that it is included: forking m1, m2, m3 at m2
  // copies m1 and m2. The copies keep their message ids, which is why forkFamilyMessageIds has to
  // look at relatives.
  fork.messages.assign(source->messages.begin(), std::next(branch));
  // Tool calls still running or waiting for approval in the source are failed in the copy, with a
  // reason for each case; the source itself is const and stays as it was.
  AgentInterruptedRunStore::failUnfinishedToolCalls(fork.messages, forkRunningReason, forkApprovalReason);
  const AgentSessionMeta& from = source->meta;
  // Fields are copied one by one, so those not named here, such as archived, stuck, origin and
  // externalId, start at their defaults. A new setting that forks should inherit must be added.
  AgentSessionMeta& meta = fork.meta;
  meta.title = uniqueTitle(title ? *title : "Fork of " + from.title);
  meta.updatedAt = clock_();
  meta.createdAt = meta.updatedAt;
  meta.projectId = from.projectId;
  meta.model = from.model;
  meta.toolModelOverride = from.toolModelOverride;
  meta.autoRouteEnabled = from.autoRouteEnabled;
  meta.thinkingBudgetOverride = from.thinkingBudgetOverride;
  meta.personaId = from.personaId;
  meta.contextScope = from.contextScope;
  meta.webSearchEnabled = from.webSearchEnabled;
  meta.loadedToolNames = from.loadedToolNames;
  meta.forkedFromSessionId = from.id;
  meta.forkedFromMessageId = messageId;
  meta.messageCount = std::int64_t(fork.messages.size());
  fork.summary = source->summary;
  saveSession(fork, sourceWindowId);
  return fork;
}

// With "Plan" and "Plan (2)" taken, "Plan" becomes "Plan (3)". Archived chats count too, since all
// metas are looked at. The set holds views into the metas' titles, so the metas must not change
// while it is in use.
std::string AgentSessionStore::uniqueTitle(const std::string& title) const {
  std::unordered_set<std::string_view> taken;
  for (const AgentSessionMeta& meta : metas.get()) taken.insert(meta.title);
  if (!taken.contains(title)) return title;
  for (int n = 2; n <= last_numbered_title; ++n) {
    std::string numbered = title + " (" + std::to_string(n) + ")";
    if (!taken.contains(numbered)) return numbered;
  }
  return title + " (" + UUID().string().substr(0, 4) + ")";
}

// A blank title leaves the old one in place. The new one does not go through uniqueTitle, so two
// chats may end up with the same name. The lambda moves the text out and is good for one call.
void AgentSessionStore::renameSession(const UUID& id, std::string_view title) {
  std::optional<std::string> trimmed = trimmedNonEmpty(title);
  if (!trimmed) return;
  updateMeta(id, [&trimmed](AgentSessionMeta& meta) { meta.title = std::move(*trimmed); });
}

// Collects the ids of the messages that the chat's fork relatives hold, leaving out the chat
// itself. The family begins with the passed meta and its parent, so it is found even if the chat's
// own entry is no longer in the list.
std::set<UUID> AgentSessionStore::forkFamilyMessageIds(const AgentSessionMeta& meta) const {
  std::set<UUID> family{meta.id};
  if (meta.forkedFromSessionId) family.insert(*meta.forkedFromSessionId);
  // Links are followed both ways until a pass adds nothing, because the metas may come in any
  // order. With B forked from A and C from B, starting at C gives {C, B}, and B's entry then adds
  // A. A parent without an entry of its own still joins its forks to each other.
  for (bool grew = true; grew;) {
    grew = false;
    for (const AgentSessionMeta& entry : metas.get()) {
      if (!entry.forkedFromSessionId) continue;
      const UUID& parent = *entry.forkedFromSessionId;
      if (family.contains(entry.id) && family.insert(parent).second) grew = true;
      if (family.contains(parent) && family.insert(entry.id).second) grew = true;
    }
  }
  std::set<UUID> held;
  for (const AgentSessionMeta& entry : metas.get()) {
    if (entry.id == meta.id || !family.contains(entry.id)) continue;
    const std::optional<AgentSession> chat = relative(pendingWrites, sessionCache, sessionFilePath(entry.id), entry.id);
    if (!chat) continue;
    for (const AgentMessage& message : chat->messages) held.insert(message.id);
  }
  return held;
}

// A store set on this object takes precedence over the shared one.
AgentMessageMetaStore& AgentSessionStore::messageMarks() const {
  return messageMetaStore != nullptr ? *messageMetaStore : AgentMessageMetaStore::shared();
}

// Marks go by message id, and a fork shares those ids with its source, so a mark is removed only
// when no readable relative still holds the message.
void AgentSessionStore::forgetMarksOfDropped(const AgentSessionMeta& meta, std::vector<UUID> dropped) {
  // Returning early also spares reading the relatives' chats from disk.
  if (dropped.empty()) return;
  const std::set<UUID> held = forkFamilyMessageIds(meta);
  std::erase_if(dropped, [&held](const UUID& id) { return held.contains(id); });
  messageMarks().removeMetas(dropped);
}

}  // namespace vorlix
