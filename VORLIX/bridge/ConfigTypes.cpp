/*
 * Codes MacOSIconFrame in JSON as its text, through the free functions nlohmann::json finds by
 * argument-dependent lookup.
 */
#include "bridge/ConfigTypes.h"

#include <nlohmann/json.hpp>

namespace vorlix {

void to_json(nlohmann::json& json, MacOSIconFrame frame) { json = std::string(rawValue(frame)); }

void from_json(const nlohmann::json& json, MacOSIconFrame& frame) {
  // get_ref itself throws when the JSON value is not a string.
  const std::optional<MacOSIconFrame> decoded = fromRawValue<MacOSIconFrame>(json.get_ref<const std::string&>());
  if (!decoded) {
    throw nlohmann::json::type_error::create(302, "no icon frame is spelt \"" + json.get<std::string>() + "\"", &json);
  }
  frame = *decoded;
}

}  // namespace vorlix
