/*
 * Keeps per-project tool choices in two published maps and answers what applies to a tool. Project
 * and tool are first turned into text keys, which lookups and changes share. A change copies the
 * table, edits the copy and publishes it whole; changes to the persistent table pass through
 * storeEntries, which also saves. Queries consult the session unlocks before the persistent
 * entries, so operations that withdraw a permission must clear both.
 */
#include "agent/safety/policy/AgentToolPolicy.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "agent/tools/AgentToolName.h"
#include "base/CodableUserDefaultsStore.h"
#include "base/SharedJSONCoders.h"
#include "platform/CorruptedBlobBackup.h"

namespace vorlix {

namespace {

// Loading and saving both come through here, so they agree on key and coders.
CodableUserDefaultsStore<AgentToolPolicy::PersistentTable> policyDefaults(Defaults& defaults) {
  return {std::string(AgentToolPolicy::defaultsKey), defaults, sharedStoreEncoder, sharedStoreDecoder};
}

// Returns null for a missing key without inserting one, unlike operator[]. The pointer leads into
// the given table and must not be used once that table is replaced or destroyed.
template <class Table>
const typename Table::mapped_type* policyLookup(const Table& table, const std::string& key) {
  const auto found = table.find(key);
  return found == table.end() ? nullptr : &found->second;
}

}  // namespace

AgentToolPolicy& AgentToolPolicy::shared() {
  // The object is deliberately left on the heap, so code running during process exit can still use
  // it.
  static AgentToolPolicy* const policy = new AgentToolPolicy(Defaults::standard(), Environment::process());
  return *policy;
}

AgentToolPolicy::AgentToolPolicy(Defaults& defaults, const Environment& environment) : defaults_(&defaults) {
  if (auto stored = policyDefaults(defaults).load()) {
    persistent.set(std::move(*stored));
    return;
  }
  // The reader has logged a failure; keep the bytes before the next save replaces them.
  if (const auto bytes = defaults.dataValue(defaultsKey)) {
    backupCorruptedBlob(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), backupLabel,
                        environment);
  }
}

std::string AgentToolPolicy::projectKey(const std::optional<UUID>& project) {
  return project ? project->string() : std::string(globalProjectKey);
}

std::string AgentToolPolicy::toolKey(std::string_view tool) { return AgentToolNames::canonicalName(tool); }

AgentToolPolicy::ToolState AgentToolPolicy::stateForTool(std::string_view tool,
                                                         const std::optional<UUID>& project) const {
  const std::string projectName = projectKey(project);
  const std::string toolName = toolKey(tool);
  // Checked first, so a session unlock hides even a saved denial; deny relies on
  // removeSessionUnlock for that reason.
  if (const auto* unlocked = policyLookup(sessionUnlocks.get(), projectName); unlocked && unlocked->contains(toolName)) {
    return Unlocked{UnlockScope::session};
  }
  const ToolEntries* const tools = policyLookup(persistent.get(), projectName);
  const Entry* const entry = tools != nullptr ? policyLookup(*tools, toolName) : nullptr;
  if (entry == nullptr) return Unset{};
  // With the tool key "shell" and the reason "too risky" this gives "Tool 'shell' is denied for
  // this project: too risky".
  if (entry->denyReason) return Denied{"Tool '" + toolName + "' is denied for this project: " + *entry->denyReason};
  if (entry->unlock) return Unlocked{*entry->unlock};
  // Reached by an entry that holds only the always-prompt flag, which isAlwaysPrompt reports
  // separately.
  return Unset{};
}

bool AgentToolPolicy::isAlwaysPrompt(std::string_view tool, const std::optional<UUID>& project) const {
  const ToolEntries* const tools = policyLookup(persistent.get(), projectKey(project));
  const Entry* const entry = tools != nullptr ? policyLookup(*tools, toolKey(tool)) : nullptr;
  return entry != nullptr && entry->alwaysPrompt.value_or(false);
}

AgentToolPolicy::ToolEntries AgentToolPolicy::entries(const std::optional<UUID>& project) const {
  const ToolEntries* const tools = policyLookup(persistent.get(), projectKey(project));
  return tools != nullptr ? *tools : ToolEntries{};
}

std::vector<std::string> AgentToolPolicy::sessionUnlocksFor(const std::optional<UUID>& project) const {
  const auto* const unlocked = policyLookup(sessionUnlocks.get(), projectKey(project));
  // A set of texts is already in ascending order.
  return unlocked != nullptr ? std::vector<std::string>(unlocked->begin(), unlocked->end())
                             : std::vector<std::string>{};
}

void AgentToolPolicy::unlockPersistently(std::string_view tool, const std::optional<UUID>& project) {
  const std::string projectName = projectKey(project);
  ToolEntries tools = entries(project);
  Entry& entry = tools[toolKey(tool)];
  // The new entry is built in full before it is assigned, so the old flag can still be read from
  // the entry being replaced. A tool without an entry has just been given an empty one, whose flag
  // is absent.
  entry = Entry{.unlock = UnlockScope::persistent, .denyReason = std::nullopt, .alwaysPrompt = entry.alwaysPrompt};
  storeEntries(projectName, std::move(tools));
}

void AgentToolPolicy::unlockForSession(std::string_view tool, const std::optional<UUID>& project) {
  SessionUnlocks unlocks = sessionUnlocks.get();
  // Creates the project's set on first use; unlocking a tool twice leaves one element.
  unlocks[projectKey(project)].insert(toolKey(tool));
  sessionUnlocks.set(std::move(unlocks));
}

void AgentToolPolicy::setAlwaysPrompt(std::string_view tool, const std::optional<UUID>& project, bool on) {
  const std::string toolName = toolKey(tool);
  ToolEntries tools = entries(project);
  const auto found = tools.find(toolName);
  const Entry previous = found != tools.end() ? found->second : Entry{};
  // Off is stored as an absent flag, never as false, so an entry with nothing else in it can be
  // dropped.
  const std::optional<bool> flag = on ? std::optional<bool>(true) : std::nullopt;
  // An unlock or a denial keeps the entry alive whichever way the flag goes. Switching off a tool
  // that holds neither erases its entry, and does nothing if there was none.
  if (previous.unlock) {
    tools[toolName] = Entry{.unlock = previous.unlock, .denyReason = previous.denyReason, .alwaysPrompt = flag};
  } else if (previous.denyReason || on) {
    tools[toolName] = Entry{.unlock = std::nullopt, .denyReason = previous.denyReason, .alwaysPrompt = flag};
  } else {
    tools.erase(toolName);
  }
  storeEntries(projectKey(project), std::move(tools));
}

void AgentToolPolicy::deny(std::string_view tool, const std::optional<UUID>& project, std::string_view reason) {
  const std::string projectName = projectKey(project);
  const std::string toolName = toolKey(tool);
  ToolEntries tools = entries(project);
  Entry& entry = tools[toolName];
  entry = Entry{.unlock = std::nullopt,
                .denyReason = std::string(reason.empty() ? emptyDenyReason : reason),
                .alwaysPrompt = entry.alwaysPrompt};
  storeEntries(projectName, std::move(tools));
  // Without this an earlier session unlock would keep winning in stateForTool, and the denial
  // would not take effect in this run.
  removeSessionUnlock(projectName, toolName);
}

void AgentToolPolicy::revoke(std::string_view tool, const std::optional<UUID>& project) {
  const std::string projectName = projectKey(project);
  const std::string toolName = toolKey(tool);
  if (const ToolEntries* const stored = policyLookup(persistent.get(), projectName)) {
    // Works on a copy, because storeEntries replaces the table that the pointer leads into.
    ToolEntries tools = *stored;
    if (const auto found = tools.find(toolName); found != tools.end()) {
      Entry& entry = found->second;
      entry.unlock.reset();
      // Revoking a tool that has only an unlock removes its entry. One that also has the
      // always-prompt flag set stays, and then reads as unset but still prompts.
      if (!entry.denyReason && !entry.alwaysPrompt.value_or(false)) tools.erase(found);
    }
    storeEntries(projectName, std::move(tools));
  }
  // Runs even when the project has no persistent entries, since a session unlock can exist alone.
  removeSessionUnlock(projectName, toolName);
}

void AgentToolPolicy::save() { policyDefaults(*defaults_).save(persistent.get()); }

void AgentToolPolicy::storeEntries(const std::string& project, ToolEntries entries) {
  PersistentTable table = persistent.get();
  table[project] = std::move(entries);
  // Publishing must come before save, which writes whatever the published table holds.
  persistent.set(std::move(table));
  save();
}

void AgentToolPolicy::removeSessionUnlock(const std::string& project, const std::string& tool) {
  const auto* const unlocked = policyLookup(sessionUnlocks.get(), project);
  // Returning early avoids publishing an unchanged table.
  if (unlocked == nullptr || !unlocked->contains(tool)) return;
  SessionUnlocks unlocks = sessionUnlocks.get();
  // The project's set stays in the map even when this empties it; lookups treat an empty set like
  // a missing one.
  unlocks[project].erase(tool);
  sessionUnlocks.set(std::move(unlocks));
}

}  // namespace vorlix
