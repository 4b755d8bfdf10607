// agent/projects.json on disk: read once at start, and written by merging
// this process's changed and removed keys into the file other processes
// also write, so that their entries, and entries this version could not
// read, survive as they were.

#include "agent/store/AgentSessionStore.h"
#include "agent/store/RawJSON.h"
#include "base/SharedJSONCoders.h"
#include "base/StoreFailureReporter.h"
#include "platform/CorruptedBlobBackup.h"

namespace vorlix {

namespace {

constexpr std::string_view file_label = "agent/projects.json";

// The key holds the value's raw form, or nothing when there is no value
// or it does not convert.
template <class Map, class T>
void replaceOrErase(Map& map, const std::string& key, const T* value) {
  std::optional<AnyCodable> raw = value ? asRaw(*value) : std::nullopt;
  if (raw) {
    map.insert_or_assign(key, std::move(*raw));
  } else {
    map.erase(key);
  }
}

// Null when the key is absent. The pointer is into the map, so it is good only as long as the map
// keeps that entry.
template <class Map>
const typename Map::mapped_type* entry(const Map& map, const std::string& key) {
  const auto found = map.find(key);
  return found != map.end() ? &found->second : nullptr;
}

}  // namespace

// Tries a strict decode, then a lenient one that also lists the entries it could not read. Nothing
// is returned when there are no bytes or neither decode works.
std::optional<LenientProjectSettingsFile> AgentSessionStore::readProjectSettingsFile(
    const JSONFileStore<ProjectSettingsFile>& store, const Environment& environment, Date now) {
  const std::optional<std::string> bytes = store.readBytes();
  if (!bytes) return std::nullopt;
  if (Expected<ProjectSettingsFile> strict = store.decoder->decode<ProjectSettingsFile>(*bytes)) {
    // After a strict decode the list of undecodable keys is empty, so no key is held back from
    // later saves.
    return LenientProjectSettingsFile{std::move(strict->global), std::move(strict->byProject),
                                      std::move(strict->ownedFields), {}};
  }
  Expected<LenientProjectSettingsFile> lenient = store.decoder->decode<LenientProjectSettingsFile>(*bytes);
  // A lenient result counts when it holds the global settings or at least one project, and is then
  // used without a report.
  if (lenient && (lenient->global || !lenient->byProject.empty())) return std::move(*lenient);
  // Nothing usable was found, so the bytes are backed up before a later save can replace the file.
  // The lenient result is still returned if there is one, for its undecodable keys.
  backupCorruptedBlob(*bytes, "agent-projects", environment, now);
  reportStoreFailure(file_label, "decode", std::string_view("lenient fallback"));
  return lenient ? std::optional(std::move(*lenient)) : std::nullopt;
}

// The lock spans the read, the merge and the write. Were it taken for the write alone, an entry
// another process saved after the read would be lost.
bool AgentSessionStore::writeProjectSettingsLocked(const JSONFileStore<ProjectSettingsFile>& store,
                                                   const CrossProcessFileLock& lock, const FileWriter& writeFile,
                                                   const ProjectSettingsFile& file, const std::set<std::string>& keys,
                                                   const std::set<std::string>& removed) {
  return lock.withLock([&] { return writeProjectSettingsFile(store, writeFile, file, keys, removed); });
}

// The whole file reports its own failure and is written whole again by the
// next save, so only a merged write's failure is told to the caller.
bool AgentSessionStore::writeProjectSettingsFile(const JSONFileStore<ProjectSettingsFile>& store,
                                                 const FileWriter& writeFile, const ProjectSettingsFile& file,
                                                 const std::set<std::string>& keys,
                                                 const std::set<std::string>& removed) {
  // No merged text means there was no file, it did not decode even as raw JSON, or the result did
  // not encode; the whole snapshot is written then.
  const std::optional<std::string> merged = mergeProjectSettingsWrite(store.readBytes(), file, keys, removed);
  if (!merged) {
    store.save(file);
    return true;
  }
  if (const Expected<void> written = writeFile(store.url, *merged); !written) {
    reportStoreFailure(file_label, "write", written.error());
    return false;
  }
  return true;
}

// Works on raw values, so what it does not touch goes back as it was read. With A and B on disk
// and just B among the keys, A keeps its raw entry and B is taken from the snapshot.
std::optional<std::string> AgentSessionStore::mergeProjectSettingsWrite(const std::optional<std::string>& bytes,
                                                                        const ProjectSettingsFile& file,
                                                                        const std::set<std::string>& keys,
                                                                        const std::set<std::string>& removed) {
  if (!bytes) return std::nullopt;
  Expected<RawProjectSettingsFile> raw = sharedISO8601Decoder.decode<RawProjectSettingsFile>(*bytes);
  if (!raw) return std::nullopt;
  // The global settings on disk are replaced when this process changed them or the file has none;
  // otherwise another process's version stays.
  if (keys.contains(std::string(globalSettingsKey)) || !raw->global) raw->global = asRaw(file.global);
  std::map<std::string, AnyCodable> projects = raw->byProject.value_or(std::map<std::string, AnyCodable>{});
  std::map<std::string, AnyCodable> owned = raw->ownedFields.value_or(std::map<std::string, AnyCodable>{});
  // The owned names go with the project, or they would be left behind for settings that no longer
  // exist.
  for (const std::string& key : removed) {
    projects.erase(key);
    owned.erase(key);
  }
  for (const std::string& key : keys) {
    // The global key shares the set with the project ids but is no project, and was dealt with
    // above.
    if (key == globalSettingsKey) continue;
    replaceOrErase(projects, key, entry(file.byProject, key));
    // A project without owned names in the snapshot loses its entry on disk too, so that the next
    // load takes its settings whole. A key missing from the snapshot is erased from both maps.
    replaceOrErase(owned, key, file.ownedFields ? entry(*file.ownedFields, key) : nullptr);
  }
  raw->byProject = std::move(projects);
  raw->ownedFields = std::move(owned);
  Expected<std::string> written = sharedISO8601Encoder.encode(*raw);
  return written ? std::optional(std::move(*written)) : std::nullopt;
}

}  // namespace vorlix
