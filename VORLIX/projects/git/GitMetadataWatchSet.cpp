/*
 * Turns project folders into inotify watches, and queued inotify events back into project ids.
 * update() resolves folders to metadata directories and, when that list differs, has restart()
 * open a fresh descriptor and walk each tree through watchTree() and addWatch(). readChanges()
 * goes the other way: a watch descriptor leads through places_ to a tree and a relative path, and
 * the tree through directories_ to its ids in owners_. Places hold indexes into directories_, so
 * replacing that list must be followed by restart(), which empties places_.
 */
#include "projects/git/GitMetadataWatchSet.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <ranges>
#include <string_view>
#include <system_error>
#include <utility>

#include "base/Logger.h"
#include "projects/git/GitMetadataPaths.h"

namespace vorlix {
namespace {

const Logger watch_logger{"GitMetadataWatcher"};

// Reads are not changes: our own probes read the metadata every sweep.
constexpr std::uint32_t watched_events = IN_CREATE | IN_DELETE | IN_MODIFY | IN_ATTRIB | IN_MOVED_FROM |
                                         IN_MOVED_TO | IN_DELETE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;

// Either side may be empty: the tree's root has no relative path, and an event about a watched
// directory itself has no name. "" and "HEAD" give "HEAD", "refs" and "" give "refs", with no
// stray slash.
std::string joined(const std::string& relative, std::string_view name) {
  if (relative.empty()) return std::string(name);
  if (name.empty()) return relative;
  return relative + "/" + std::string(name);
}

}  // namespace

GitMetadataWatchSet::~GitMetadataWatchSet() {
  if (fd_ >= 0) ::close(fd_);
}

void GitMetadataWatchSet::update(const GitMetadataWatching::Targets& targets) {
  std::map<std::string, std::set<UUID>> owners;
  for (const auto& [id, folders] : targets) {
    for (const std::string& folder : folders) {
      if (const std::optional<std::string> directory = gitMetadataDirectory(folder)) owners[*directory].insert(id);
    }
  }
  // Replaced before the early return below, so new owners count even when the watches stay, and
  // events already queued go to them.
  owners_ = std::move(owners);
  std::vector<std::string> directories;
  for (const auto& [directory, ids] : owners_) directories.push_back(directory);
  if (directories == directories_) return;
  directories_ = std::move(directories);
  restart();
}

void GitMetadataWatchSet::restart() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  // Descriptors belong to one inotify instance; a new one may hand out the same numbers for other
  // directories.
  places_.clear();
  if (directories_.empty()) return;
  fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) {
    reportLimit();
    return;
  }
  for (std::size_t tree = 0; tree < directories_.size(); ++tree) watchTree(tree, "");
}

void GitMetadataWatchSet::watchTree(std::size_t tree, const std::string& relative) {
  // Watched first, listed second: a subdirectory made in between shows up as an event, in the
  // listing or in both. The reverse order could miss it.
  if (!addWatch(tree, relative)) return;
  namespace fs = std::filesystem;
  std::error_code error;
  for (fs::directory_iterator entry(fs::path(directories_[tree]) / relative, error), end; !error && entry != end;
       entry.increment(error)) {
    std::error_code type_error;
    // is_directory() follows links, so links are ruled out separately; the walk stays inside the
    // tree and cannot loop.
    if (!entry->is_directory(type_error) || entry->is_symlink(type_error)) continue;
    const std::string child = joined(relative, entry->path().filename().string());
    if (isGitStateChange(child)) watchTree(tree, child);
  }
}

bool GitMetadataWatchSet::addWatch(std::size_t tree, const std::string& relative) {
  const std::string path = relative.empty() ? directories_[tree] : directories_[tree] + "/" + relative;
  // A directory already watched gives back its existing descriptor, so walking a tree again adds
  // no second watch.
  const int wd = ::inotify_add_watch(fd_, path.c_str(), watched_events);
  if (wd < 0) {
    // The sweep still covers a repository left without watches.
    if (errno == ENOSPC) reportLimit();
    return false;
  }
  // A directory moved within its tree keeps its descriptor: its place moves.
  std::vector<Place>& places = places_[wd];
  const auto same_tree = std::ranges::find(places, tree, &Place::tree);
  if (same_tree != places.end()) {
    same_tree->relative = relative;
  } else {
    places.push_back({tree, relative});
  }
  return true;
}

void GitMetadataWatchSet::reportLimit() {
  if (std::exchange(limit_reported_, true)) return;
  watch_logger.error("git metadata watch limit reached; some repositories are polled only");
}

std::set<UUID> GitMetadataWatchSet::readChanges() {
  std::set<UUID> changed;
  if (fd_ < 0) return changed;
  bool overflowed = false;
  alignas(inotify_event) char buffer[16384];
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, sizeof buffer);
    // The descriptor does not block: an empty queue gives -1 and ends the loop.
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      // Advanced before the first `continue`, or a skipped event would be read forever. `len`
      // counts the name with its padding.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      // Tested before the lookup because an overflow event carries descriptor -1, which has no
      // place.
      if ((event->mask & IN_Q_OVERFLOW) != 0) {
        overflowed = true;
        continue;
      }
      const auto found = places_.find(event->wd);
      if (found == places_.end()) continue;
      if ((event->mask & IN_IGNORED) != 0) {
        places_.erase(found);
        continue;
      }
      const std::string_view name = event->len > 0 ? std::string_view(event->name) : std::string_view();
      const bool new_directory = (event->mask & IN_ISDIR) != 0 && (event->mask & (IN_CREATE | IN_MOVED_TO)) != 0;
      // A copy: watching a new directory can add to the places.
      const std::vector<Place> places = found->second;
      for (const Place& place : places) {
        const std::string relative = joined(place.relative, name);
        if (!isGitStateChange(relative)) continue;
        // at() finds its key: directories_ is built from the keys of owners_.
        const std::set<UUID>& owners = owners_.at(directories_[place.tree]);
        changed.insert(owners.begin(), owners.end());
        if (new_directory) watchTree(place.tree, relative);
      }
    }
  }
  if (overflowed) {
    // Changes were dropped, and with them maybe new directories: every
    // tree is reported and walked again.
    for (std::size_t tree = 0; tree < directories_.size(); ++tree) {
      const std::set<UUID>& owners = owners_.at(directories_[tree]);
      changed.insert(owners.begin(), owners.end());
      watchTree(tree, "");
    }
  }
  return changed;
}

}  // namespace vorlix
