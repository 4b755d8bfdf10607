#pragma once

// A saved layout of terminal windows, as "sessions.json" keeps it:
//
//   {"named": [SESSION...], "auto": SESSION}
//   SESSION  {"id": UUID, "name": text, "savedAt": seconds since 2001-01-01 UTC,
//             "windows": [{"tabs": [TAB...]}...], "projectId": UUID}
//   TAB      {"splitTreeData": Base64 of the tab's split tree as compact JSON,
//             "titleOverride": text, "projectId": UUID,
//             "workingDirectory": text, "tabScopeId": UUID}
//
// Optional members are left out when absent; UUIDs are upper-case text.
// Dates follow the coder's strategy (the store's: seconds since 2001).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Date.h"
#include "base/UUID.h"

namespace vorlix {

struct TerminalSessionTab {
  // The tab's split tree as bytes of JSON; none for an empty tree.
  std::optional<std::vector<std::uint8_t>> splitTreeData;
  std::optional<std::string> titleOverride;
  std::optional<UUID> projectId;
  std::optional<std::string> workingDirectory;
  std::optional<UUID> tabScopeId;

  friend bool operator==(const TerminalSessionTab&, const TerminalSessionTab&) = default;
};

// One frame's tabs, in strip order.
struct TerminalSessionWindow {
  std::vector<TerminalSessionTab> tabs;

  friend bool operator==(const TerminalSessionWindow&, const TerminalSessionWindow&) = default;
};

struct TerminalSession {
  UUID id;
  std::string name;
  Date savedAt;
  std::vector<TerminalSessionWindow> windows;
  // The project a named session was saved for; not applied on reopening.
  std::optional<UUID> projectId;

  friend bool operator==(const TerminalSession&, const TerminalSession&) = default;
};

// The file's root.
struct TerminalSessionFile {
  std::vector<TerminalSession> named;
  std::optional<TerminalSession> autoSession;

  friend bool operator==(const TerminalSessionFile&, const TerminalSessionFile&) = default;
};

// Reading throws on a missing required member or a value of the wrong type.
void to_json(nlohmann::json& json, const TerminalSessionTab& tab);
void from_json(const nlohmann::json& json, TerminalSessionTab& tab);
void to_json(nlohmann::json& json, const TerminalSessionWindow& window);
void from_json(const nlohmann::json& json, TerminalSessionWindow& window);
void to_json(nlohmann::json& json, const TerminalSession& session);
void from_json(const nlohmann::json& json, TerminalSession& session);
void to_json(nlohmann::json& json, const TerminalSessionFile& file);
void from_json(const nlohmann::json& json, TerminalSessionFile& file);

}  // namespace vorlix
