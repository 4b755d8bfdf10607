/*
 * Converts the project records to and from JSON through the `to_json` and `from_json` overloads
 * that the JSON library finds by argument type. Reading looks a key up with `required` or one of
 * the `optional` helpers, which pass the value to `valueOf` for plain types or `recordOf` for
 * types with their own conversion; a bad value throws, with its key at the front of the message.
 * Writing puts the mandatory fields down first and adds the others through `put`, which skips
 * empty ones. The two directions list the fields separately, so a new field needs a line in both.
 */
#include "projects/ProjectCoding.h"

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/JSONCoder.h"

namespace vorlix {
namespace {

using nlohmann::json;

// Builds messages such as "isDefault: expected a boolean, found number". It never returns, which
// is why `valueOf<int>` can end on a call to it without a return value.
[[noreturn]] void refuse(std::string_view key, std::string_view expected, const json& value) {
  throw std::invalid_argument(std::string(key) + ": expected " + std::string(expected) + ", found " +
                              value.type_name());
}

// The value of a field; the library's own conversions are lax (a boolean
// reads as a number), so each type is checked here first.
template <class T>
T valueOf(std::string_view key, const json& value);

template <>
std::string valueOf<std::string>(std::string_view key, const json& value) {
  if (!value.is_string()) refuse(key, "a string", value);
  return value.get<std::string>();
}

template <>
bool valueOf<bool>(std::string_view key, const json& value) {
  if (!value.is_boolean()) refuse(key, "a boolean", value);
  return value.get<bool>();
}

template <>
double valueOf<double>(std::string_view key, const json& value) {
  // Whole numbers and fractions both pass, so 13 reads as 13.0, while `true` and "13" are refused.
  if (!value.is_number()) refuse(key, "a number", value);
  return value.get<double>();
}

template <>
int valueOf<int>(std::string_view key, const json& value) {
  if (value.is_number_integer() && value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
      value.get<std::int64_t>() <= std::numeric_limits<int>::max()) {
    return static_cast<int>(value.get<std::int64_t>());
  }
  // A number written with a fraction part is taken when that part is zero: 42.0 reads as 42, and
  // 42.5 falls through to the refusal. The size is compared before the cast, because casting a
  // double that does not fit an `int` is undefined behaviour.
  if (value.is_number_float()) {
    const double number = value.get<double>();
    if (std::trunc(number) == number && std::abs(number) <= std::numeric_limits<int>::max()) {
      return static_cast<int>(number);
    }
  }
  refuse(key, "a whole number", value);
}

template <>
UUID valueOf<UUID>(std::string_view key, const json& value) {
  // A value that is no string is refused by the inner call; a string that is no UUID gets the
  // message below, which quotes it.
  const std::optional<UUID> id = UUID::fromString(valueOf<std::string>(key, value));
  if (!id) throw std::invalid_argument(std::string(key) + ": not a UUID: " + value.dump());
  return *id;
}

template <>
std::vector<std::string> valueOf<std::vector<std::string>>(std::string_view key, const json& value) {
  if (!value.is_array()) refuse(key, "an array", value);
  std::vector<std::string> list;
  // Each element is checked under the list's key, so one number among the strings refuses the
  // whole list, and the message names the list rather than the position.
  for (const json& element : value) list.push_back(valueOf<std::string>(key, element));
  return list;
}

template <>
std::map<std::string, std::string> valueOf<std::map<std::string, std::string>>(std::string_view key,
                                                                                const json& value) {
  if (!value.is_object()) refuse(key, "an object", value);
  std::map<std::string, std::string> map;
  // An empty object gives an empty map, which stays distinct from a field that is absent.
  for (const auto& [name, text] : value.items()) map.emplace(name, valueOf<std::string>(key, text));
  return map;
}

// Records that code themselves: workspaces, run actions, dates, kinds.
template <class T>
  requires std::is_class_v<T> || std::is_enum_v<T>
T recordOf(std::string_view key, const json& value) {
  // A nested record throws with its own key in front, and this adds the outer one: a workspace
  // without its date ends up as "workspaces: createdAt: missing". Failures of the library's own
  // are turned into the same exception type.
  try {
    return value.get<T>();
  } catch (const std::exception& failure) {
    throw std::invalid_argument(std::string(key) + ": " + failure.what());
  }
}

template <class T>
std::vector<T> recordsOf(std::string_view key, const json& value) {
  if (!value.is_array()) refuse(key, "an array", value);
  std::vector<T> list;
  // Order is kept, and the first element that cannot be read fails the whole list; none is
  // skipped.
  for (const json& element : value) list.push_back(recordOf<T>(key, element));
  return list;
}

template <class T>
T required(const json& object, std::string_view key) {
  // Only a missing key is reported as missing. A null is found and passed on, and `valueOf` then
  // refuses it for its type.
  const auto found = object.find(key);
  if (found == object.end()) throw std::invalid_argument(std::string(key) + ": missing");
  // `Date` brings its own conversion and has no `valueOf` here, so it takes the record route. The
  // branch must be `if constexpr`, or `valueOf<Date>` would be used without a definition.
  if constexpr (std::is_same_v<T, Date>) {
    return recordOf<Date>(key, *found);
  } else {
    return valueOf<T>(key, *found);
  }
}

// Absent when missing or null.
template <class T>
std::optional<T> optional(const json& object, std::string_view key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return std::nullopt;
  // A value that is there but has the wrong type still throws, so bad data does not pass for an
  // absent field.
  return valueOf<T>(key, *found);
}

template <class T>
std::optional<T> optionalRecord(const json& object, std::string_view key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return std::nullopt;
  return recordOf<T>(key, *found);
}

template <class T>
std::optional<std::vector<T>> optionalRecords(const json& object, std::string_view key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return std::nullopt;
  // An empty array comes back as an empty list, not as absent.
  return recordsOf<T>(key, *found);
}

// Leaving the key out, rather than writing null, keeps a record with few fields short; the readers
// treat both alike.
void put(json& object, const char* key, const std::optional<std::string>& value) {
  if (value) object[key] = *value;
}

template <class T>
void put(json& object, const char* key, const std::optional<T>& value) {
  // Serves numbers, lists, maps and records. The library converts the elements, so a list of
  // workspaces calls their `to_json` for each one.
  if (value) object[key] = *value;
}

// For a UUID this is preferred over the template, as a plain function wins over an equally good
// template. It writes the text form that `valueOf<UUID>` reads back.
void put(json& object, const char* key, const std::optional<UUID>& value) {
  if (value) object[key] = value->string();
}

}  // namespace

void to_json(json& json, ProjectKind kind) { json = std::string(rawValue(kind)); }

// The key in the messages is fixed, because a conversion is not told which field it reads. The
// name must match a raw value exactly: "node" is a kind, "Node" is not.
void from_json(const json& json, ProjectKind& kind) {
  const std::optional<ProjectKind> known = fromRawValue<ProjectKind>(valueOf<std::string>("detectedKind", json));
  if (!known) throw std::invalid_argument("detectedKind: no kind is named " + json.dump());
  kind = *known;
}

void to_json(json& json, const RunAction& action) {
  // The list of pairs becomes an object and replaces whatever `json` held, so the optional `icon`
  // has to be put in afterwards.
  json = {{"id", action.id.string()},
          {"name", action.name},
          {"command", action.command},
          {"sendReturn", action.sendReturn}};
  put(json, "icon", action.icon);
}

void from_json(const json& json, RunAction& action) {
  // Checked first because a lookup in something that is no object finds nothing, and the failure
  // would then read "id: missing" instead of naming the wrong type.
  if (!json.is_object()) refuse("runAction", "an object", json);
  action.id = required<UUID>(json, "id");
  action.name = required<std::string>(json, "name");
  action.command = required<std::string>(json, "command");
  action.icon = optional<std::string>(json, "icon");
  action.sendReturn = required<bool>(json, "sendReturn");
}

void to_json(json& json, const ProjectWorkspace& workspace) {
  json = {{"id", workspace.id.string()},
          {"name", workspace.name},
          {"folderPath", workspace.folderPath},
          {"isPrimary", workspace.isPrimary}};
  json["createdAt"] = workspace.createdAt;
  put(json, "branch", workspace.branch);
  put(json, "prNumber", workspace.prNumber);
  put(json, "prURL", workspace.prURL);
  put(json, "prState", workspace.prState);
}

void from_json(const json& json, ProjectWorkspace& workspace) {
  // The fields are filled one after another, so a throw further down leaves `workspace` half
  // filled. `recordOf` reads into a fresh value, which is dropped in that case.
  if (!json.is_object()) refuse("workspace", "an object", json);
  workspace.id = required<UUID>(json, "id");
  workspace.name = required<std::string>(json, "name");
  workspace.folderPath = required<std::string>(json, "folderPath");
  workspace.branch = optional<std::string>(json, "branch");
  workspace.isPrimary = required<bool>(json, "isPrimary");
  workspace.createdAt = required<Date>(json, "createdAt");
  workspace.prNumber = optional<int>(json, "prNumber");
  workspace.prURL = optional<std::string>(json, "prURL");
  workspace.prState = optional<std::string>(json, "prState");
}

void to_json(json& json, const TerminalProject& project) {
  // These four are written even when a flag is false, because reading requires them.
  json = {{"id", project.id.string()},
          {"name", project.name},
          {"hiddenFromRail", project.hiddenFromRail},
          {"isDefault", project.isDefault}};
  put(json, "folderPath", project.folderPath);
  put(json, "iconPath", project.iconPath);
  put(json, "colorHex", project.colorHex);
  put(json, "emoji", project.emoji);
  put(json, "defaultShell", project.defaultShell);
  put(json, "lastUsedShell", project.lastUsedShell);
  put(json, "startupCommand", project.startupCommand);
  put(json, "envFilePath", project.envFilePath);
  put(json, "envOverlay", project.envOverlay);
  put(json, "theme", project.theme);
  put(json, "fontSize", project.fontSize);
  put(json, "aliasSlug", project.aliasSlug);
  // Workspaces are written inside the project, while the active one is named only by its id on the
  // next line. Nothing here checks that the id belongs to the list.
  put(json, "workspaces", project.workspaces);
  put(json, "activeWorkspaceId", project.activeWorkspaceId);
  put(json, "workspacesFolder", project.workspacesFolder);
  put(json, "workspaceEnvCopyGlobs", project.workspaceEnvCopyGlobs);
  put(json, "browserDefaultURL", project.browserDefaultURL);
  put(json, "browserAdditionalURLs", project.browserAdditionalURLs);
  put(json, "detectedKind", project.detectedKind);
  put(json, "runActions", project.runActions);
  put(json, "xcodeScheme", project.xcodeScheme);
  put(json, "xcodeConfiguration", project.xcodeConfiguration);
  put(json, "xcodeDestination", project.xcodeDestination);
}

void from_json(const json& json, TerminalProject& project) {
  if (!json.is_object()) refuse("project", "an object", json);
  using Strings = std::vector<std::string>;
  project.id = required<UUID>(json, "id");
  project.name = required<std::string>(json, "name");
  project.folderPath = optional<std::string>(json, "folderPath");
  project.iconPath = optional<std::string>(json, "iconPath");
  project.colorHex = optional<std::string>(json, "colorHex");
  project.emoji = optional<std::string>(json, "emoji");
  project.defaultShell = optional<std::string>(json, "defaultShell");
  project.lastUsedShell = optional<std::string>(json, "lastUsedShell");
  project.startupCommand = optional<std::string>(json, "startupCommand");
  project.envFilePath = optional<std::string>(json, "envFilePath");
  project.envOverlay = optional<std::map<std::string, std::string>>(json, "envOverlay");
  project.theme = optional<std::string>(json, "theme");
  project.fontSize = optional<double>(json, "fontSize");
  project.aliasSlug = optional<std::string>(json, "aliasSlug");
  // One broken workspace throws out of here and fails the whole project, as one broken run action
  // does further down.
  project.workspaces = optionalRecords<ProjectWorkspace>(json, "workspaces");
  project.activeWorkspaceId = optional<UUID>(json, "activeWorkspaceId");
  project.workspacesFolder = optional<std::string>(json, "workspacesFolder");
  project.workspaceEnvCopyGlobs = optional<Strings>(json, "workspaceEnvCopyGlobs");
  // Required like the id and the name: a project without the flag is refused, not read as false.
  project.hiddenFromRail = required<bool>(json, "hiddenFromRail");
  project.isDefault = required<bool>(json, "isDefault");
  project.browserDefaultURL = optional<std::string>(json, "browserDefaultURL");
  project.browserAdditionalURLs = optional<Strings>(json, "browserAdditionalURLs");
  // A kind has its own `from_json`, so it goes through `optionalRecord`; there is no `valueOf` for
  // it.
  project.detectedKind = optionalRecord<ProjectKind>(json, "detectedKind");
  project.runActions = optionalRecords<RunAction>(json, "runActions");
  project.xcodeScheme = optional<std::string>(json, "xcodeScheme");
  project.xcodeConfiguration = optional<std::string>(json, "xcodeConfiguration");
  project.xcodeDestination = optional<std::string>(json, "xcodeDestination");
}

}  // namespace vorlix
