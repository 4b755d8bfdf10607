// The agent settings in memory: composing a project's effective settings
// from the global ones, updates that record which fields a project owns,
// the load of agent/projects.json at start and the snapshot each save
// hands the write queue.

#include <algorithm>
#include <iterator>
#include <utility>

#include "agent/store/AgentSessionStore.h"
#include "platform/AgentSessionWritesQueue.h"

namespace vorlix {

namespace Inheritance = ProjectSettingsInheritance;

// Gives one of three results for a project: the global settings without approvals when nothing is
// stored, the stored settings whole when no owned fields are recorded, and otherwise the global
// settings overlaid with the fields the project owns. With just one field owned, a later change to
// any other inherited field of the global settings shows through at once.
ProjectAgentSettings AgentSessionStore::projectSettings(const std::optional<UUID>& projectId) const {
  if (!projectId) return globalSettings.get();
  ProjectAgentSettings effective = globalSettings.get();
  // Always the asked project's: a caller that updates with what it read
  // must never reach the global settings or another project.
  effective.projectId = projectId;
  const auto& storedMap = storedProjectSettings.get();
  const auto stored = storedMap.find(*projectId);
  if (stored == storedMap.end()) {
    // Approvals are not inherited: a project that stored none starts with none, whatever the
    // global settings allow.
    effective.autoApprove = std::nullopt;
    effective.approvalRules.clear();
    return effective;
  }
  const auto owned = ownedFieldsByProject.find(*projectId);
  if (owned == ownedFieldsByProject.end()) {
    // The assignment replaces every field, so the project id has to be set again after it.
    effective = stored->second;
    effective.projectId = projectId;
    return effective;
  }
  // Both approval fields come from the project even when its owned names do not list them.
  effective.autoApprove = stored->second.autoApprove;
  effective.approvalRules = stored->second.approvalRules;
  for (const Inheritance::Field& field : Inheritance::fields()) {
    if (owned->second.contains(field.name)) field.copy(effective, stored->second);
  }
  return effective;
}

// Takes full settings, as projectSettings returns them, and works out which fields the project now
// owns. Memory changes first, and the save then takes its snapshot from it.
void AgentSessionStore::updateProjectSettings(const ProjectAgentSettings& settings) {
  if (!settings.projectId) {
    globalSettings.set(settings);
    changedProjectSettingsKeys.emplace(globalSettingsKey);
    saveProjectSettings();
    return;
  }
  const UUID id = *settings.projectId;
  std::map<UUID, ProjectAgentSettings> storedMap = storedProjectSettings.get();
  const auto owned = ownedFieldsByProject.find(id);
  // A project stored whole stays whole: giving it owned names here would turn its other fields
  // into inherited ones.
  if (storedMap.contains(id) && owned == ownedFieldsByProject.end()) {
    storedMap.insert_or_assign(id, settings);
  } else {
    // The comparison is with the effective settings, so a field that merely repeats the inherited
    // value does not become owned. Names recorded earlier are kept, so setting an owned field back
    // to the global value does not make it inherit again.
    const ProjectAgentSettings before = projectSettings(id);
    Inheritance::FieldNames names = owned != ownedFieldsByProject.end() ? owned->second : Inheritance::FieldNames{};
    names.merge(Inheritance::changedFields(before, settings));
    // Rules that are present must be owned, since the load clears rules whose name is not listed.
    // The first test also records a list that was just emptied.
    if (settings.approvalRules != before.approvalRules || !settings.approvalRules.empty()) {
      names.emplace(Inheritance::approvalRulesName);
    }
    // Must come before names is moved into the owned map on the next line.
    storedMap.insert_or_assign(id, Inheritance::clearUnowned(settings, names));
    ownedFieldsByProject.insert_or_assign(id, std::move(names));
  }
  storedProjectSettings.set(std::move(storedMap));
  // A key sits in the changed set or the removed set, not in both; removeProjectSettings does the
  // reverse of these two steps.
  changedProjectSettingsKeys.insert(id.string());
  removedProjectSettingsKeys.erase(id.string());
  saveProjectSettings();
}

// The owned set stays in memory: a later update in this run starts from
// it, and the next start forgets it with the settings.
bool AgentSessionStore::removeProjectSettings(const UUID& projectId) {
  std::map<UUID, ProjectAgentSettings> storedMap = storedProjectSettings.get();
  // False means nothing was stored. The change is in memory alone until a caller saves, as
  // forgetProjectSettings does.
  if (storedMap.erase(projectId) == 0) return false;
  storedProjectSettings.set(std::move(storedMap));
  removedProjectSettingsKeys.insert(projectId.string());
  changedProjectSettingsKeys.erase(projectId.string());
  return true;
}

void AgentSessionStore::forgetProjectSettings(const UUID& projectId) {
  if (removeProjectSettings(projectId)) saveProjectSettings();
}

// Without readable settings the ones in memory stay as they are. Keys whose entries did not decode
// are remembered so that saveProjectSettings leaves those entries alone.
void AgentSessionStore::loadProjectSettings() {
  std::optional<LenientProjectSettingsFile> file =
      readProjectSettingsFile(project_settings_store_, environment_, clock_());
  if (!file) return;
  undecodableProjectSettingsKeys = std::move(file->undecodable);
  if (file->global) globalSettings.set(std::move(*file->global));
  std::map<UUID, ProjectAgentSettings> storedMap;
  for (auto& [key, settings] : file->byProject) {
    if (const std::optional<UUID> id = UUID::fromString(key)) storedMap.insert_or_assign(*id, std::move(settings));
  }
  std::map<UUID, Inheritance::FieldNames> owned;
  // A file without owned fields leaves the owned map empty, and projectSettings then takes each
  // project's settings whole.
  if (file->ownedFields) {
    for (const auto& [key, names] : *file->ownedFields) {
      const std::optional<UUID> id = UUID::fromString(key);
      // Names without a stored project are dropped, which the lookup with at() below relies on.
      if (!id || !storedMap.contains(*id)) continue;
      owned.insert_or_assign(*id, Inheritance::FieldNames(names.begin(), names.end()));
    }
  }
  for (const auto& [id, names] : owned) {
    if (!names.contains(Inheritance::approvalRulesName)) storedMap.at(id).approvalRules.clear();
  }
  ownedFieldsByProject = std::move(owned);
  storedProjectSettings.set(std::move(storedMap));
}

// A project without owned names gets no entry in ownedFields, not an empty one: an empty list
// would make it inherit every field after the next load.
AgentSessionStore::ProjectSettingsFile AgentSessionStore::projectSettingsSnapshot() const {
  ProjectSettingsFile file{.global = globalSettings.get(), .byProject = {}, .ownedFields = OwnedFieldLists{}};
  for (const auto& [id, settings] : storedProjectSettings.get()) {
    const std::string key = id.string();
    file.byProject.emplace(key, settings);
    if (const auto owned = ownedFieldsByProject.find(id); owned != ownedFieldsByProject.end()) {
      file.ownedFields->emplace(key, std::vector<std::string>(owned->second.begin(), owned->second.end()));
    }
  }
  return file;
}

// Hands the queue a snapshot and the keys to merge, and empties both sets so that the next save
// carries just what changes after this one. If the write fails, the keys come back through
// restoreUnwrittenProjectSettings.
void AgentSessionStore::saveProjectSettings() {
  std::set<std::string> keys;
  std::ranges::set_difference(changedProjectSettingsKeys, undecodableProjectSettingsKeys,
                              std::inserter(keys, keys.end()));
  std::set<std::string> removed = std::exchange(removedProjectSettingsKeys, {});
  changedProjectSettingsKeys.clear();
  // Each key remembers the number of the last save that carried it, so a failure reported late can
  // be told from a newer save of the same key.
  const std::uint64_t save = ++project_settings_saves_;
  for (const std::set<std::string>* carried : {&keys, &removed}) {
    for (const std::string& key : *carried) project_settings_carried_.insert_or_assign(key, save);
  }
  // The job works on copies and a weak pointer, not on this object, which may change or be gone by
  // the time it runs.
  agentSessionWritesQueue().async([store = project_settings_store_, lock = project_settings_lock_,
                                   writeFile = writeFile, file = projectSettingsSnapshot(), keys = std::move(keys),
                                   removed = std::move(removed), alive = std::weak_ptr(alive_), save] {
    if (writeProjectSettingsLocked(store, lock, writeFile, file, keys, removed)) return;
    MainQueue* const main = MainQueue::installed();
    if (!main) return;
    // The key sets belong to the store, so they are put back from the main queue and not from the
    // write queue, and only if the store still exists.
    main->post([alive, keys, removed, save] {
      if (const std::shared_ptr<AgentSessionStore*> self = alive.lock()) {
        (*self)->restoreUnwrittenProjectSettings(keys, removed, save);
      }
    });
  });
}

// Puts back the keys of a failed save for the next one to carry. If save 4 fails after save 5 took
// the same key, the recorded number is 5 and the key is left to save 5.
void AgentSessionStore::restoreUnwrittenProjectSettings(const std::set<std::string>& keys,
                                                        const std::set<std::string>& removed, std::uint64_t save) {
  const auto lastCarriedBy = [this, save](const std::string& key) {
    const auto carried = project_settings_carried_.find(key);
    return carried != project_settings_carried_.end() && carried->second == save;
  };
  for (const std::string& key : keys) {
    // What happened since the failed save wins: a key removed meanwhile stays removed, and below a
    // key changed meanwhile stays changed.
    if (lastCarriedBy(key) && !removedProjectSettingsKeys.contains(key)) changedProjectSettingsKeys.insert(key);
  }
  for (const std::string& key : removed) {
    if (lastCarriedBy(key) && !changedProjectSettingsKeys.contains(key)) removedProjectSettingsKeys.insert(key);
  }
}

}  // namespace vorlix
