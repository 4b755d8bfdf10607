#pragma once

// The inotify watches over the git metadata directories of a set of
// projects: one watch per directory of each metadata tree, found by walking
// it (inotify does not recurse), never below object storage or reflogs.
// Single-threaded: the watcher's thread owns it.

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/UUID.h"
#include "projects/git/GitMetadataWatching.h"

namespace vorlix {

class GitMetadataWatchSet {
 public:
  GitMetadataWatchSet() = default;
  GitMetadataWatchSet(const GitMetadataWatchSet&) = delete;
  GitMetadataWatchSet& operator=(const GitMetadataWatchSet&) = delete;
  ~GitMetadataWatchSet();

  // Takes the owners of every folder's metadata directory; the watches are
  // made anew only when the sorted list of directories changes.
  void update(const GitMetadataWatching::Targets& targets);
  // Reads every queued event: the owners of the trees where a change that
  // counts happened (of every tree when the kernel's queue overflowed).
  // New directories get their watches on the way.
  std::set<UUID> readChanges();

  // The inotify descriptor to poll, -1 while nothing is watched.
  int fd() const { return fd_; }
  // Ascending.
  const std::vector<std::string>& directories() const { return directories_; }

 private:
  // One watched directory: its tree (an index into `directories_`) and its
  // path below the tree's root, empty for the root.
  struct Place {
    std::size_t tree;
    std::string relative;
  };

  void restart();
  void watchTree(std::size_t tree, const std::string& relative);
  bool addWatch(std::size_t tree, const std::string& relative);
  void reportLimit();

  std::map<std::string, std::set<UUID>> owners_;
  std::vector<std::string> directories_;
  // Two trees can share a directory (one repository's metadata holding
  // another's), and then inotify gives both the same descriptor.
  std::map<int, std::vector<Place>> places_;
  int fd_ = -1;
  bool limit_reported_ = false;
};

}  // namespace vorlix
