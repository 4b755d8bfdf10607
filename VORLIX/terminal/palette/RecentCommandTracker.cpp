/*
 * Keeps the recent list in memory and its stored copy in step. The constructor tries the stored
 * JSON, then a native array, and otherwise backs up whatever bytes are there; `record` reorders
 * the list, publishes it and saves it.
 */
#include "terminal/palette/RecentCommandTracker.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/CodableUserDefaultsStore.h"
#include "base/SharedJSONCoders.h"
#include "base/TrimmedText.h"
#include "platform/CorruptedBlobBackup.h"

namespace vorlix {

namespace {

CodableUserDefaultsStore<std::vector<std::string>> recentDefaults(Defaults& defaults) {
  return {RecentCommandTracker::defaultsKey, defaults, sharedStoreEncoder, sharedStoreDecoder};
}

// The list as older versions stored it: a plain array of texts.
std::optional<std::vector<std::string>> nativeList(const Defaults& defaults) {
  const std::optional<DefaultsValue::Array> array = defaults.arrayValue(RecentCommandTracker::defaultsKey);
  if (!array) return std::nullopt;
  std::vector<std::string> texts;
  for (const DefaultsValue& value : *array) {
    const auto* text = value.get<std::string>();
    // One element that is not text rejects the whole array instead of shortening the list.
    if (text == nullptr) return std::nullopt;
    texts.push_back(*text);
  }
  return texts;
}

}  // namespace

RecentCommandTracker& RecentCommandTracker::shared() {
  static RecentCommandTracker tracker(Defaults::standard());
  return tracker;
}

RecentCommandTracker::RecentCommandTracker(Defaults& defaults, const Environment& environment)
    : defaults_(&defaults) {
  if (auto stored = recentDefaults(defaults).load()) {
    recent.set(std::move(*stored));
    return;
  }
  if (auto native = nativeList(defaults)) {
    recent.set(std::move(*native));
    // Saved at once, so the next start finds JSON and takes the first branch.
    save();
    return;
  }
  // The reader has logged the failure; keep the bytes before the next save replaces them.
  if (const auto bytes = defaults.dataValue(defaultsKey)) {
    backupCorruptedBlob(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), backupLabel,
                        environment);
  }
}

void RecentCommandTracker::record(std::string_view command) {
  const std::optional<std::string> trimmed = trimmedNonEmpty(command);
  if (!trimmed) return;
  std::vector<std::string> updated = recent.get();
  // Erases every equal entry, so duplicates from a loaded list go too: recording b into b, a, b
  // gives b, a.
  std::erase(updated, *trimmed);
  updated.insert(updated.begin(), *trimmed);
  // Cuts from the back, where the oldest are; a loaded list of 60 comes down to 50 here.
  if (updated.size() > maxRecent) updated.resize(maxRecent);
  recent.set(std::move(updated));
  save();
}

void RecentCommandTracker::save() const { recentDefaults(*defaults_).save(recent.get()); }

}  // namespace vorlix
