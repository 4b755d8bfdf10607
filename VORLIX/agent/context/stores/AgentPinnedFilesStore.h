#pragma once

// The files the user pinned into the agent's context, per project (the
// project id's upper-case text, or "__global__"), in pinned order, kept
// whole in "agent/pinned_files.json" (pretty, sorted keys) and written on
// the agent stores' write queue after each change. Main thread, but for
// `renderBlock`, which any thread may call.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Environment.h"
#include "base/Published.h"
#include "base/UUID.h"
#include "platform/JSONFileStore.h"

namespace vorlix {

class AgentPinnedFilesStore {
 public:
  using PinsByProject = std::map<std::string, std::vector<std::string>>;

  static constexpr std::string_view globalKey = "__global__";
  // Each pinned file shows at most this many bytes.
  static constexpr std::size_t renderLimit = 24'576;

  // Made on first use in the process's data folder.
  static AgentPinnedFilesStore& shared();

  explicit AgentPinnedFilesStore(const Environment& environment = Environment::process());
  AgentPinnedFilesStore(const AgentPinnedFilesStore&) = delete;
  AgentPinnedFilesStore& operator=(const AgentPinnedFilesStore&) = delete;

  static std::string key(const std::optional<UUID>& projectId);

  Published<PinsByProject> pinsByProject;
  JSONFileStore<PinsByProject> fileStore;

  // The project's list, empty when it has none.
  std::vector<std::string> paths(const std::optional<UUID>& projectId) const;
  // The trimmed path at the end of the list, unless it is empty or there.
  void pin(std::string_view path, const std::optional<UUID>& projectId);
  // Every entry equal to the path; an emptied list loses its key.
  void unpin(std::string_view path, const std::optional<UUID>& projectId);

  // The pinned-files section, none for no paths: "/" paths as they are,
  // "~" below the home folder, others below `folder` when it is given.
  static std::optional<std::string> renderBlock(const std::vector<std::string>& paths, std::string_view folder,
                                                const Environment& environment = Environment::process());

 private:
  void commit(PinsByProject pins);
};

}  // namespace vorlix
