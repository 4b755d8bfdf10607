/*
 * Converts a command error to a JSON object and back, leaving absent optional fields out.
 */
#include "terminal/intel/StructuredCommandError.h"

namespace vorlix {

void to_json(nlohmann::json& json, const StructuredCommandError& error) {
  json = nlohmann::json{{"kind", error.kind}, {"message", error.message}};
  if (error.file) json["file"] = *error.file;
  if (error.line) json["line"] = *error.line;
}

void from_json(const nlohmann::json& json, StructuredCommandError& error) {
  error.kind = json.at("kind").get<std::string>();
  error.message = json.at("message").get<std::string>();
  // An absent key clears any earlier value. A key that is present must hold the right type: null
  // throws.
  error.file = json.contains("file") ? std::optional(json.at("file").get<std::string>()) : std::nullopt;
  error.line = json.contains("line") ? std::optional(json.at("line").get<std::int64_t>()) : std::nullopt;
}

}  // namespace vorlix
