/*
 * Resolves a user's home, XDG and private temporary folders from an Environment, and makes private
 * folders on disk. Variables count only when they hold an absolute path; otherwise the lookup
 * falls back, in the XDG case to a fixed place under the home folder. The temporary folder is
 * sought in three steps, from the runtime folder through a shared per-user name to a fresh one
 * remembered for the life of the process.
 */
#include "base/UserFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace vorlix {

namespace {

struct XdgRule {
  std::string_view variable;
  std::string_view under_home;
};

// Indexed by the value of XdgFolder, so the rows must keep the order of that enum.
constexpr std::array<XdgRule, 4> xdg_rules = {{
    {"XDG_CONFIG_HOME", ".config"},
    {"XDG_DATA_HOME", ".local/share"},
    {"XDG_STATE_HOME", ".local/state"},
    {"XDG_CACHE_HOME", ".cache"},
}};

std::optional<std::filesystem::path> absolute(std::optional<std::string_view> text) {
  if (!text || !text->starts_with('/')) return std::nullopt;
  return std::filesystem::path(*text);
}

// A folder of `user`'s, not a link.
bool isOwnFolder(const std::filesystem::path& path, uid_t user) {
  // lstat does not follow links, so a link to a folder of the user's own is turned down too.
  struct stat status{};
  return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == user;
}

std::filesystem::path freshTemporaryDirectory(const Environment& environment) {
  // One per process and root, made the first time it is asked for.
  static std::mutex mutex;
  static std::map<std::pair<std::filesystem::path, uid_t>, std::filesystem::path> made;
  const std::lock_guard lock(mutex);
  // A failed attempt is not stored, so the next call tries again.
  const auto key = std::pair(environment.temporaryRoot, environment.user);
  if (const auto found = made.find(key); found != made.end()) return found->second;
  // mkdtemp replaces the X's in this buffer, which afterwards holds the real path. It makes the
  // folder with mode 0700.
  std::string name = (environment.temporaryRoot / ("vorlix-" + std::to_string(environment.user) + "-XXXXXX")).string();
  if (::mkdtemp(name.data()) == nullptr) return {};
  return made.emplace(key, name).first->second;
}

}  // namespace

std::optional<std::filesystem::path> homeFolder(const Environment& environment) {
  if (auto home = absolute(environment.variable("HOME"))) return home;
  if (!environment.accountHome) return std::nullopt;
  const std::optional<std::string> account = environment.accountHome(environment.user);
  if (!account) return std::nullopt;
  return absolute(*account);
}

std::optional<std::filesystem::path> xdgFolder(const Environment& environment, XdgFolder folder) {
  const XdgRule& rule = xdg_rules[static_cast<std::size_t>(folder)];
  if (auto set = absolute(environment.variable(rule.variable))) return set;
  const auto home = homeFolder(environment);
  if (!home) return std::nullopt;
  return *home / rule.under_home;
}

std::filesystem::path privateTemporaryDirectory(const Environment& environment) {
  if (const auto runtime = absolute(environment.variable("XDG_RUNTIME_DIR"));
      runtime && isOwnFolder(*runtime, environment.user)) {
    return *runtime;
  }
  const std::filesystem::path shared = environment.temporaryRoot / ("vorlix-" + std::to_string(environment.user));
  // Whoever made it first, it is used only if it is ours and no link; checked
  // and restricted through one descriptor, so it cannot be swapped meanwhile.
  ::mkdir(shared.c_str(), 0700);
  // The result of mkdir is ignored because this open decides: it fails on a link or on anything
  // that is not a folder.
  const int fd = ::open(shared.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    struct stat status{};
    // The order matters: the mode is changed only once the owner is known to be the user.
    const bool ours = ::fstat(fd, &status) == 0 && status.st_uid == environment.user && ::fchmod(fd, 0700) == 0;
    ::close(fd);
    if (ours) return shared;
  }
  return freshTemporaryDirectory(environment);
}

bool makePrivateFolders(const std::filesystem::path& folder) {
  std::filesystem::path path;
  for (const auto& part : folder) {
    // For "/a/b" this tries "/", "/a" and "/a/b" in turn. EEXIST is passed over even when a plain
    // file has the name, so the last part is checked after the loop.
    path /= part;
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat status{};
  if (::stat(folder.c_str(), &status) != 0) return false;
  if (!S_ISDIR(status.st_mode)) {
    // The stat succeeded, so errno has to be set by hand for the caller.
    errno = ENOTDIR;
    return false;
  }
  return true;
}

}  // namespace vorlix
