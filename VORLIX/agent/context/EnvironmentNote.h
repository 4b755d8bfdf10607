#pragma once

// The "Environment: " paragraph of the system context: where the agent's
// commands run (a container, a Kubernetes pod, a declared isolation, a git
// worktree or the host), so that the model knows what its changes touch.

#include <filesystem>
#include <optional>
#include <string>

#include "base/Environment.h"

namespace vorlix {

struct EnvironmentProbe {
  Environment environment = Environment::process();
  // Where "/.dockerenv", "/run/.containerenv" and "/proc/1/cgroup" are looked for.
  std::filesystem::path systemRoot = "/";
};

// Never empty; always begins "Environment: ".
std::string environmentNote(const std::optional<std::string>& folder, const EnvironmentProbe& probe = {});

}  // namespace vorlix
