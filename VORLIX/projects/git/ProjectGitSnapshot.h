#pragma once

// The values that pass between the project git state and its probes: what
// one folder's git state is (`ProjectGitSnapshot`, which the windows show),
// what a probe is for, and what it found.

#include <cstdint>
#include <optional>
#include <string>

#include "base/Date.h"
#include "base/UUID.h"
#include "terminal/windows/ProjectDirectory.h"

namespace vorlix {

// A workspace's merged-into-base answer, kept while its branch stays.
struct ProjectGitMergeCacheEntry {
  std::string branch;
  std::optional<bool> value;
  Date checkedAt;

  friend bool operator==(const ProjectGitMergeCacheEntry&, const ProjectGitMergeCacheEntry&) = default;
};

// A project's own folder, or a workspace's.
struct ProjectGitProbeTarget {
  enum class Kind : std::uint8_t { project, workspace };

  Kind kind = Kind::project;
  UUID id;

  static ProjectGitProbeTarget project(const UUID& id) { return {Kind::project, id}; }
  static ProjectGitProbeTarget workspace(const UUID& id) { return {Kind::workspace, id}; }

  friend auto operator<=>(const ProjectGitProbeTarget&, const ProjectGitProbeTarget&) = default;
};

struct ProjectGitProbeResult {
  ProjectGitProbeTarget target;
  // Nothing: the folder could not be probed.
  std::optional<ProjectGitSnapshot> snapshot;
  // The entry to keep for the target from now on; nothing: keep none.
  std::optional<ProjectGitMergeCacheEntry> mergeCache;
};

}  // namespace vorlix
