#include "terminal/sidebar/WorkspaceRunner.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "base/Logger.h"

namespace vorlix {
namespace {

constexpr Logger runnerLog{"WorkspaceRunner"};

class UnavailableWorkspaceRunner final : public WorkspaceRunner {
 public:
  std::optional<bool> hasUncommittedChanges(const std::string& /*folder*/) override {
    // Status checks run off the main thread and may overlap; the flag limits the notice to one.
    std::call_once(told_, [] { runnerLog.notice("worktree status check unavailable"); });
    return std::nullopt;
  }
  void openPullRequestFlow(PullRequest request) override {
    // Reports the failure before returning to the caller.
    if (request.onError) request.onError("Opening pull requests is not available in this version.");
  }

 private:
  std::once_flag told_;
};

std::atomic<WorkspaceRunner*> installed_runner{nullptr};

}  // namespace

WorkspaceRunner& WorkspaceRunner::shared() {
  if (WorkspaceRunner* const runner = installed_runner.load()) return *runner;
  // Never deleted, so references to it stay valid through program exit.
  static UnavailableWorkspaceRunner* const standIn = new UnavailableWorkspaceRunner();
  return *standIn;
}

void WorkspaceRunner::install(WorkspaceRunner* runner) { installed_runner.store(runner); }

}  // namespace vorlix
