// The marks file as the user's marks are coded: the map keyed by message
// ids is an array alternating the id's upper-case text and the message's
// marks; a later pair of the same id replaces an earlier one.

#include <nlohmann/json.hpp>

#include "agent/model/AgentMessageMetaStore.h"
#include "agent/model/RecordFields.h"

namespace vorlix {

namespace {

using MetaMap = std::map<UUID, AgentMessageMetaStore::Meta>;

}  // namespace

namespace record_fields {

template <>
struct Value<MetaMap> {
  static MetaMap read(const json& array) {
    if (!array.is_array()) mismatch(array, "array");
    if (array.size() % 2 != 0) throw json::type_error::create(302, "an id without its marks ends the array", &array);
    MetaMap metas;
    for (std::size_t at = 0; at < array.size(); at += 2) {
      metas.insert_or_assign(Value<UUID>::read(array[at]), array[at + 1].get<AgentMessageMetaStore::Meta>());
    }
    return metas;
  }
};

}  // namespace record_fields

using namespace record_fields;

void to_json(nlohmann::json& json, const AgentMessageMetaStore::Meta& meta) {
  json = nlohmann::json::object();
  put(json, "isPinned", meta.isPinned);
  put(json, "tags", meta.tags);
}

void from_json(const nlohmann::json& json, AgentMessageMetaStore::Meta& meta) {
  requireObject(json);
  meta.isPinned = required<bool>(json, "isPinned");
  meta.tags = required<std::vector<std::string>>(json, "tags");
}

void to_json(nlohmann::json& json, const AgentMessageMetaStore::Persisted& persisted) {
  nlohmann::json metas = nlohmann::json::array();
  for (const auto& [id, meta] : persisted.metas) {
    metas.push_back(written(id));
    metas.push_back(meta);
  }
  json = nlohmann::json::object();
  json["metas"] = std::move(metas);
  put(json, "conversationTags", persisted.conversationTags);
}

void from_json(const nlohmann::json& json, AgentMessageMetaStore::Persisted& persisted) {
  requireObject(json);
  persisted.metas = required<MetaMap>(json, "metas");
  persisted.conversationTags = required<std::vector<std::string>>(json, "conversationTags");
}

}  // namespace vorlix
