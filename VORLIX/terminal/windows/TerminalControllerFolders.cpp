/*
 * Reduces folder paths to comparable keys and uses them to find the part of a project that a path
 * belongs to. A key is made by unwrapping a file URL, normalizing the path and composing its
 * Unicode form. Both sides of a comparison go through the same steps, so a plain byte comparison
 * is enough.
 */
#include <cstddef>
#include <string_view>

#include "base/UnicodeNormalization.h"
#include "terminal/windows/PortProjectAttribution.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

constexpr std::string_view file_scheme = "file://";

// `key` is `folder` or lies inside it.
bool liesIn(std::string_view key, std::string_view folder) {
  if (key == folder) return true;
  // The slash check stops at folder borders: "/a/bc" starts with "/a/b" but is not inside it,
  // while "/a/b/c" is.
  return key.size() > folder.size() && key.starts_with(folder) && key[folder.size()] == '/';
}

// Percent escapes of a URL's path decoded; none for a broken escape.
std::optional<std::string> decodedPath(std::string_view path) {
  std::string decoded;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] != '%') {
      decoded.push_back(path[i]);
      continue;
    }
    // An escape needs two more characters: "a%4" ends too early and yields none.
    if (i + 2 >= path.size()) return std::nullopt;
    const auto hex = [](char digit) -> int {
      if (digit >= '0' && digit <= '9') return digit - '0';
      if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
      if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
      return -1;
    };
    const int high = hex(path[i + 1]);
    const int low = hex(path[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    // For "%2F" the digits are 2 and 15, so 2 * 16 + 15 = 47, a slash.
    decoded.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return decoded;
}

// A "file://" URL's path (after its host, when it names one); the text as
// it is when it is no such URL or does not parse.
std::string pathOfFileURL(const std::string& text) {
  if (!std::string_view(text).starts_with(file_scheme)) return text;
  const std::string_view rest = std::string_view(text).substr(file_scheme.size());
  const std::size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return text;
  return decodedPath(rest.substr(slash)).value_or(text);
}

}  // namespace

std::optional<std::string> TerminalController::normalizedFolderKey(const std::optional<std::string>& path) {
  if (!path) return std::nullopt;
  const std::optional<std::string> normal = PortProjectAttribution::normalizePath(pathOfFileURL(*path));
  if (!normal) return std::nullopt;
  // Composing makes a letter with a separate accent equal to its single-character form.
  return nfc(*normal);
}

std::optional<TerminalController::RailTag> TerminalController::railTag(const std::optional<std::string>& path,
                                                                        const TerminalProject& project) {
  const std::optional<std::string> key = normalizedFolderKey(path);
  if (!key) return std::nullopt;
  const ProjectWorkspace* deepest = nullptr;
  std::size_t deepest_length = 0;
  // Gives the loop an lvalue in both cases, so nothing is copied and `deepest` can point into
  // `project` after the loop.
  static const std::vector<ProjectWorkspace> no_workspaces;
  for (const ProjectWorkspace& workspace : project.workspaces ? *project.workspaces : no_workspaces) {
    const std::optional<std::string> folder = normalizedFolderKey(workspace.folderPath);
    if (!folder || !liesIn(*key, *folder)) continue;
    // All matches contain the key, so the longest is the innermost: for "/p/a/b/c", "/p/a/b" beats
    // "/p/a". On equal length the first stays.
    if (deepest == nullptr || folder->size() > deepest_length) {
      deepest = &workspace;
      deepest_length = folder->size();
    }
  }
  if (deepest != nullptr) return RailTag{deepest->id};
  const std::optional<std::string> projectFolder = normalizedFolderKey(project.folderPath);
  if (projectFolder && liesIn(*key, *projectFolder)) return RailTag{project.activeWorkspaceId};
  return std::nullopt;
}

}  // namespace vorlix
