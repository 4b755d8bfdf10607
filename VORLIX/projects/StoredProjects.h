#pragma once

// The stored project list, read record by record: a record that does not
// decode is left out with its reason, and the others stay.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "terminal/windows/TerminalProject.h"

namespace vorlix {

struct StoredProjects {
  std::vector<TerminalProject> projects;
  // Why each record left out did not decode, in list order.
  std::vector<std::string> refused = {};
};

// The list as a JSON array of the records.
void to_json(nlohmann::json& json, const StoredProjects& stored);
// Anything but an array fails as a whole.
void from_json(const nlohmann::json& json, StoredProjects& stored);

}  // namespace vorlix
