// The repairs of every start: chat files the index lost are taken back,
// entries whose file is gone are pruned, and the older format's single
// conversation becomes a chat once.

#include <cmath>
#include <unordered_set>

#include <fmt/format.h>

#include "agent/model/RecordFields.h"
#include "agent/store/AgentSessionStore.h"
#include "base/Logger.h"
#include "base/RenameWithoutReplacing.h"
#include "base/SharedJSONCoders.h"

namespace vorlix {

namespace {

constexpr Logger maintenance_log{"agent-session-store"};

// The ids the file names of the folder give; an error when it cannot be
// listed.
Expected<std::unordered_set<UUID>> idsOnDisk(const std::filesystem::path& folder) {
  std::error_code error;
  std::unordered_set<UUID> ids;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (!name.ends_with(".json")) continue;
    if (const std::optional<UUID> id = UUID::fromString(std::string_view(name).substr(0, name.size() - 5))) {
      ids.insert(*id);
    }
  }
  if (error) return std::unexpected(AppError{"POSIX", error.value(), error.message()});
  return ids;
}

// The indexed chats without a file, but none updated after `cutoff`: its
// first write may be on its way.
std::unordered_set<UUID> phantomIds(const std::vector<AgentSessionMeta>& list, const std::unordered_set<UUID>& indexed,
                                    const std::unordered_set<UUID>& onDisk, Date cutoff) {
  std::unordered_set<UUID> phantoms;
  for (const AgentSessionMeta& meta : list) {
    if (indexed.contains(meta.id) && !onDisk.contains(meta.id)) phantoms.insert(meta.id);
  }
  for (const AgentSessionMeta& meta : list) {
    if (meta.updatedAt > cutoff) phantoms.erase(meta.id);
  }
  return phantoms;
}

}  // namespace

void from_json(const nlohmann::json& json, AgentSessionStore::LegacyConversation& conversation) {
  record_fields::requireObject(json);
  conversation.messages = record_fields::required<std::vector<AgentMessage>>(json, "messages");
  conversation.model = record_fields::optional<AgentModel>(json, "model");
}

void AgentSessionStore::recoverOrphanSessions() {
  const std::filesystem::path folder = JSONFileStoreBase::directoryURL("agent/sessions", environment_);
  const Expected<std::unordered_set<UUID>> onDisk = idsOnDisk(folder);
  std::unordered_set<UUID> indexed;
  for (const AgentSessionMeta& meta : metas.get()) indexed.insert(meta.id);

  std::vector<AgentSessionMeta> list = metas.get();
  const std::size_t listed = list.size();
  for (const UUID& id : onDisk.value_or(std::unordered_set<UUID>{})) {
    if (indexed.contains(id)) continue;
    std::optional<AgentSession> chat = decodedChatFile(readChatFile(folder / (id.string() + ".json")));
    if (!chat) continue;
    list.push_back(std::move(chat->meta));
    indexAddedIds.insert(id);
    maintenance_log.notice("Recovered orphan agent session: {}", id.string());
  }
  const bool recovered = list.size() > listed;
  if (recovered) metas.set(list);

  std::unordered_set<UUID> phantoms;
  if (onDisk) {
    const Date cutoff = Date::fromSecondsSince1970(clock_().secondsSince1970() - double(phantomAge.count()));
    phantoms = phantomIds(list, indexed, *onDisk, cutoff);
  } else {
    // With no names at hand every entry would look like a phantom.
    maintenance_log.error("Skipped phantom pruning: could not list agent/sessions: {}", onDisk.error().message);
  }
  if (!phantoms.empty()) {
    std::erase_if(list, [&phantoms](const AgentSessionMeta& meta) { return phantoms.contains(meta.id); });
    metas.set(std::move(list));
    indexRemovedIds.insert(phantoms.begin(), phantoms.end());
    maintenance_log.notice("Pruned {} phantom session(s) with missing JSON", phantoms.size());
  }
  if (recovered || !phantoms.empty()) scheduleIndexWrite();
}

void AgentSessionStore::importLegacyConversation() {
  if (!metas.get().empty()) return;
  const std::filesystem::path legacy = JSONFileStoreBase::fileURL("agent.json", environment_);
  std::error_code error;
  if (!std::filesystem::exists(legacy, error)) return;
  const std::optional<std::string> bytes = readChatFile(legacy);
  if (!bytes) return;
  Expected<LegacyConversation> conversation = sharedISO8601Decoder.decode<LegacyConversation>(*bytes);
  if (!conversation) return;

  const Date now = clock_();
  AgentSession chat;
  chat.meta.title = "Imported chat";
  chat.meta.model = conversation->model.value_or(builtInDefaultModel());
  chat.meta.createdAt = now;
  chat.meta.updatedAt = now;
  chat.meta.messageCount = std::int64_t(conversation->messages.size());
  chat.messages = std::move(conversation->messages);
  saveSession(chat);

  // Never over an earlier import's copy: the second name takes it instead.
  if (!renameWithoutReplacing(legacy, legacy.parent_path() / "agent.imported.json")) return;
  const auto seconds = static_cast<long long>(std::floor(now.secondsSince1970()));
  (void)renameWithoutReplacing(legacy, legacy.parent_path() / fmt::format("agent.imported-{}.json", seconds));
}

}  // namespace vorlix
