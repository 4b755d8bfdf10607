// The index write's merge with the file on disk, which the command-line
// processes also write: their entries stay, even those this version
// cannot read, and only what this process changed is replaced or dropped.

#include <any>
#include <unordered_map>

#include "agent/store/AgentSessionStore.h"
#include "agent/store/LenientDecodable.h"
#include "agent/store/RawJSON.h"
#include "base/AnyCodable.h"
#include "base/SharedJSONCoders.h"

namespace vorlix {

namespace {

std::optional<UUID> rawId(const AnyCodable& raw) {
  const auto* object = std::any_cast<AnyCodable::Dictionary>(&raw.value);
  if (!object) return std::nullopt;
  const auto member = object->find("id");
  if (member == object->end()) return std::nullopt;
  const auto* text = std::any_cast<std::string>(&member->second);
  return text ? UUID::fromString(*text) : std::nullopt;
}

// Per id the strictly newest entry of the list, the earlier on a tie.
std::unordered_map<UUID, const AgentSessionMeta*> newestById(const std::vector<AgentSessionMeta>& list) {
  std::unordered_map<UUID, const AgentSessionMeta*> byId;
  for (const AgentSessionMeta& meta : list) {
    const auto [kept, first] = byId.try_emplace(meta.id, &meta);
    if (!first && meta.updatedAt > kept->second->updatedAt) kept->second = &meta;
  }
  return byId;
}

}  // namespace

std::optional<std::string> AgentSessionStore::mergeIndex(const std::optional<std::string>& bytes,
                                                         const std::vector<AgentSessionMeta>& list,
                                                         const std::set<UUID>& added, const std::set<UUID>& removed) {
  if (!bytes) return std::nullopt;
  const Expected<std::vector<AnyCodable>> raws = sharedISO8601Decoder.decode<std::vector<AnyCodable>>(*bytes);
  if (!raws) return std::nullopt;
  const Expected<std::vector<LenientDecodable<AgentSessionMeta>>> typed =
      sharedISO8601Decoder.decode<std::vector<LenientDecodable<AgentSessionMeta>>>(*bytes);
  if (!typed || typed->size() != raws->size()) return std::nullopt;

  const std::unordered_map<UUID, const AgentSessionMeta*> byId = newestById(list);
  std::vector<AnyCodable> merged;
  std::set<UUID> seen;
  for (std::size_t position = 0; position < raws->size(); ++position) {
    const AnyCodable& raw = (*raws)[position];
    const std::optional<AgentSessionMeta>& disk = (*typed)[position].value;
    const std::optional<UUID> id = disk ? std::optional(disk->id) : rawId(raw);
    if (!id) {
      merged.push_back(raw);
      continue;
    }
    if (removed.contains(*id) || !seen.insert(*id).second) continue;
    const auto mine = byId.find(*id);
    // A newer copy of a readable entry, or this process's own copy of one
    // it cannot read.
    const bool replaced =
        mine != byId.end() && (disk ? mine->second->updatedAt > disk->updatedAt : added.contains(*id));
    std::optional<AnyCodable> replacement = replaced ? asRaw(*mine->second) : std::nullopt;
    merged.push_back(replacement ? std::move(*replacement) : raw);
  }
  for (const AgentSessionMeta& meta : list) {
    if (seen.contains(meta.id) || !added.contains(meta.id) || removed.contains(meta.id)) continue;
    seen.insert(meta.id);
    if (std::optional<AnyCodable> raw = asRaw(*byId.at(meta.id))) merged.push_back(std::move(*raw));
  }
  Expected<std::string> written = sharedISO8601Encoder.encode(merged);
  return written ? std::optional(std::move(*written)) : std::nullopt;
}

}  // namespace vorlix
