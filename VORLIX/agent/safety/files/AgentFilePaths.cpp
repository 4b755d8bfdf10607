/*
 * Turns path strings into the forms that containment checks compare, by splitting them into
 * component lists, editing the lists and joining them again. The lexical route never looks at
 * links, so "/link/../x" becomes "/x" wherever the link points. The link-following route starts
 * from that lexical form and asks the file system about one growing prefix at a time. Nothing is
 * remembered between calls.
 */
#include "agent/safety/files/AgentFilePaths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "base/UserFolders.h"

namespace vorlix::AgentFilePaths {

namespace {

constexpr int max_link_hops = 40;

// The names of a path's components, empty ones and "." dropped.
std::vector<std::string> componentsOf(std::string_view path) {
  std::vector<std::string> names;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    if (!name.empty() && name != ".") names.emplace_back(name);
    path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
  }
  return names;
}

std::string joined(const std::vector<std::string>& names) {
  if (names.empty()) return "/";
  std::string path;
  for (const std::string& name : names) path += "/" + name;
  return path;
}

std::string processDirectory() {
  std::error_code error;
  const std::filesystem::path directory = std::filesystem::current_path(error);
  return error ? std::string("/") : directory.string();
}

std::optional<std::string> accountHome(const std::string& name) {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf may answer -1 for "no fixed limit", so 16384 is the starting size then. ERANGE doubles
  // the buffer up to 1048576 bytes; a record too big even for that counts as no home.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  for (;;) {
    passwd entry{};
    passwd* found = nullptr;
    const int error = ::getpwnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found);
    if (error == ERANGE && buffer.size() < (1U << 20)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (error != 0 || found == nullptr || found->pw_dir == nullptr) return std::nullopt;
    return std::string(found->pw_dir);
  }
}

std::optional<std::string> linkTarget(const std::string& path, const struct stat& status) {
  // The extra byte exposes a target longer than reported: with st_size 10 the buffer is 11, and a
  // readlink answer of 11 is refused. Some file systems report size 0 for links, hence the 255.
  std::string target(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1, '\0');
  const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
  // A target that grew since the lstat is not trusted.
  if (length < 0 || static_cast<std::size_t>(length) >= target.size()) return std::nullopt;
  target.resize(static_cast<std::size_t>(length));
  return target;
}

}  // namespace

std::string standardized(std::string_view path) {
  if (path.empty()) return {};
  std::string absolute = path.starts_with('/') ? std::string(path) : processDirectory() + "/" + std::string(path);
  std::vector<std::string> names;
  for (std::string& name : componentsOf(absolute)) {
    if (name != "..") {
      names.push_back(std::move(name));
    } else if (!names.empty()) {
      names.pop_back();
    }
  }
  return joined(names);
}

std::string expandingTilde(std::string_view path, const Environment& environment) {
  if (!path.starts_with('~')) return std::string(path);
  const std::size_t slash = path.find('/');
  // For "~ann/x" the slash is at 4, so three characters from index 1 give "ann"; "~/x" gives an
  // empty name.
  const std::string name(path.substr(1, slash == std::string_view::npos ? std::string_view::npos : slash - 1));
  std::optional<std::string> home;
  if (name.empty()) {
    if (const auto folder = homeFolder(environment)) home = folder->string();
  } else {
    home = accountHome(name);
  }
  if (!home) return std::string(path);
  return *home + std::string(slash == std::string_view::npos ? std::string_view() : path.substr(slash));
}

std::string normalized(std::string_view path, const Environment& environment) {
  return standardized(expandingTilde(path, environment));
}

std::string resolvingSymlinks(std::string_view path) {
  const std::string written = standardized(path);
  if (written.empty()) return written;
  const std::vector<std::string> names = componentsOf(written);
  std::deque<std::string> pending(names.begin(), names.end());
  std::vector<std::string> resolved;
  int hops = 0;
  // `resolved` holds the components already examined and `pending` those still to come, targets of
  // links included.
  while (!pending.empty()) {
    std::string name = std::move(pending.front());
    pending.pop_front();
    if (name == "..") {
      if (!resolved.empty()) resolved.pop_back();
      continue;
    }
    resolved.push_back(std::move(name));
    const std::string candidate = joined(resolved);
    struct stat status {};
    // A name that cannot be examined stays as written, and the loop goes on, since a later ".."
    // may still remove it.
    if (::lstat(candidate.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) continue;
    const std::optional<std::string> target = linkTarget(candidate, status);
    // Gives back the lexical form rather than a half-resolved one; a link cycle ends here on its
    // 41st hop.
    if (!target || ++hops > max_link_hops) return written;
    resolved.pop_back();
    // A relative target starts from the link's folder: with "/a/l" linking to "../b", "/a/l/x"
    // leaves "a" resolved and "..", "b", "x" pending, giving "/b/x".
    if (target->starts_with('/')) resolved.clear();
    const std::vector<std::string> inserted = componentsOf(*target);
    pending.insert(pending.begin(), inserted.begin(), inserted.end());
  }
  return joined(resolved);
}

bool isInside(std::string_view path, std::string_view root) {
  if (path == root) return true;
  if (root.empty() || !path.starts_with(root)) return false;
  // `path` is longer than `root` here, so the index is valid.
  return root.ends_with('/') || path[root.size()] == '/';
}

}  // namespace vorlix::AgentFilePaths
