#pragma once

// Tabs the user archived: a name, the folder the tab worked in and when it
// was archived, newest first, kept as one JSON array under one user-defaults
// key. A record can be reopened as a new tab, deleted with an undo step or
// dropped. Every change is published and then saved. Main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "base/Date.h"
#include "base/Defaults.h"
#include "base/Environment.h"
#include "base/Published.h"
#include "base/UUID.h"
#include "bridge/SurfaceConfiguration.h"

namespace vorlix {

class PlatformWindow;

struct ArchivedTab {
  UUID id;
  // Trimmed, never empty.
  std::string name;
  std::optional<std::string> folderPath;
  Date archivedAt;

  friend bool operator==(const ArchivedTab&, const ArchivedTab&) = default;
};

void to_json(nlohmann::json& json, const ArchivedTab& tab);
void from_json(const nlohmann::json& json, ArchivedTab& tab);

class ArchiveStore {
 public:
  using Clock = std::function<Date()>;

  static constexpr const char* defaultsKey = "vorlix.sidebar.archivedTabs";
  static constexpr const char* backupLabel = "archive";
  static constexpr std::string_view deleteActionName = "Delete Archived Tab";

  // Made and loaded on first use, over the standard defaults.
  static ArchiveStore& shared();

  // Loads what `defaults` holds; bytes that do not decode are backed up
  // under the data folder of `environment` and stay stored until the next
  // change, and the list starts empty.
  explicit ArchiveStore(Defaults& defaults, const Environment& environment = Environment::process(),
                        Clock clock = Date::now);
  ArchiveStore(const ArchiveStore&) = delete;
  ArchiveStore& operator=(const ArchiveStore&) = delete;

  Published<std::vector<ArchivedTab>> archives;

  // Records a tab in front; a blank name becomes "Tab".
  ArchivedTab archive(std::string_view name, std::optional<std::string> folderPath);
  // Drops the record without an undo step; false for an unknown id.
  bool remove(const UUID& id);
  // Drops the record with a "Delete Archived Tab" step over the whole list
  // on the application's undo manager (none without an application); the
  // undo puts back the whole list from before. (`delete` is a keyword.)
  bool deleteArchive(const UUID& id);
  // Opens the record as a new tab of `window` (none: the preferred terminal
  // window) titled with its name, then drops it. False, keeping the record,
  // for an unknown id or without an application or a window; a window that
  // takes no tab keeps the record too.
  bool restore(const UUID& id, const PlatformWindow* window = nullptr);
  // What a restored record's tab opens with: only the working directory,
  // and that only for a non-empty folder.
  static SurfaceConfiguration restoreConfiguration(const ArchivedTab& record);
  // A list that does not encode leaves the stored one as it was.
  void save();

 private:
  void assign(std::vector<ArchivedTab> list);

  Defaults* defaults_;
  Clock clock_;
  // Undo steps outlive a store only in tests; they then do nothing.
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace vorlix
