/*
 * Keeps the recent folders in memory and writes them through to the user defaults. Visits,
 * unlinking, clearing and undo each hand a complete list to `assign`, which sets the published
 * value first and then saves what it holds. Opening a folder starts a window and then records a
 * visit, which moves the entry to the front under a new id.
 */
#include "terminal/sidebar/RecentFoldersStore.h"

#include <memory>
#include <string_view>
#include <utility>

#include "base/AppUndo.h"
#include "base/AsciiText.h"
#include "base/CodableUserDefaultsStore.h"
#include "base/SharedJSONCoders.h"
#include "base/UndoManager.h"
#include "bridge/AppDelegateActions.h"
#include "bridge/SurfaceConfiguration.h"
#include "platform/CorruptedBlobBackup.h"
#include "platform/WindowSystem.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {

namespace {

CodableUserDefaultsStore<std::vector<RecentFolder>> recentDefaults(Defaults& defaults) {
  return {RecentFoldersStore::defaultsKey, defaults, sharedStoreEncoder, sharedStoreDecoder};
}

}  // namespace

RecentFoldersStore& RecentFoldersStore::shared() {
  static RecentFoldersStore store(Defaults::standard());
  return store;
}

RecentFoldersStore::RecentFoldersStore(Defaults& defaults, const Environment& environment, Clock clock)
    : defaults_(&defaults), environment_(&environment), clock_(std::move(clock)) {
  // Loading gives nothing both for an absent key and for bytes that fail to decode; the raw bytes
  // looked up below tell the two apart.
  if (auto stored = recentDefaults(defaults).load()) {
    folders.set(std::move(*stored));
    return;
  }
  // The reader has logged a failure; keep the bytes before the next save replaces them.
  if (const auto bytes = defaults.dataValue(defaultsKey)) {
    backupCorruptedBlob(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), backupLabel,
                        environment);
  }
}

void RecentFoldersStore::recordVisit(const std::optional<std::string>& path, const std::optional<UUID>& project) {
  if (!path) return;
  const std::string_view trimmed = trimmedWhiteSpace(*path);
  if (trimmed.empty()) return;
  const std::string standard = standardizedFolderPath(trimmed, *environment_);
  std::vector<RecentFolder> list{RecentFolder{UUID(), standard, clock_(), project}};
  for (const RecentFolder& folder : folders.get()) {
    // The new entry already fills one place, so with a capacity of 20 at most 19 older ones follow
    // and the oldest drop off.
    if (list.size() == capacity) break;
    // Stored paths are standardised again for the comparison, so an entry kept as "/src/app/"
    // still matches a visit to "/src/app".
    if (standardizedFolderPath(folder.path, *environment_) != standard) list.push_back(folder);
  }
  assign(std::move(list));
}

void RecentFoldersStore::unlinkProject(const UUID& project) {
  std::vector<RecentFolder> list = folders.get();
  bool changed = false;
  for (RecentFolder& folder : list) {
    // An entry without a project compares unequal to every id and is skipped.
    if (folder.projectId != project) continue;
    folder.projectId.reset();
    changed = true;
  }
  if (changed) assign(std::move(list));
}

void RecentFoldersStore::clear() {
  // An empty list returns early, so it adds no undo step.
  if (folders.get().empty()) return;
  // Copied before `assign` empties the list; the undo step then owns this copy.
  std::vector<RecentFolder> kept = folders.get();
  assign({});
  AppDelegateActions* const application = AppDelegateActions::installed();
  if (application == nullptr) return;
  UndoManager& undo = application->undoManager();
  undo.setActionName("Clear Recents");
  auto box = std::make_shared<AppUndo::Box<RecentFoldersStore*>>(this);
  undo.registerUndo(box, [box, kept = std::move(kept)] {
    assertMainThread("RecentFoldersStore undo");
    box->target->assign(kept);
  });
}

bool RecentFoldersStore::openFolder(const UUID& id) {
  const auto& list = folders.get();
  const auto found = std::ranges::find(list, id, &RecentFolder::id);
  if (found == list.end()) return false;
  AppDelegateActions* const application = AppDelegateActions::installed();
  const std::shared_ptr<App> app = application != nullptr ? application->coreApp() : nullptr;
  if (app == nullptr) return false;
  // A copy, because `recordVisit` replaces the list that `found` points into.
  const RecentFolder folder = *found;
  SurfaceConfiguration configuration;
  configuration.workingDirectory = folder.path;
  TerminalController::newWindow(app, configuration);
  recordVisit(folder.path, folder.projectId);
  WindowSystem& windows = WindowSystem::shared();
  if (!windows.isActive()) windows.activate();
  return true;
}

void RecentFoldersStore::save() { recentDefaults(*defaults_).save(folders.get()); }

void RecentFoldersStore::assign(std::vector<RecentFolder> list) {
  folders.set(std::move(list));
  save();
}

}  // namespace vorlix
