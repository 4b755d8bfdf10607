// Where a project's checkout is and where its new worktrees go.

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/HomeRelativePath.h"
#include "base/TrimmedText.h"
#include "projects/ProjectStore.h"
#include "terminal/sidebar/RecentFolder.h"

namespace vorlix {
namespace {

// The overload with an error code returns false for a path that is missing or cannot be read,
// where the other one could throw.
bool isDirectory(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

struct ParentAndName {
  std::string parent;
  std::string name;
};

// As the path's own components say, trailing "/" aside: "/a/shop/" is "/a"
// and "shop", "/shop" is "/" and "shop"; none when either part is empty.
std::optional<ParentAndName> splitLastComponent(std::string path) {
  while (path.size() > 1 && path.ends_with('/')) path.pop_back();
  // A path without any slash has no parent to put a sibling in. For "/" the slash is at 0 and the
  // name after it is empty, so that gives none too.
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::nullopt;
  ParentAndName split{slash == 0 ? std::string("/") : path.substr(0, slash), path.substr(slash + 1)};
  if (split.parent.empty() || split.name.empty()) return std::nullopt;
  return split;
}

// Keeps a parent of "/" from doubling its slash: "/" and "shop-worktrees" give "/shop-worktrees".
std::string appendingComponent(const std::string& folder, const std::string& component) {
  return folder.ends_with('/') ? folder + component : folder + "/" + component;
}

}  // namespace

// The primary workspace goes first because folderPath changes with the active workspace. The path
// comes back trimmed but with any tilde still in it, so callers expand it themselves.
std::optional<std::string> ProjectStore::primaryCheckoutFolder(const TerminalProject& project) {
  if (project.workspaces) {
    const auto primary = std::ranges::find_if(*project.workspaces, &ProjectWorkspace::isPrimary);
    if (primary != project.workspaces->end()) {
      // A primary with a blank folder does not end the search; the project's own folder is tried
      // next.
      if (std::optional<std::string> folder = trimmedNonEmpty(primary->folderPath)) return folder;
    }
  }
  return project.folderPath ? trimmedNonEmpty(*project.folderPath) : std::nullopt;
}

// A folder chosen for the project wins and is not checked on disk. Otherwise the answer is a
// sibling of the checkout, or none when there is no checkout or it has no parent.
std::optional<std::string> ProjectStore::defaultWorkspacesFolder(const TerminalProject& project,
                                                                 const Environment& environment) {
  if (project.workspacesFolder) {
    if (const std::optional<std::string> chosen = trimmedNonEmpty(*project.workspacesFolder)) {
      return expandingTilde(*chosen, environment).string();
    }
  }
  const std::optional<std::string> checkout = primaryCheckoutFolder(project);
  if (!checkout) return std::nullopt;
  const std::optional<ParentAndName> split = splitLastComponent(expandingTilde(*checkout, environment).string());
  if (!split) return std::nullopt;
  std::string workspaces = appendingComponent(split->parent, split->name + "-workspaces");
  // An existing "-workspaces" folder stays in use. For /a/shop that is "/a/shop-workspaces" if it
  // is a directory, otherwise "/a/shop-worktrees", which need not exist yet.
  if (isDirectory(workspaces)) return workspaces;
  return appendingComponent(split->parent, split->name + "-worktrees");
}

std::optional<std::string> ProjectStore::workspacesFolderWarning(const TerminalProject& project,
                                                                 const Environment& environment) {
  const std::optional<std::string> folder = defaultWorkspacesFolder(project, environment);
  const std::optional<std::string> checkout = primaryCheckoutFolder(project);
  if (!folder || !checkout) return std::nullopt;
  // Both paths are standardized the same way before they are compared as text.
  const std::string inside = standardizedFolderPath(*folder, environment);
  const std::string primary = standardizedFolderPath(*checkout, environment);
  // The closing slash makes the match stop at a whole component: "/a/shop-worktrees" begins with
  // "/a/shop" but not with "/a/shop/", so it brings no warning.
  const std::string prefix = primary.ends_with('/') ? primary : primary + "/";
  if (inside == primary || inside.starts_with(prefix)) return std::string(workspacesFolderInsideWarning);
  return std::nullopt;
}

}  // namespace vorlix
