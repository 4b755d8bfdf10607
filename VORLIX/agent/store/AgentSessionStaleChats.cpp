// Removing the chats that were made with the default title and never used,
// once per launch: the index is read on the main thread, the candidates'
// files on the blocking pool, and each chat is deleted back on the main
// thread only when it still passes every test, since the user may have
// opened, pinned or changed it meanwhile.

#include <algorithm>

#include "agent/store/AgentSessionStore.h"
#include "base/BlockingPool.h"
#include "base/Logger.h"

namespace vorlix {

namespace {

constexpr Logger stale_log{"agent-session-store"};

// An unset list and an empty one mean the same here.
bool noneQueued(const std::optional<std::vector<QueuedPrompt>>& prompts) { return !prompts || prompts->empty(); }

// The bound is inclusive, so a chat exactly `staleAge` old counts. An update time later than `now`
// gives a negative age and keeps the chat.
bool untouchedForADay(const AgentSessionMeta& meta, Date now) {
  return now.secondsSince1970() - meta.updatedAt.secondsSince1970() >= double(AgentSessionStore::staleAge.count());
}

}  // namespace

// Judges the index entry alone. A summary, or prompts stored only in the chat's file, are caught
// later by `confirmEmptyChatFiles`.
bool AgentSessionStore::isEmptyChatCandidate(const AgentSessionMeta& meta) {
  // An entry without an origin counts as native.
  const bool native = meta.origin.value_or(AgentSessionOrigin::native) == AgentSessionOrigin::native;
  return meta.messageCount == 0 && !meta.stuck && meta.title.starts_with(defaultTitlePrefix) &&
         noneQueued(meta.queuedPrompts) && native && !meta.externalId && !meta.forkedFromSessionId;
}

std::set<UUID> AgentSessionStore::idsInOpenTabs() const {
  std::set<UUID> ids;
  for (const auto& [_, saved] : openTabs.tabs) {
    ids.insert(saved.openSessionIds.begin(), saved.openSessionIds.end());
    // Added separately, since the current chat may be missing from the list of open ones.
    if (saved.currentSessionId) ids.insert(*saved.currentSessionId);
  }
  return ids;
}

// Posting lets the constructor return before any chat is looked at. The weak pointer turns the
// task into nothing if the store is gone by then, and without an installed main queue no removal
// is started.
void AgentSessionStore::startStaleSessionRemoval() {
  MainQueue* const queue = MainQueue::installed();
  if (queue == nullptr) return;
  queue->post([alive = std::weak_ptr(alive_)] {
    if (const std::shared_ptr<AgentSessionStore*> store = alive.lock()) {
      (*store)->removeStaleEmptyChatsLater((*store)->clock_());
    }
  });
}

void AgentSessionStore::removeStaleEmptyChatsLater(Date now) {
  std::optional<StaleChatCheck> check = findStaleEmptyChats(now);
  if (!check) return;
  // The job captures the check, a file reader and a weak pointer instead of `this`. The pointer is
  // locked only back on the main queue, so the worker never holds the store.
  BlockingPool::shared().submit(Qos::utility, [check = std::move(*check), chatFile = chatFileReader(readChatFile),
                                               alive = std::weak_ptr(alive_), &queue = MainQueue::shared()] {
    std::optional<StaleChatCheck> confirmed = confirmEmptyChatFiles(check, chatFile);
    if (!confirmed) return;
    queue.post([confirmed = std::move(*confirmed), alive] {
      if (const std::shared_ptr<AgentSessionStore*> store = alive.lock()) (*store)->removeStaleEmptyChats(confirmed);
    });
  });
}

std::optional<AgentSessionStore::StaleChatCheck> AgentSessionStore::findStaleEmptyChats(Date now) const {
  StaleChatCheck check{{}, idsInOpenTabs(), now};
  for (const auto& [id, _] : pinCounts) check.protectedIds.insert(id);
  for (const auto& [id, _] : sessionCache) check.protectedIds.insert(id);
  // Parents are collected in a pass of their own, because a fork may stand after its parent in the
  // index.
  for (const AgentSessionMeta& meta : metas.get()) {
    if (meta.forkedFromSessionId) check.protectedIds.insert(*meta.forkedFromSessionId);
  }
  for (const AgentSessionMeta& meta : metas.get()) {
    if (isEmptyChatCandidate(meta) && !check.protectedIds.contains(meta.id) && !meta.archived &&
        untouchedForADay(meta, now)) {
      check.ids.push_back(meta.id);
    }
  }
  if (check.ids.empty()) return std::nullopt;
  return check;
}

std::optional<AgentSessionStore::StaleChatCheck> AgentSessionStore::confirmEmptyChatFiles(
    StaleChatCheck check, const ChatFileReader& chatFile) {
  // A file that is missing or does not decode takes its id off the list, so that chat is kept:
  // only a file proven empty lets the removal go on.
  std::erase_if(check.ids, [&chatFile](const UUID& id) {
    const std::optional<AgentSession> chat = decodedChatFile(chatFile(id));
    const bool summarised = chat && chat->summary && !chat->summary->empty();
    return !chat || !chat->messages.empty() || !noneQueued(chat->queuedPrompts) || summarised;
  });
  if (check.ids.empty()) return std::nullopt;
  return check;
}

// Repeats the tests on the current state and adds `pendingWrites`. The age is measured against the
// `now` of the first step, so time spent on the files makes no chat stale.
int AgentSessionStore::removeStaleEmptyChats(const StaleChatCheck& confirmed) {
  const std::set<UUID> open = idsInOpenTabs();
  int removed = 0;
  for (const UUID& id : confirmed.ids) {
    // Looked up again for each id, because deleting the previous chat changes the index.
    const auto& list = metas.get();
    const auto entry = std::ranges::find(list, id, &AgentSessionMeta::id);
    if (entry == list.end() || pinCounts.contains(id) || sessionCache.contains(id) || pendingWrites.contains(id) ||
        open.contains(id) || !isEmptyChatCandidate(*entry) || confirmed.protectedIds.contains(id) ||
        entry->archived || !untouchedForADay(*entry, confirmed.now)) {
      continue;
    }
    deleteSession(id);
    ++removed;
  }
  if (removed > 0) stale_log.notice("Removed {} empty chat(s) untouched for a day", removed);
  return removed;
}

}  // namespace vorlix
