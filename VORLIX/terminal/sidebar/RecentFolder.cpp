/*
 * Converts recent folders to and from JSON, derives the name shown for one, and brings paths into
 * the form in which they are stored and compared. Decoding throws when a required key is missing
 * or an id is malformed.
 */
#include "terminal/sidebar/RecentFolder.h"

#include <filesystem>
#include <stdexcept>

#include "terminal/windows/PortProjectAttribution.h"

namespace vorlix {

namespace {

UUID uuidOf(const nlohmann::json& json) {
  const std::optional<UUID> id = UUID::fromString(json.get<std::string>());
  if (!id) throw std::invalid_argument("not a UUID: " + json.dump());
  return *id;
}

// Only "//" and "/./" collapse; ".." stays, since what it cancels is not
// known without the disk.
std::string collapsedRelativePath(std::string path) {
  // Each search starts over, so runs shrink fully: "a///b" becomes "a//b", then "a/b".
  for (std::size_t found; (found = path.find("//")) != std::string::npos;) path.erase(found, 1);
  // Dropping two characters leaves the second slash in place: "a/./b" becomes "a/b".
  for (std::size_t found; (found = path.find("/./")) != std::string::npos;) path.erase(found, 2);
  if (path.ends_with("/.")) path.resize(path.size() - 2);
  while (path.size() > 1 && path.ends_with('/')) path.pop_back();
  return path;
}

}  // namespace

std::string RecentFolder::displayName() const {
  // A path ending in "/" has an empty filename, so "/" is shown as "/".
  const std::string name = std::filesystem::path(path).filename().string();
  return name.empty() ? path : name;
}

void to_json(nlohmann::json& json, const RecentFolder& folder) {
  json = {{"id", folder.id.string()}, {"path", folder.path}, {"lastVisited", folder.lastVisited}};
  if (folder.projectId) json["projectId"] = folder.projectId->string();
}

void from_json(const nlohmann::json& json, RecentFolder& folder) {
  folder.id = uuidOf(json.at("id"));
  folder.path = json.at("path").get<std::string>();
  folder.lastVisited = json.at("lastVisited").get<Date>();
  const auto project = json.find("projectId");
  // An absent key and an explicit null both mean no project; another value must be a valid UUID
  // string or decoding throws.
  folder.projectId = project == json.end() || project->is_null() ? std::nullopt : std::optional(uuidOf(*project));
}

std::string standardizedFolderPath(std::string_view path, const Environment& environment) {
  // A normalised result is used as it is; without one the path gets just the textual collapse.
  if (const std::optional<std::string> absolute = PortProjectAttribution::normalizePath(path, environment)) {
    return *absolute;
  }
  return collapsedRelativePath(std::string(path));
}

}  // namespace vorlix
