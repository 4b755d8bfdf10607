/*
 * Keeps the pinned tabs as a published list and mirrors it to a JSON file. The constructor loads
 * that file, or backs up bytes it cannot decode, and then queues a first save; pin and unpin edit
 * a copy of the list and pass it to publish, which sets it and queues a write on the serial
 * writer. Readers of the list see a change at once, while the file follows later, so code that
 * needs the file must call waitForSaves first.
 */
#include "terminal/tabs/TabPinStore.h"

#include <fcntl.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "base/FileDescriptor.h"
#include "base/SharedJSONCoders.h"
#include "platform/CorruptedBlobBackup.h"

namespace vorlix {

namespace {

// Nothing for a file that cannot be opened, so a missing file leads to no backup.
std::optional<std::string> fileBytes(const std::filesystem::path& file) {
  const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  return fd.valid() ? readAll(fd.get()) : std::nullopt;
}

// Overrides decide first: a pin with folder /F and override Y matches a tab in /F without an
// override, through the folder, but not one in /F with override Z.
bool matches(const TabPinStore::PinEntry& pin, const std::optional<std::string>& folderPath,
             const std::optional<std::string>& titleOverride) {
  if (titleOverride && pin.titleOverride) return *titleOverride == *pin.titleOverride;
  return folderPath && pin.folderPath && *folderPath == *pin.folderPath;
}

}  // namespace

TabPinStore& TabPinStore::shared() {
  // Never destroyed: a write may still be queued when statics go.
  static TabPinStore* const store = new TabPinStore();
  return *store;
}

TabPinStore::TabPinStore(const Environment& environment)
    : file_(std::string(fileName), sharedPrettyISO8601Encoder, sharedISO8601Decoder, environment) {
  if (std::optional<std::vector<PinEntry>> stored = file_.load()) {
    pins.set(std::move(*stored));
  } else if (const std::optional<std::string> bytes = fileBytes(file_.url)) {
    // The load reported the failure; the save below would replace the bytes.
    backupCorruptedBlob(*bytes, fileName, environment);
  }
  // Also after a failed load: a missing file is created, and undecodable bytes give way to an
  // empty array.
  save();
}

void TabPinStore::pin(std::string displayName, std::optional<std::string> folderPath,
                      std::optional<std::string> titleOverride) {
  if (isPinned(folderPath, titleOverride)) return;
  std::vector<PinEntry> list = pins.get();
  list.push_back({UUID(), std::move(displayName), std::move(folderPath), std::move(titleOverride)});
  publish(std::move(list));
}

std::optional<TabPinStore::PinEntry> TabPinStore::find(const std::optional<std::string>& folderPath,
                                                       const std::optional<std::string>& titleOverride) const {
  const std::vector<PinEntry>& list = pins.get();
  const auto found = std::ranges::find_if(list, [&](const PinEntry& pin) { return matches(pin, folderPath, titleOverride); });
  return found != list.end() ? std::optional(*found) : std::nullopt;
}

void TabPinStore::unpin(const UUID& id) {
  std::vector<PinEntry> list = pins.get();
  std::erase_if(list, [&](const PinEntry& pin) { return pin.id == id; });
  publish(std::move(list));
}

void TabPinStore::publish(std::vector<PinEntry> list) {
  if (list != pins.get()) pins.set(std::move(list));
  save();
}

void TabPinStore::save() {
  // The list is copied here on the calling thread, so the write sees this change as it was and
  // does not share `pins` with later ones.
  writer_.async([file = &file_, list = pins.get()] { file->save(list); });
}

void to_json(nlohmann::json& json, const TabPinStore::PinEntry& pin) {
  json = {{"id", pin.id.string()}, {"displayName", pin.displayName}};
  if (pin.folderPath) json["folderPath"] = *pin.folderPath;
  if (pin.titleOverride) json["titleOverride"] = *pin.titleOverride;
}

void from_json(const nlohmann::json& json, TabPinStore::PinEntry& pin) {
  const std::optional<UUID> id = UUID::fromString(json.at("id").get<std::string>());
  if (!id) throw std::invalid_argument("not a UUID: " + json.at("id").dump());
  pin.id = *id;
  pin.displayName = json.at("displayName").get<std::string>();
  const auto optionalText = [&json](const char* key) {
    const auto found = json.find(key);
    return found == json.end() || found->is_null() ? std::nullopt : std::optional(found->get<std::string>());
  };
  pin.folderPath = optionalText("folderPath");
  pin.titleOverride = optionalText("titleOverride");
}

}  // namespace vorlix
