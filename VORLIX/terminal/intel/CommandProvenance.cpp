/*
 * Codes a provenance as its text and decodes it strictly, so that unknown text raises an error
 * instead of passing for some default.
 */
#include "terminal/intel/CommandProvenance.h"

#include <optional>
#include <string>

namespace vorlix {

void to_json(nlohmann::json& json, CommandProvenance provenance) { json = std::string(rawValue(provenance)); }

void from_json(const nlohmann::json& json, CommandProvenance& provenance) {
  if (!json.is_string()) {
    throw nlohmann::json::type_error::create(302, std::string("type must be string, but is ") + json.type_name(),
                                             &json);
  }
  const std::optional<CommandProvenance> decoded = fromRawValue<CommandProvenance>(json.get_ref<const std::string&>());
  if (!decoded) {
    throw nlohmann::json::type_error::create(302, "no command provenance is spelt \"" + json.get<std::string>() + "\"",
                                             &json);
  }
  // Written only after both checks, so a failed decode leaves the caller's value as it was.
  provenance = *decoded;
}

}  // namespace vorlix
