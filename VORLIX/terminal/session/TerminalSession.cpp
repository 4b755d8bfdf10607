#include "terminal/session/TerminalSession.h"

#include <stdexcept>
#include <string_view>

#include "base/Base64.h"
#include "base/JSONCoder.h"

namespace vorlix {
namespace {

using Json = nlohmann::json;

UUID sessionUuidOf(const Json& coded) {
  const std::optional<UUID> id = UUID::fromString(coded.get<std::string>());
  if (!id) throw std::invalid_argument("not a UUID: " + coded.dump());
  return *id;
}

const Json* sessionOptionalMember(const Json& json, std::string_view key) {
  const auto found = json.find(key);
  return found == json.end() || found->is_null() ? nullptr : &*found;
}

void sessionPutUUID(Json& json, std::string_view key, const std::optional<UUID>& id) {
  if (id) json[std::string(key)] = id->string();
}

void sessionPutText(Json& json, std::string_view key, const std::optional<std::string>& text) {
  if (text) json[std::string(key)] = *text;
}

std::optional<UUID> sessionReadUUID(const Json& json, std::string_view key) {
  const Json* const coded = sessionOptionalMember(json, key);
  return coded != nullptr ? std::optional(sessionUuidOf(*coded)) : std::nullopt;
}

std::optional<std::string> sessionReadText(const Json& json, std::string_view key) {
  const Json* const coded = sessionOptionalMember(json, key);
  return coded != nullptr ? std::optional(coded->get<std::string>()) : std::nullopt;
}

}  // namespace

void to_json(Json& json, const TerminalSessionTab& tab) {
  json = Json::object();
  if (tab.splitTreeData) json["splitTreeData"] = base64Encode(*tab.splitTreeData);
  sessionPutText(json, "titleOverride", tab.titleOverride);
  sessionPutUUID(json, "projectId", tab.projectId);
  sessionPutText(json, "workingDirectory", tab.workingDirectory);
  sessionPutUUID(json, "tabScopeId", tab.tabScopeId);
}

void from_json(const Json& json, TerminalSessionTab& tab) {
  if (!json.is_object()) throw std::invalid_argument("a tab is no object");
  tab = {};
  if (const std::optional<std::string> data = sessionReadText(json, "splitTreeData")) {
    tab.splitTreeData = base64Decode(*data);
    if (!tab.splitTreeData) throw std::invalid_argument("splitTreeData is not Base64");
  }
  tab.titleOverride = sessionReadText(json, "titleOverride");
  tab.projectId = sessionReadUUID(json, "projectId");
  tab.workingDirectory = sessionReadText(json, "workingDirectory");
  tab.tabScopeId = sessionReadUUID(json, "tabScopeId");
}

void to_json(Json& json, const TerminalSessionWindow& window) { json = {{"tabs", window.tabs}}; }

void from_json(const Json& json, TerminalSessionWindow& window) {
  window.tabs = json.at("tabs").get<std::vector<TerminalSessionTab>>();
}

void to_json(Json& json, const TerminalSession& session) {
  json = {{"id", session.id.string()}, {"name", session.name}, {"savedAt", session.savedAt}, {"windows", session.windows}};
  sessionPutUUID(json, "projectId", session.projectId);
}

void from_json(const Json& json, TerminalSession& session) {
  session.id = sessionUuidOf(json.at("id"));
  session.name = json.at("name").get<std::string>();
  session.savedAt = json.at("savedAt").get<Date>();
  session.windows = json.at("windows").get<std::vector<TerminalSessionWindow>>();
  session.projectId = sessionReadUUID(json, "projectId");
}

void to_json(Json& json, const TerminalSessionFile& file) {
  json = {{"named", file.named}};
  if (file.autoSession) json["auto"] = *file.autoSession;
}

void from_json(const Json& json, TerminalSessionFile& file) {
  file.named = json.at("named").get<std::vector<TerminalSession>>();
  file.autoSession.reset();
  if (const Json* const coded = sessionOptionalMember(json, "auto")) file.autoSession = coded->get<TerminalSession>();
}

}  // namespace vorlix
