#pragma once

// The folders agent file tools may reach: the call's working directory, the
// folder of the project the tool runs for, the current project's folder and
// the roots the user allowed for good or for this run. A path is allowed
// when it lies inside one of them as written, after its symbolic links are
// followed, and canonically; writes go to the canonical target. Refused
// paths are recorded for the safety shield. The home folder as a root does
// not cover its top-level dot entries (".ssh", ".bashrc", ".config"): those
// need a root of their own. Main thread.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Date.h"
#include "base/Defaults.h"
#include "base/Environment.h"
#include "base/Published.h"
#include "base/Task.h"
#include "base/UUID.h"

namespace vorlix {

class AgentSandbox {
 public:
  static constexpr std::string_view persistentRootsKey = "vorlix.agent.sandbox.persistentRoots";
  static constexpr std::size_t violationCapacity = 20;

  struct Violation {
    UUID id;
    // Normalised.
    std::string path;
    // The wire name of the tool that asked.
    std::string tool;
    Date at;

    friend bool operator==(const Violation&, const Violation&) = default;
  };

  struct Services {
    Defaults* defaults = nullptr;
    // The home folder of "~" and of the home's dot-entry rule.
    const Environment* environment = nullptr;
    // The current project's folder, possibly empty; none without one.
    std::function<std::optional<std::string>()> currentProjectFolder = nullptr;
  };

  // What a file tool learns before it reads or writes a path argument.
  struct ToolAccess {
    // The path the argument means; none when it is refused.
    std::optional<std::string> resolved = {};
    // For a write, where it goes; none when it is refused or not a write.
    std::optional<std::string> writePath = {};
    // The tool's error text when refused.
    std::optional<std::string> refusal = {};
  };

  // The folder of the project the running tool works for: bound by the code
  // that runs agent tools for the length of one run, and seen by the tasks
  // that run awaits.
  static const TaskLocal<std::optional<std::string>> boundProjectRoot;

  // Over the standard defaults, the process and the shared project store;
  // made on first use and never destroyed.
  static AgentSandbox& shared();

  // Loads the persistent roots, each normalised; the stored value is not
  // rewritten.
  explicit AgentSandbox(Services services);
  AgentSandbox(const AgentSandbox&) = delete;
  AgentSandbox& operator=(const AgentSandbox&) = delete;

  // Assigning a list publishes it and saves nothing.
  Published<std::vector<std::string>> persistentRoots;
  Published<std::vector<std::string>> sessionRoots;
  // Newest first, at most violationCapacity.
  Published<std::vector<Violation>> recentViolations;

  // The roots of a check, first occurrences only: the working directory (a
  // standardised path), the bound project root, the current project's
  // folder, the persistent roots, the session roots.
  std::vector<std::string> allowedRoots(const std::optional<std::string>& workingDirectory) const;
  // The standardised path `argument` means in `workingDirectory` ("~" and
  // "~/…" expanded, other tildes taken as names), when it is allowed; none
  // also for a missing or empty working directory.
  std::optional<std::string> resolvePath(std::string_view argument, std::string_view workingDirectory) const;
  bool isAllowed(std::string_view path, const std::optional<std::string>& workingDirectory) const;
  // The canonical form of a resolved path when it lies inside a root's
  // canonical form.
  std::optional<std::string> resolvedWriteURL(std::string_view resolved, std::string_view workingDirectory) const;
  // How every file tool asks: refused without a working directory (nothing
  // recorded), refused and recorded when the path is not allowed, refused
  // when a write has no canonical target inside a root.
  ToolAccess checkToolPath(std::string_view argument, std::string_view workingDirectory, std::string_view tool,
                           bool write);

  void recordViolation(std::string_view argument, std::string_view tool);
  // "Sandbox blocked: <normalised path> is outside the allowed roots. …"
  static std::string blockedMessage(std::string_view argument, const Environment& environment = Environment::process());

  void savePersistentRoots();
  // Each normalises the path; an empty or present one is not added. The
  // persistent list is saved after a successful add and after every remove.
  bool addSessionRoot(std::string_view path);
  bool addPersistentRoot(std::string_view path);
  void removeSessionRoot(std::string_view path);
  void removePersistentRoot(std::string_view path);

 private:
  // The home folder as written, with its links followed, and canonically.
  using HomeForms = std::array<std::optional<std::string>, 3>;
  // A root's spellings a path may be compared with.
  struct RootForms;
  std::vector<RootForms> rootForms(const std::optional<std::string>& workingDirectory) const;
  std::string normalized(std::string_view path) const;

  Services services_;
};

}  // namespace vorlix
