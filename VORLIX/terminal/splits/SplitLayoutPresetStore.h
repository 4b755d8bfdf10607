#pragma once

// The saved layouts, bucketed by project: a project's bucket is its id in
// upper case, layouts saved without one go to "_global_". Kept whole under
// one user-defaults key and written on every change. Main thread.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/Defaults.h"
#include "base/Environment.h"
#include "base/Published.h"
#include "base/UUID.h"
#include "base/UndoManager.h"
#include "terminal/splits/SplitLayoutPreset.h"

namespace vorlix {

class SplitLayoutPresetStore {
 public:
  using Buckets = std::map<std::string, std::vector<SplitLayoutPreset>>;

  static constexpr const char* defaultsKey = "vorlix.splits.layoutPresets";
  static constexpr const char* globalBucket = "_global_";

  // The installed store, else one made on first use over the standard
  // defaults.
  static SplitLayoutPresetStore& shared();
  // None puts the standard one back. The caller keeps it alive while
  // installed.
  static void install(SplitLayoutPresetStore* store);

  // Loads what `defaults` holds; bytes that do not decode are backed up
  // under the data folder of `environment` and the store starts empty.
  explicit SplitLayoutPresetStore(Defaults& defaults, const Environment& environment = Environment::process());
  SplitLayoutPresetStore(const SplitLayoutPresetStore&) = delete;
  SplitLayoutPresetStore& operator=(const SplitLayoutPresetStore&) = delete;

  Published<Buckets> presetsByProject;

  static std::string bucketKey(const std::optional<UUID>& project);

  // Empty when the bucket does not exist.
  std::vector<SplitLayoutPreset> presets(const std::optional<UUID>& project) const;
  // A blank name becomes "Layout N", N one past the bucket's count.
  SplitLayoutPreset savePreset(const std::string& name, const std::optional<UUID>& project,
                               const SplitLayoutShape& shape);
  // A missing bucket is left alone; an existing one is written back even
  // when nothing was removed.
  void deletePreset(const UUID& id, const std::optional<UUID>& project);
  // As deletePreset, with a "Delete Split Preset" step on `undo` when
  // something was removed.
  void deletePresetUndoably(const UUID& id, const std::optional<UUID>& project, UndoManager& undo);
  // Drops the project's bucket; saved only when there was one.
  void removeProject(const UUID& project);
  void replaceAll(Buckets buckets);
  // A value that does not encode writes nothing.
  void persist();

 private:
  Defaults* defaults_;
};

}  // namespace vorlix
