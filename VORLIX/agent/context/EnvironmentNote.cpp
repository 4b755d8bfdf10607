/*
 * Builds the one paragraph that tells the model where its commands run. The checks go from
 * container to pod, declared isolation and worktree, and the first that holds decides the text;
 * the host is the fallback. Files are looked up below the probe's root and variables in the
 * probe's environment, so a caller can substitute both.
 */
#include "agent/context/EnvironmentNote.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

namespace vorlix {

namespace {

constexpr std::string_view isolationVariable = "VORLIX_ISOLATION_PLATFORM";
// Matched as substrings of the cgroup text, so "docker-abc.scope" counts as docker.
constexpr std::array<std::string_view, 6> containerRuntimes = {"docker", "containerd", "kubepods",
                                                               "libpod", "lxc",        "podman"};
// Compared whole and case-sensitively; "Docker" would count as not recognised.
constexpr std::array<std::string_view, 6> recognisedIsolations = {"docker",      "podman", "kubernetes",
                                                                  "firecracker", "gvisor", "lxc"};

// Gives nullopt when the file cannot be opened, which callers treat as no evidence.
std::optional<std::string> environmentFileText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// The error_code overload reports a failed lookup as false instead of throwing.
bool pathExists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

bool inContainer(const std::filesystem::path& root) {
  // The joined paths have no leading slash, since an absolute right-hand path would replace the
  // root.
  if (pathExists(root / ".dockerenv") || pathExists(root / "run/.containerenv")) return true;
  const std::optional<std::string> cgroup = environmentFileText(root / "proc/1/cgroup");
  return cgroup && std::ranges::any_of(containerRuntimes, [&](std::string_view runtime) {
           return cgroup->find(runtime) != std::string::npos;
         });
}

bool isWorktree(const std::optional<std::string>& folder) {
  if (!folder || folder->empty()) return false;
  const std::filesystem::path dotGit = std::filesystem::path(*folder) / ".git";
  std::error_code error;
  // An ordinary clone has a directory here, while a linked worktree has a file that starts with
  // "gitdir:".
  if (!std::filesystem::is_regular_file(dotGit, error)) return false;
  const std::optional<std::string> text = environmentFileText(dotGit);
  return text && text->starts_with("gitdir:");
}

}  // namespace

std::string environmentNote(const std::optional<std::string>& folder, const EnvironmentProbe& probe) {
  if (inContainer(probe.systemRoot)) {
    return "Environment: you run inside a container. Changes outside mounted folders are contained and "
           "discarded when it exits.";
  }
  if (probe.environment.variable("KUBERNETES_SERVICE_HOST")) {
    return "Environment: you run inside a Kubernetes pod. Changes outside mounted volumes are contained and "
           "discarded when the pod exits.";
  }
  // A variable set to an empty string counts as no declaration.
  if (const std::optional<std::string_view> declared = probe.environment.variable(isolationVariable);
      declared && !declared->empty()) {
    // An unknown name is still quoted in the note, but with a caution added.
    const bool recognised = std::ranges::find(recognisedIsolations, *declared) != recognisedIsolations.end();
    return "Environment: this environment is declared isolated (" + std::string(*declared) +
           (recognised ? ")." : ", a kind not recognised here; treat its isolation as unverified).") +
           " Changes are expected to stay inside it.";
  }
  if (isWorktree(folder)) {
    return "Environment: the project folder is a git worktree checkout. It shares its repository with other "
           "checkouts and is not a sandbox: changes are real.";
  }
  return "Environment: you run directly on the user's machine (the host). Changes are real and not contained.";
}

}  // namespace vorlix
