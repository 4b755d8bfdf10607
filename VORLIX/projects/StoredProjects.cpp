/*
 * Writes the projects as a bare JSON array, without the refusal reasons, and reads them back with
 * a try block around each element.
 */
#include "projects/StoredProjects.h"

#include <exception>
#include <stdexcept>

#include "projects/ProjectCoding.h"

namespace vorlix {

void to_json(nlohmann::json& json, const StoredProjects& stored) { json = stored.projects; }

void from_json(const nlohmann::json& json, StoredProjects& stored) {
  if (!json.is_array()) throw std::invalid_argument(std::string("expected an array, found ") + json.type_name());
  // Empties both lists first, so nothing the caller's object held mixes in.
  stored = {};
  for (const nlohmann::json& element : json) {
    try {
      stored.projects.push_back(element.get<TerminalProject>());
    } catch (const std::exception& failure) {
      stored.refused.emplace_back(failure.what());
    }
  }
}

}  // namespace vorlix
