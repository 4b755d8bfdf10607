#pragma once

// A folder in which the user opened a terminal, as the recent folders list
// keeps it. Stored as {"id", "path", "lastVisited", "projectId"}: the id in
// upper case, the time as the coder's dates are, and no "projectId" key
// without a project.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/Date.h"
#include "base/Environment.h"
#include "base/JSONCoder.h"
#include "base/UUID.h"

namespace vorlix {

struct RecentFolder {
  // New for every visit.
  UUID id = UUID();
  std::string path = {};
  Date lastVisited = {};
  std::optional<UUID> projectId = {};

  // The last component of the path; the whole path when that is empty.
  std::string displayName() const;

  friend bool operator==(const RecentFolder&, const RecentFolder&) = default;
};

void to_json(nlohmann::json& json, const RecentFolder& folder);
void from_json(const nlohmann::json& json, RecentFolder& folder);

// `path` as the list keeps it, without touching the disk: a leading "~" or
// "~/" becomes the home folder, empty and "." components go, ".." is
// resolved in absolute paths only, and a trailing "/" goes ("/" stays).
// "~user" and relative paths keep their other components as typed.
std::string standardizedFolderPath(std::string_view path, const Environment& environment);

}  // namespace vorlix
