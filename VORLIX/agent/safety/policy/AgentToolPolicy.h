#pragma once

// The user's standing choices about tools, per project: unlocked for this
// run or for good, denied with a reason, or always to be asked about. Two
// published tables: the persistent one (project key → tool key → entry),
// saved as JSON data under one user-defaults key after every change, and
// the session unlocks, kept in memory for the life of the process.
//
// A project key is the project's upper-case UUID text, or "_global" without
// a project; a tool key is the tool's canonical name, so that a legacy alias
// and the current name share one entry. Each operation replaces a table it
// changes once. Main thread.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "base/Defaults.h"
#include "base/Environment.h"
#include "base/Published.h"
#include "base/UUID.h"

namespace vorlix {

class AgentToolPolicy {
 public:
  static constexpr std::string_view defaultsKey = "vorlix.agent.toolPolicy.persistent";
  static constexpr std::string_view backupLabel = "agent-tool-policy";
  static constexpr std::string_view globalProjectKey = "_global";
  static constexpr std::string_view emptyDenyReason = "denied by user";

  enum class UnlockScope : std::uint8_t { persistent, session };

  // Stored as {"unlock":…,"denyReason":…,"alwaysPrompt":…}, absent members
  // left out.
  struct Entry {
    std::optional<UnlockScope> unlock = std::nullopt;
    std::optional<std::string> denyReason = std::nullopt;
    std::optional<bool> alwaysPrompt = std::nullopt;

    friend bool operator==(const Entry&, const Entry&) = default;
  };

  struct Denied {
    // "Tool '<tool key>' is denied for this project: <reason>", also under
    // "_global": stored texts and peers read it so.
    std::string message;
    friend bool operator==(const Denied&, const Denied&) = default;
  };
  struct Unlocked {
    UnlockScope scope;
    friend bool operator==(const Unlocked&, const Unlocked&) = default;
  };
  struct Unset {
    friend bool operator==(const Unset&, const Unset&) = default;
  };
  using ToolState = std::variant<Unset, Denied, Unlocked>;

  using ToolEntries = std::map<std::string, Entry>;
  using PersistentTable = std::map<std::string, ToolEntries>;
  using SessionUnlocks = std::map<std::string, std::set<std::string>>;

  // Over the standard defaults and the process's environment; made on first
  // use and never destroyed.
  static AgentToolPolicy& shared();

  // Loads the persistent table from `defaults`; stored data that does not
  // decode is backed up under the data folder of `environment` and the table
  // starts empty. The session unlocks start empty.
  explicit AgentToolPolicy(Defaults& defaults, const Environment& environment = Environment::process());
  AgentToolPolicy(const AgentToolPolicy&) = delete;
  AgentToolPolicy& operator=(const AgentToolPolicy&) = delete;

  Published<PersistentTable> persistent;
  Published<SessionUnlocks> sessionUnlocks;

  static std::string projectKey(const std::optional<UUID>& project);
  static std::string toolKey(std::string_view tool);

  // A session unlock wins over a saved denial, a saved denial over a saved
  // unlock.
  ToolState stateForTool(std::string_view tool, const std::optional<UUID>& project) const;
  bool isAlwaysPrompt(std::string_view tool, const std::optional<UUID>& project) const;
  // The project's persistent entries; empty when it has none.
  ToolEntries entries(const std::optional<UUID>& project) const;
  // In ascending order.
  std::vector<std::string> sessionUnlocksFor(const std::optional<UUID>& project) const;

  // Drops a denial; keeps the always-prompt flag. Saved.
  void unlockPersistently(std::string_view tool, const std::optional<UUID>& project);
  // Not saved.
  void unlockForSession(std::string_view tool, const std::optional<UUID>& project);
  // Off removes an entry that holds nothing else. Saved.
  void setAlwaysPrompt(std::string_view tool, const std::optional<UUID>& project, bool on);
  // An empty reason reads as "denied by user"; blanks are kept. Also ends a
  // session unlock. Saved.
  void deny(std::string_view tool, const std::optional<UUID>& project, std::string_view reason);
  // Ends both unlocks; an entry that holds neither a denial nor a set
  // always-prompt flag goes. Saved when the project has a persistent table.
  void revoke(std::string_view tool, const std::optional<UUID>& project);

  // The whole persistent table into the defaults; a table that does not
  // encode stores nothing and reports nothing.
  void save();

 private:
  // Replaces the project's persistent entries and saves.
  void storeEntries(const std::string& project, ToolEntries entries);
  void removeSessionUnlock(const std::string& project, const std::string& tool);

  Defaults* defaults_;
};

void to_json(nlohmann::json& json, AgentToolPolicy::UnlockScope scope);
void from_json(const nlohmann::json& json, AgentToolPolicy::UnlockScope& scope);
void to_json(nlohmann::json& json, const AgentToolPolicy::Entry& entry);
// Members missing or null are absent; another type, or an unknown scope
// word, fails.
void from_json(const nlohmann::json& json, AgentToolPolicy::Entry& entry);

}  // namespace vorlix
