/*
 * Keeps archived tabs in user defaults and turns a record back into a live tab. Mutations copy the
 * published list, edit the copy and hand it to assign, which publishes and then saves, so
 * observers and storage see whole lists. Deleting adds an undo step that holds the lists from
 * before and after, while restoring opens a tab first and drops the record only once that tab
 * exists. Both reach the application through its installed delegate, which may be absent.
 */
#include "terminal/tabs/ArchiveStore.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "base/AppUndo.h"
#include "base/CodableUserDefaultsStore.h"
#include "base/MainThread.h"
#include "base/SharedJSONCoders.h"
#include "base/TrimmedText.h"
#include "base/UndoManager.h"
#include "bridge/AppDelegateActions.h"
#include "platform/CorruptedBlobBackup.h"
#include "platform/WindowSystem.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {

namespace {

CodableUserDefaultsStore<std::vector<ArchivedTab>> storage(Defaults& defaults) {
  return {ArchiveStore::defaultsKey, defaults, sharedStoreEncoder, sharedStoreDecoder};
}

// What an undo step needs to find its store: the pointer may dangle, so `alive` must be checked
// before it is followed.
struct UndoTarget {
  ArchiveStore* store;
  std::weak_ptr<const bool> alive;
};

// A caller's window wins; null comes back only when there is no preferred controller or it has no
// window, and restore then gives up.
const PlatformWindow* targetWindow(const PlatformWindow* window) {
  if (window != nullptr) return window;
  const TerminalController* const parent = TerminalController::preferredParent();
  return parent != nullptr ? parent->window() : nullptr;
}

}  // namespace

ArchiveStore& ArchiveStore::shared() {
  static ArchiveStore store(Defaults::standard());
  return store;
}

ArchiveStore::ArchiveStore(Defaults& defaults, const Environment& environment, Clock clock)
    : defaults_(&defaults), clock_(std::move(clock)) {
  // An absent key and undecodable bytes both load as nothing; the raw bytes read below tell them
  // apart, since an absent key gives none.
  if (auto stored = storage(defaults).load()) {
    archives.set(std::move(*stored));
    return;
  }
  // The reader has logged a failure; nothing is written at start, so the
  // stored bytes stay until the next change, but a copy outlives that.
  if (const auto bytes = defaults.dataValue(defaultsKey)) {
    backupCorruptedBlob(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), backupLabel,
                        environment);
  }
}

ArchivedTab ArchiveStore::archive(std::string_view name, std::optional<std::string> folderPath) {
  ArchivedTab record{UUID(), trimmedNonEmpty(name).value_or("Tab"), std::move(folderPath), clock_()};
  std::vector<ArchivedTab> list = archives.get();
  list.insert(list.begin(), record);
  assign(std::move(list));
  return record;
}

bool ArchiveStore::remove(const UUID& id) {
  std::vector<ArchivedTab> list = archives.get();
  const auto found = std::ranges::find(list, id, &ArchivedTab::id);
  if (found == list.end()) return false;
  list.erase(found);
  assign(std::move(list));
  return true;
}

bool ArchiveStore::deleteArchive(const UUID& id) {
  // Copied before remove replaces the list; the step's other list is read after it, so undo and
  // redo each assign a complete list.
  std::vector<ArchivedTab> before = archives.get();
  if (!remove(id)) return false;
  AppDelegateActions* const application = AppDelegateActions::installed();
  if (application == nullptr) return true;
  AppUndo::registerChange(application->undoManager(), UndoTarget{this, alive_}, std::string(deleteActionName),
                          std::move(before), archives.get(), [](UndoTarget& target, const std::vector<ArchivedTab>& list) {
                            if (!target.alive.expired()) target.store->assign(list);
                          });
  return true;
}

bool ArchiveStore::restore(const UUID& id, const PlatformWindow* window) {
  const auto& list = archives.get();
  const auto found = std::ranges::find(list, id, &ArchivedTab::id);
  if (found == list.end()) return false;
  AppDelegateActions* const application = AppDelegateActions::installed();
  const std::shared_ptr<App> app = application != nullptr ? application->coreApp() : nullptr;
  if (app == nullptr) return false;
  const PlatformWindow* const target = targetWindow(window);
  if (target == nullptr) return false;
  // A copy, because the remove below replaces the list that `found` points into.
  const ArchivedTab record = *found;
  if (const std::shared_ptr<TerminalController> tab =
          TerminalController::newTab(app, target, restoreConfiguration(record))) {
    tab->titleOverride = record.name;
    tab->updateWindowTitle();
    remove(record.id);
  }
  WindowSystem& windows = WindowSystem::shared();
  if (!windows.isActive()) windows.activate();
  return true;
}

SurfaceConfiguration ArchiveStore::restoreConfiguration(const ArchivedTab& record) {
  SurfaceConfiguration configuration;
  if (record.folderPath && !record.folderPath->empty()) configuration.workingDirectory = *record.folderPath;
  return configuration;
}

void ArchiveStore::save() { storage(*defaults_).save(archives.get()); }

void ArchiveStore::assign(std::vector<ArchivedTab> list) {
  assertMainThread("ArchiveStore");
  // An equal list is not published again but is still saved.
  if (list != archives.get()) archives.set(std::move(list));
  save();
}

void to_json(nlohmann::json& json, const ArchivedTab& tab) {
  json = {{"id", tab.id.string()}, {"name", tab.name}, {"archivedAt", tab.archivedAt}};
  if (tab.folderPath) json["folderPath"] = *tab.folderPath;
}

void from_json(const nlohmann::json& json, ArchivedTab& tab) {
  const std::optional<UUID> id = UUID::fromString(json.at("id").get<std::string>());
  // Text that is no UUID fails the decoding rather than giving a record with a made-up id.
  if (!id) throw std::invalid_argument("not a UUID: " + json.at("id").dump());
  tab.id = *id;
  tab.name = json.at("name").get<std::string>();
  const auto folder = json.find("folderPath");
  // A missing key and a null both read as no folder, though to_json leaves the key out.
  tab.folderPath = folder == json.end() || folder->is_null() ? std::nullopt : std::optional(folder->get<std::string>());
  tab.archivedAt = json.at("archivedAt").get<Date>();
}

}  // namespace vorlix
