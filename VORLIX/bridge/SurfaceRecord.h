#pragma once

// A pane's state as window restoration saves it: a JSON object with "pwd"
// (text or null), "uuid", "title", "isUserSetTitle", and "claudeSessionId"
// and "claudeSessionCwd" only when present, written in that order. Reading
// needs "uuid" and "pwd"; a value of another type fails it.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace vorlix {

struct SurfaceRecord {
  // The pane's last known working directory.
  std::optional<std::string> pwd;
  // Any text; one that is no UUID restores a pane with a new identifier.
  std::string uuid;
  std::optional<std::string> title;
  // The title is the user's own.
  std::optional<bool> isUserSetTitle;
  std::optional<std::string> claudeSessionId;
  std::optional<std::string> claudeSessionCwd;

  friend bool operator==(const SurfaceRecord&, const SurfaceRecord&) = default;
};

void to_json(nlohmann::json& json, const SurfaceRecord& record);
void to_json(nlohmann::ordered_json& json, const SurfaceRecord& record);
void from_json(const nlohmann::json& json, SurfaceRecord& record);
void from_json(const nlohmann::ordered_json& json, SurfaceRecord& record);

}  // namespace vorlix
