/*
 * Decides whether a path named by an agent tool may be read or written, by comparing it with a set
 * of allowed roots. A tool's argument is first made absolute against the working directory, then
 * checked in its written, link-resolved and canonical forms; a write also needs a canonical target
 * inside a canonical root. Roots are gathered afresh for each check from the working directory,
 * the bound and current projects, and the stored and session lists. Refused arguments yield a
 * message for the caller, and a path that fails to resolve is also recorded in the list of recent
 * violations.
 */
#include "agent/safety/files/AgentSandbox.h"

#include <algorithm>
#include <array>
#include <utility>

#include "agent/safety/files/AgentFilePaths.h"
#include "agent/safety/files/AgentSafeWrite.h"
#include "projects/ProjectStore.h"

namespace vorlix {

namespace {

using AgentFilePaths::isInside;

void appendOnce(std::vector<std::string>& roots, std::string root) {
  if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(std::move(root));
}

}  // namespace

const TaskLocal<std::optional<std::string>> AgentSandbox::boundProjectRoot;

// R as written, R with its links followed, and its canonical form; and for
// the home folder's spellings, the rule that its dot entries lie outside it.
struct AgentSandbox::RootForms {
  std::string written;
  std::string linked;
  std::optional<std::string> canonical;
  HomeForms home;

  // The home folder is recognised under its written, link-resolved or canonical spelling, so a
  // root that reaches it by another route gets the same dot-entry rule.
  bool isHome(const std::string& form) const { return std::find(home.begin(), home.end(), form) != home.end(); }

  // Whether `path` lies inside `form` and, when the form is the home
  // folder, not inside one of its dot entries.
  bool covers(const std::string& path, const std::string& form) const {
    if (!isInside(path, form)) return false;
    if (path.size() == form.size() || !isHome(form)) return true;
    // Finds the first character below the form. For "/home/u" that is index 8, so "/home/u/.x/k"
    // is refused and "/home/u/src" is covered. A root such as "/home/u/.x" is not the home folder,
    // so the rule does not apply to it.
    const std::size_t name = form.ends_with('/') ? form.size() : form.size() + 1;
    return path[name] != '.';
  }
  bool coversWrittenOrLinked(const std::string& path) const { return covers(path, written) || covers(path, linked); }
};

AgentSandbox& AgentSandbox::shared() {
  // Initialised once, even with several threads calling, and never deleted, so it stays usable
  // while other static objects are destroyed at exit.
  static AgentSandbox* const sandbox =
      new AgentSandbox(Services{.defaults = &Defaults::standard(),
                                .environment = &Environment::process(),
                                .currentProjectFolder = []() -> std::optional<std::string> {
                                  const std::optional<TerminalProject> project =
                                      ProjectStore::shared().currentProject();
                                  return project ? project->folderPath : std::nullopt;
                                }});
  return *sandbox;
}

AgentSandbox::AgentSandbox(Services services) : services_(std::move(services)) {
  std::vector<std::string> roots;
  if (const auto stored = services_.defaults->arrayValue(persistentRootsKey)) {
    for (const DefaultsValue& value : *stored) {
      const std::string* const path = value.get<std::string>();
      // Only a list of strings is a list of roots.
      if (path == nullptr) {
        // Roots read before the odd value go too: "/a", 7, "/b" leaves no persistent roots.
        roots.clear();
        break;
      }
      roots.push_back(normalized(*path));
    }
  }
  persistentRoots.set(std::move(roots));
}

std::string AgentSandbox::normalized(std::string_view path) const {
  return AgentFilePaths::normalized(path, *services_.environment);
}

std::vector<std::string> AgentSandbox::allowedRoots(const std::optional<std::string>& workingDirectory) const {
  std::vector<std::string> roots;
  if (workingDirectory) appendOnce(roots, AgentFilePaths::standardized(*workingDirectory));
  if (const std::optional<std::string> bound = boundProjectRoot.get(); bound && !bound->empty()) {
    appendOnce(roots, normalized(*bound));
  }
  if (services_.currentProjectFolder) {
    if (const std::optional<std::string> folder = services_.currentProjectFolder(); folder && !folder->empty()) {
      appendOnce(roots, normalized(*folder));
    }
  }
  // The persistent roots loaded at construction are already normalised, so both lists are added as
  // they stand.
  for (const std::string& root : persistentRoots.get()) appendOnce(roots, root);
  for (const std::string& root : sessionRoots.get()) appendOnce(roots, root);
  // An empty working directory or stored entry normalises to an empty string, which names no
  // folder.
  std::erase(roots, std::string());
  return roots;
}

std::vector<AgentSandbox::RootForms> AgentSandbox::rootForms(const std::optional<std::string>& workingDirectory) const {
  const std::string home = normalized("~");
  // Worked out once per call and copied into every root's forms, because each root may turn out to
  // be the home folder.
  const HomeForms home_forms{home, AgentFilePaths::resolvingSymlinks(home),
                             AgentSafeWrite::nearestExistingAncestor(home)};
  std::vector<RootForms> forms;
  for (const std::string& root : allowedRoots(workingDirectory)) {
    forms.push_back(RootForms{.written = root,
                              .linked = AgentFilePaths::resolvingSymlinks(root),
                              .canonical = AgentSafeWrite::nearestExistingAncestor(root),
                              .home = home_forms});
  }
  return forms;
}

std::optional<std::string> AgentSandbox::resolvePath(std::string_view argument,
                                                     std::string_view workingDirectory) const {
  if (workingDirectory.empty()) return std::nullopt;
  const std::string base = AgentFilePaths::standardized(workingDirectory);
  std::string path(argument);
  // Only the user's own tilde is expanded here; "~name/x" is taken as a relative path below the
  // working directory.
  if (argument == "~" || argument.starts_with("~/"))
    path = AgentFilePaths::expandingTilde(argument, *services_.environment);
  // A base of "/" gives "//x" here, and the standardising that follows removes the doubled slash.
  if (!path.starts_with('/')) path = path.empty() ? base : base + "/" + path;
  path = AgentFilePaths::standardized(path);
  // Checked after ".." is cancelled, so "../x" is judged by where it ends up. The base is passed
  // on as a root of its own.
  if (!isAllowed(path, base)) return std::nullopt;
  return path;
}

bool AgentSandbox::isAllowed(std::string_view path, const std::optional<std::string>& workingDirectory) const {
  const std::string written = AgentFilePaths::standardized(path);
  const std::string linked = AgentFilePaths::resolvingSymlinks(path);
  const std::optional<std::string> canonical = AgentSafeWrite::nearestExistingAncestor(std::string(path));
  // A path whose nearest existing ancestor cannot be resolved, such as one through a dangling
  // link, is refused whatever the roots are.
  if (written.empty() || !canonical) return false;
  // One and the same root has to cover all three forms. With root "/p" and "/p/l" linking to
  // "/etc", "/p/l/x" is inside as written but "/etc/x" is not, so it is refused.
  return std::ranges::any_of(rootForms(workingDirectory), [&](const RootForms& forms) {
    // A root that has no canonical form is represented by its link-resolved one.
    const std::string& canonical_root = forms.canonical ? *forms.canonical : forms.linked;
    return forms.coversWrittenOrLinked(written) && forms.coversWrittenOrLinked(linked) &&
           (forms.covers(*canonical, canonical_root) || forms.coversWrittenOrLinked(*canonical));
  });
}

std::optional<std::string> AgentSandbox::resolvedWriteURL(std::string_view resolved,
                                                          std::string_view workingDirectory) const {
  // Stricter than isAllowed: canonical is compared with canonical only, and a root without that
  // form is skipped. The canonical path is what comes back, so the caller writes to a name whose
  // existing links are already resolved.
  const std::optional<std::string> canonical = AgentSafeWrite::nearestExistingAncestor(std::string(resolved));
  if (!canonical) return std::nullopt;
  // An empty directory is passed as none, which leaves the remaining roots to decide.
  const std::optional<std::string> directory =
      workingDirectory.empty() ? std::nullopt : std::optional(AgentFilePaths::standardized(workingDirectory));
  for (const RootForms& forms : rootForms(directory)) {
    if (forms.canonical && forms.covers(*canonical, *forms.canonical)) return canonical;
  }
  return std::nullopt;
}

AgentSandbox::ToolAccess AgentSandbox::checkToolPath(std::string_view argument, std::string_view workingDirectory,
                                                     std::string_view tool, bool write) {
  const Environment& environment = *services_.environment;
  if (workingDirectory.empty()) return {.refusal = blockedMessage(argument, environment)};
  const std::optional<std::string> resolved = resolvePath(argument, workingDirectory);
  if (!resolved) {
    recordViolation(argument, tool);
    return {.refusal = blockedMessage(argument, environment)};
  }
  if (!write) return {.resolved = resolved};
  // Resolving is enough for a read; a write must also pass this second check, and `writePath` is
  // set only when it does.
  const std::optional<std::string> target = resolvedWriteURL(*resolved, workingDirectory);
  if (!target) return {.resolved = resolved, .refusal = blockedMessage(argument, environment)};
  return {.resolved = resolved, .writePath = target};
}

void AgentSandbox::recordViolation(std::string_view argument, std::string_view tool) {
  std::vector<Violation> violations = recentViolations.get();
  // Newest first, so cutting the list to its capacity drops the oldest entries.
  violations.insert(
      violations.begin(),
      Violation{.id = UUID(), .path = normalized(argument), .tool = std::string(tool), .at = Date::now()});
  if (violations.size() > violationCapacity) violations.resize(violationCapacity);
  recentViolations.set(std::move(violations));
}

std::string AgentSandbox::blockedMessage(std::string_view argument, const Environment& environment) {
  return "Sandbox blocked: " + AgentFilePaths::normalized(argument, environment) +
         " is outside the allowed roots. Ask the user to add it via the Agent gear menu → Allowed folders…, or work "
         "within the project root.";
}

}  // namespace vorlix
