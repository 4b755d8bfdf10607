/*
 * Codes a queued prompt as a JSON object in which id and text are required and the other fields
 * may be left out.
 */
#include "agent/model/QueuedPrompt.h"

#include "agent/model/RecordFields.h"

namespace vorlix {

using namespace record_fields;

void to_json(nlohmann::json& json, const QueuedPrompt& prompt) {
  json = nlohmann::json::object();
  put(json, "id", prompt.id);
  put(json, "text", prompt.text);
  put(json, "author", prompt.author);
  put(json, "imagePaths", prompt.imagePaths);
  put(json, "filePaths", prompt.filePaths);
}

void from_json(const nlohmann::json& json, QueuedPrompt& prompt) {
  // Comes first so that a non-object fails as a type mismatch rather than as a missing "id".
  requireObject(json);
  prompt.id = required<UUID>(json, "id");
  prompt.text = required<std::string>(json, "text");
  prompt.author = optional<std::string>(json, "author");
  prompt.imagePaths = optional<std::vector<std::string>>(json, "imagePaths");
  prompt.filePaths = optional<std::vector<std::string>>(json, "filePaths");
}

}  // namespace vorlix
