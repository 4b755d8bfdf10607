/*
 * Turns a folder into the branch label of the repository around it. branch finds HEAD through
 * headFile, compares its modification time with the cached one, and on a difference has readBranch
 * read the file and remember store the outcome, a missing label included. The cache and its order
 * list are shared under one mutex, which branch holds for the whole lookup; headFile and
 * readBranch touch neither and need no lock.
 */
#include "terminal/runtime/GitVenvDetector.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "base/FileDescriptor.h"
#include "base/Utf8.h"

namespace vorlix {
namespace {

// HEAD and ".git" files are a line; nothing longer than this is read of them.
constexpr std::size_t git_file_limit = 1 << 16;

// The text of a regular file. Anything else, a FIFO above all, is not
// read: a read that never ends would stop every later lookup.
std::optional<std::string> readGitFile(const std::filesystem::path& path) {
  // Without O_NONBLOCK, opening a FIFO would itself wait for a writer, before the type could be
  // checked. The check uses the open descriptor, so it concerns the very file that is read.
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat status{};
  if (!file.valid() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  std::optional<std::string> text = readAll(file.get(), git_file_limit);
  if (!text || !isValidUtf8(*text)) return std::nullopt;
  return text;
}

std::string_view trimmed(std::string_view text, std::string_view characters) {
  const std::size_t start = text.find_first_not_of(characters);
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(characters) - start + 1);
}

constexpr std::string_view blanks = " \t";
constexpr std::string_view white_space = " \t\n\r\v\f";

// The folder a ".git" file's first line names, as written.
std::optional<std::string> gitdirTarget(const std::filesystem::path& git_file) {
  const std::optional<std::string> text = readGitFile(git_file);
  if (!text) return std::nullopt;
  const std::string_view all = *text;
  const std::size_t first = all.find_first_not_of('\n');
  if (first == std::string_view::npos) return std::nullopt;
  // With no further newline, find gives npos, and npos - first still exceeds what is left, so
  // substr runs to the end.
  const std::string_view line = all.substr(first, all.find('\n', first) - first);
  constexpr std::string_view prefix = "gitdir:";
  if (!line.starts_with(prefix)) return std::nullopt;
  return std::string(trimmed(line.substr(prefix.size()), blanks));
}

// The folder as a path without "." and ".." components or a closing slash.
std::filesystem::path standardized(const std::filesystem::path& directory) {
  std::error_code error;
  // Works on the text of the path: symbolic links are not resolved and the folder need not exist.
  std::filesystem::path path = std::filesystem::absolute(directory, error).lexically_normal();
  // "/a/b/" has no file name and becomes "/a/b". Left as it was, its parent would be "/a/b" again
  // and use up a search level.
  if (!path.has_filename() && path != path.root_path()) path = path.parent_path();
  return path;
}

}  // namespace

GitVenvDetector& GitVenvDetector::shared() {
  static GitVenvDetector detector;
  return detector;
}

std::optional<std::string> GitVenvDetector::branch(std::optional<std::string_view> directory) {
  if (!directory || directory->empty()) return std::nullopt;
  const std::lock_guard lock(mutex_);
  const std::optional<std::filesystem::path> head = headFile(std::filesystem::path(*directory));
  if (!head) return std::nullopt;
  // If stat fails, the default time stays and the missing label is cached under it. A HEAD that
  // appears later has another time and is read.
  ModificationTime mtime;
  if (struct stat status{}; ::stat(head->c_str(), &status) == 0) {
    mtime = {status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
  }
  const std::string& path = head->native();
  // Tested for equality, not for being newer, so a HEAD put back with an older time is read too.
  if (const auto cached = cache_.find(path); cached != cache_.end() && cached->second.mtime == mtime) {
    return cached->second.branch;
  }
  // The time was taken before this read. If HEAD changes in between, the new label is stored under
  // the old time and the next lookup reads again; the other order could keep a stale label.
  std::optional<std::string> label = readBranch(*head);
  remember({mtime, label}, path);
  return label;
}

std::optional<std::filesystem::path> GitVenvDetector::headFile(const std::filesystem::path& directory) {
  std::filesystem::path folder = standardized(directory);
  for (int examined = 0; examined < searchDepth; ++examined) {
    const std::filesystem::path git = folder / ".git";
    if (struct stat status{}; ::stat(git.c_str(), &status) == 0) {
      if (S_ISDIR(status.st_mode)) return git / "HEAD";
      // A ".git" file that names no folder is passed over.
      if (const std::optional<std::string> target = gitdirTarget(git)) {
        // A relative target starts at the folder holding the ".git" file: "../.git/modules/x" in
        // /r/sub gives /r/.git/modules/x/HEAD. An absolute one replaces the folder.
        return (folder / *target).lexically_normal() / "HEAD";
      }
    }
    std::filesystem::path parent = folder.parent_path();
    // The root is its own parent, which ends the walk.
    if (parent == folder) return std::nullopt;
    folder = std::move(parent);
  }
  return std::nullopt;
}

std::optional<std::string> GitVenvDetector::readBranch(const std::filesystem::path& headFile) {
  const std::optional<std::string> text = readGitFile(headFile);
  if (!text) return std::nullopt;
  const std::string_view head = trimmed(*text, white_space);
  constexpr std::string_view ref = "ref:";
  if (head.starts_with(ref)) {
    const std::string_view name = trimmed(head.substr(ref.size()), blanks);
    const std::size_t slash = name.rfind('/');
    // "refs/heads/feature/login" gives "login".
    return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
  }
  // A detached HEAD holds a commit id: more than six characters.
  if (utf8PrefixLength(head, 6) == head.size()) return std::nullopt;
  return "@" + std::string(head.substr(0, utf8PrefixLength(head, 7)));
}

void GitVenvDetector::remember(CacheEntry entry, const std::string& path) {
  // A path already known keeps its place. Queued twice, it would be evicted at its first place
  // while the second still counted towards the limit.
  if (!cache_.contains(path)) cacheOrder_.push_back(path);
  cache_.insert_or_assign(path, std::move(entry));
  while (cacheOrder_.size() > cacheLimit) {
    cache_.erase(cacheOrder_.front());
    cacheOrder_.pop_front();
  }
}

}  // namespace vorlix
