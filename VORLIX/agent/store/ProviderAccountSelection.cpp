/*
 * Codes a selection as a JSON object with the one key byProvider. Writing replaces whatever the
 * target held, and reading checks for an object before it looks up the key.
 */
#include "agent/store/ProviderAccountSelection.h"

#include "agent/model/RecordFields.h"

namespace vorlix {

using namespace record_fields;

void to_json(nlohmann::json& json, const ProviderAccountSelection& selection) {
  json = nlohmann::json::object();
  put(json, "byProvider", selection.byProvider);
}

void from_json(const nlohmann::json& json, ProviderAccountSelection& selection) {
  requireObject(json);
  selection.byProvider = required<std::map<std::string, std::int64_t>>(json, "byProvider");
}

}  // namespace vorlix
