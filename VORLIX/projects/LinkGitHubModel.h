#pragma once

// What the "Link GitHub Repository" sheet shows and does: the repository as
// typed, where and under which folder name it is cloned, and the clone,
// which runs git in a child process and comes back on the main queue. The
// model lives as long as its view and a running clone hold it. Main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/Connection.h"
#include "base/Environment.h"
#include "base/MainQueue.h"
#include "base/Published.h"

namespace vorlix {

class LinkGitHubModel : public std::enable_shared_from_this<LinkGitHubModel> {
 public:
  // The new folder's path and the repository's name.
  using Linked = std::function<void(const std::string& folder, const std::string& name)>;

  static std::shared_ptr<LinkGitHubModel> make(const Environment& environment = Environment::process(),
                                               MainQueue& queue = MainQueue::shared());

  LinkGitHubModel(const LinkGitHubModel&) = delete;
  LinkGitHubModel& operator=(const LinkGitHubModel&) = delete;

  // Any edit of it takes the last failure's message away.
  Published<std::string> repo;
  // "~/Developer" when that is a folder, else the home folder.
  Published<std::string> parentPath;
  // Blank: the repository's own name.
  Published<std::string> folderName;
  Published<bool> isCloning{false};
  Published<std::optional<std::string>> error;

  // Both the repository and the parent have text and no clone runs; the
  // repository is read only by the clone.
  bool canClone() const;
  // The folder name as typed, or the repository's name once it reads as one.
  std::string effectiveFolderName() const;

  // "Clone & Add": starts the clone, which on success calls `onLinked` and on
  // failure shows why. Nothing while it cannot clone.
  void clone(Linked onLinked);

 private:
  LinkGitHubModel(const Environment& environment, MainQueue& queue);

  const Environment& environment_;
  MainQueue& queue_;
  Connection repo_edits_;
};

}  // namespace vorlix
