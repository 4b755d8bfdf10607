#pragma once

// A chat's dry run: while its overlay is active, file writes are staged in
// memory instead of reaching the disk, reads prefer what was staged, and the
// staged files can be shown as unified diffs against the disk, applied
// through the safe atomic write, or discarded. Nothing of it is saved. One
// overlay per chat; callers without a chat share one. Main thread only.

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "agent/snapshots/AgentSnapshotStore.h"
#include "base/Date.h"
#include "base/Environment.h"
#include "base/Published.h"
#include "base/Task.h"
#include "base/UUID.h"

namespace vorlix {

class AgentOverlayFS {
 public:
  struct Overlay {
    // Canonical absolute path → the file's complete new contents.
    std::map<std::string, std::string> writes;
    Date startedAt;

    friend bool operator==(const Overlay&, const Overlay&) = default;
  };

  // Staging past the cap (the only case); the overlay is unchanged.
  struct StageError : std::runtime_error {
    enum class Kind { overlayFull };

    explicit StageError(Kind kind);

    Kind kind;
  };

  struct ApplyResult {
    std::vector<std::string> written;
    std::vector<std::string> failures;
  };

  struct Services {
    const Environment* environment = nullptr;
    AgentSnapshotStore* snapshots = nullptr;
    // The program that renders a diff.
    std::string diffProgram = "/usr/bin/diff";
  };

  static constexpr std::size_t stagedByteCap = 32 * 1024 * 1024;
  static constexpr const char* emptyDiff = "<overlay empty \u2014 nothing staged>";

  explicit AgentOverlayFS(Services services);
  // Over the process's environment and the shared snapshot store.
  static AgentOverlayFS& shared();

  // The key of calls that carry no chat.
  const UUID anonymousKey;
  Published<std::map<UUID, Overlay>> overlays;

  bool isActive(const std::optional<UUID>& sessionId) const;
  // A new empty overlay, replacing the key's.
  void begin(const std::optional<UUID>& sessionId);
  // Ignored without an overlay; throws StageError past the cap.
  void stage(const std::string& path, const std::string& contents, const std::optional<UUID>& sessionId);
  std::optional<std::string> stagedContents(const std::string& path, const std::optional<UUID>& sessionId) const;
  // Ascending.
  std::vector<std::string> stagedPaths(const std::optional<UUID>& sessionId) const;
  // Rendered off the main thread, from the writes as they were when called.
  Task<std::string> diff(const std::optional<UUID>& sessionId) const;
  // Each staged file in path order; the overlay closes when all were
  // written, else keeps exactly the files that failed.
  ApplyResult apply(const std::optional<UUID>& sessionId);
  // How many files were staged; 0 without an overlay.
  std::size_t discard(const std::optional<UUID>& sessionId);

  // Any thread: the diffs of the files one after another, in path order.
  std::string renderDiffs(const std::map<std::string, std::string>& writes) const;
  // Any thread: one file's diff against the disk ("/dev/null" when nothing
  // is there), or a text saying why there is none.
  std::string unifiedDiff(const std::string& path, const std::string& staged) const;

  // What `stage` and `stagedContents` look a path up by.
  static std::string canonicalPath(const std::string& path);

 private:
  UUID keyOf(const std::optional<UUID>& sessionId) const { return sessionId.value_or(anonymousKey); }
  const Overlay* overlayOf(const std::optional<UUID>& sessionId) const;
  std::optional<std::string> applyOne(const std::string& path, const std::string& contents);

  Services services_;
};

}  // namespace vorlix
