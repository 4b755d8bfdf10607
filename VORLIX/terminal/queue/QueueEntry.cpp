/*
 * Turns an attachment mode into its JSON text and back through the enum's table of texts.
 */
#include "terminal/queue/QueueEntry.h"

#include <optional>
#include <string>

namespace vorlix {

void to_json(nlohmann::json& json, QueueAttachmentMode mode) { json = std::string(rawValue(mode)); }

void from_json(const nlohmann::json& json, QueueAttachmentMode& mode) {
  if (!json.is_string()) {
    throw nlohmann::json::type_error::create(302, std::string("type must be string, but is ") + json.type_name(),
                                             &json);
  }
  const std::optional<QueueAttachmentMode> decoded =
      fromRawValue<QueueAttachmentMode>(json.get_ref<const std::string&>());
  // An unknown text throws just as a wrong type does, and `mode` is assigned last, so a failed
  // read leaves the caller's value as it was.
  if (!decoded) {
    throw nlohmann::json::type_error::create(302, "no attachment mode is spelt \"" + json.get<std::string>() + "\"",
                                             &json);
  }
  mode = *decoded;
}

}  // namespace vorlix
