/*
 * Holds the bucketed presets in memory and mirrors the whole map to the user defaults. The editing
 * methods copy the published map, change the copy and pass it to replaceAll, which publishes and
 * then saves it. Undo and redo use the same call with snapshots of the map, so they are saved as
 * well. Loading happens only in the constructor.
 */
#include "terminal/splits/SplitLayoutPresetStore.h"

#include "base/AppUndo.h"
#include "base/CodableUserDefaultsStore.h"
#include "base/SharedJSONCoders.h"
#include "platform/CorruptedBlobBackup.h"

namespace vorlix {

namespace {

constexpr const char* presetBackupLabel = "split-layout-presets";

// Returns a reference to the one static pointer, so install writes the slot that shared reads.
SplitLayoutPresetStore*& installedStore() {
  static SplitLayoutPresetStore* store = nullptr;
  return store;
}

// Loading and saving both build their accessor here, which keeps the key and the coders the same
// on both sides.
CodableUserDefaultsStore<SplitLayoutPresetStore::Buckets> presetDefaults(Defaults& defaults) {
  return {SplitLayoutPresetStore::defaultsKey, defaults, sharedISO8601Encoder, sharedISO8601Decoder};
}

std::string trimmedName(const std::string& name) {
  constexpr const char* blanks = " \t\n\r\v\f";
  const auto first = name.find_first_not_of(blanks);
  // Without this check a name of blanks alone would make substr throw, as its start would be past
  // the end.
  if (first == std::string::npos) return {};
  return name.substr(first, name.find_last_not_of(blanks) - first + 1);
}

}  // namespace

SplitLayoutPresetStore& SplitLayoutPresetStore::shared() {
  // An installed store wins on each call. The standard one is built by the first call that finds
  // none installed, then kept.
  if (SplitLayoutPresetStore* const installed = installedStore()) return *installed;
  static SplitLayoutPresetStore store(Defaults::standard());
  return store;
}

void SplitLayoutPresetStore::install(SplitLayoutPresetStore* store) { installedStore() = store; }

SplitLayoutPresetStore::SplitLayoutPresetStore(Defaults& defaults, const Environment& environment)
    : defaults_(&defaults) {
  const auto stored = presetDefaults(defaults).load();
  if (stored) {
    presetsByProject.set(*stored);
    return;
  }
  // The reader has logged a failure; keep the bytes before the next save replaces them.
  if (const auto bytes = defaults.dataValue(defaultsKey)) {
    backupCorruptedBlob(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                        presetBackupLabel, environment);
  }
}

std::string SplitLayoutPresetStore::bucketKey(const std::optional<UUID>& project) {
  return project ? project->string() : globalBucket;
}

std::vector<SplitLayoutPreset> SplitLayoutPresetStore::presets(const std::optional<UUID>& project) const {
  const auto& buckets = presetsByProject.get();
  const auto found = buckets.find(bucketKey(project));
  return found == buckets.end() ? std::vector<SplitLayoutPreset>{} : found->second;
}

SplitLayoutPreset SplitLayoutPresetStore::savePreset(const std::string& name, const std::optional<UUID>& project,
                                                     const SplitLayoutShape& shape) {
  Buckets buckets = presetsByProject.get();
  // Creates the bucket when it is missing. The reference points into the local copy, so it must
  // not be used once that copy has been moved into replaceAll.
  auto& bucket = buckets[bucketKey(project)];
  std::string trimmed = trimmedName(name);
  // The count is taken before the new preset is added: a bucket holding one preset gives "Layout
  // 2".
  if (trimmed.empty()) trimmed = "Layout " + std::to_string(bucket.size() + 1);
  SplitLayoutPreset preset{UUID(), std::move(trimmed), shape};
  bucket.push_back(preset);
  replaceAll(std::move(buckets));
  return preset;
}

void SplitLayoutPresetStore::deletePreset(const UUID& id, const std::optional<UUID>& project) {
  Buckets buckets = presetsByProject.get();
  const auto found = buckets.find(bucketKey(project));
  if (found == buckets.end()) return;
  std::erase_if(found->second, [&](const SplitLayoutPreset& preset) { return preset.id == id; });
  replaceAll(std::move(buckets));
}

void SplitLayoutPresetStore::deletePresetUndoably(const UUID& id, const std::optional<UUID>& project,
                                                  UndoManager& undo) {
  // The snapshots cover the whole map, so undoing puts the preset back at its old position in the
  // bucket.
  Buckets before = presetsByProject.get();
  deletePreset(id, project);
  Buckets after = presetsByProject.get();
  // deletePreset does not report whether the id matched, so comparing the maps decides if there is
  // a step to register.
  if (before == after) return;
  // The step is given a raw pointer to this store, which must therefore live as long as the step
  // can run.
  AppUndo::registerChange<SplitLayoutPresetStore*, Buckets>(
      undo, this, "Delete Split Preset", std::move(before), std::move(after),
      [](SplitLayoutPresetStore* store, const Buckets& value) { store->replaceAll(value); });
}

void SplitLayoutPresetStore::removeProject(const UUID& project) {
  Buckets buckets = presetsByProject.get();
  if (buckets.erase(bucketKey(project)) == 0) return;
  replaceAll(std::move(buckets));
}

void SplitLayoutPresetStore::replaceAll(Buckets buckets) {
  // Publishing comes first because persist saves whatever the published map holds.
  presetsByProject.set(std::move(buckets));
  persist();
}

void SplitLayoutPresetStore::persist() { presetDefaults(*defaults_).save(presetsByProject.get()); }

}  // namespace vorlix
