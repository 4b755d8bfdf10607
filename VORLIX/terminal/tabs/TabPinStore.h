#pragma once

// The user's pinned tabs: a label, the folder the tab worked in and its
// title override, oldest first, kept in "pins.json" under the data folder.
// A change is published first and then written on a background queue, the
// writes in the order of the changes. Main thread.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "base/Environment.h"
#include "base/Published.h"
#include "base/SerialQueue.h"
#include "base/UUID.h"
#include "platform/JSONFileStore.h"

namespace vorlix {

class TabPinStore {
 public:
  struct PinEntry {
    UUID id;
    std::string displayName;
    std::optional<std::string> folderPath;
    std::optional<std::string> titleOverride;

    friend bool operator==(const PinEntry&, const PinEntry&) = default;
  };

  static constexpr std::string_view fileName = "pins.json";

  static TabPinStore& shared();

  // Loads the file (an undecodable one is reported and kept aside) and
  // writes the list back once.
  explicit TabPinStore(const Environment& environment = Environment::process());
  TabPinStore(const TabPinStore&) = delete;
  TabPinStore& operator=(const TabPinStore&) = delete;

  // Adds a pin unless `find` already gives one for the folder and override.
  void pin(std::string displayName, std::optional<std::string> folderPath, std::optional<std::string> titleOverride);
  // Two overrides decide alone; otherwise both folders must be present and
  // equal. So a tab with neither matches no pin.
  std::optional<PinEntry> find(const std::optional<std::string>& folderPath,
                               const std::optional<std::string>& titleOverride) const;
  bool isPinned(const std::optional<std::string>& folderPath, const std::optional<std::string>& titleOverride) const {
    return find(folderPath, titleOverride).has_value();
  }
  // Writes the file also when no pin had the id.
  void unpin(const UUID& id);
  // Returns once every write queued before it reached the file.
  void waitForSaves() { writer_.sync(); }

  Published<std::vector<PinEntry>> pins;

 private:
  void publish(std::vector<PinEntry> list);
  void save();

  // Before the writer, which finishes its queued writes when it goes.
  JSONFileStore<std::vector<PinEntry>> file_;
  SerialQueue writer_{"com.densworthy.vorlix.pins"};
};

void to_json(nlohmann::json& json, const TabPinStore::PinEntry& pin);
void from_json(const nlohmann::json& json, TabPinStore::PinEntry& pin);

}  // namespace vorlix
