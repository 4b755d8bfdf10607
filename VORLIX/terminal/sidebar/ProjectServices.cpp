#include "terminal/sidebar/ProjectServices.h"

#include <string_view>

#include "base/Interaction.h"
#include "base/MainThread.h"
#include "base/Task.h"

namespace vorlix {
namespace {

class NoRunActions final : public RunActions {
 public:
  std::vector<RunAction> actionsForProject(const TerminalProject&) override { return {}; }
  void run(const RunAction&, const UUID&) override {}
};

// The window is taken by value, so the coroutine keeps its own copy while the warning is pending.
Task<void> tellWorktreesUnavailable(std::optional<WindowId> window) {
  std::string message = "Worktrees are not available in this build yet";
  std::string informative;
  co_await Interaction::shared().warning(std::move(message), std::move(informative), window);
}

class UnavailableWorktreeWindows final : public WorktreeWindows {
 public:
  void presentCreate(const UUID&, std::optional<WindowId> window) override { tell(window); }
  void presentManage(const UUID&, std::optional<WindowId> window) override { tell(window); }

 private:
  // The spawned task's result is dropped, so the menu action returns without waiting for the
  // warning to be answered.
  static void tell(std::optional<WindowId> window) { static_cast<void>(spawn(tellWorktreesUnavailable(window))); }
};

// These pointers do not own their services.
RunActions* installedRunActions = nullptr;
WorktreeWindows* installedWorktreeWindows = nullptr;

// The installed service, or the stand-in made on first use.
template <class StandIn, class Service>
Service& installedOr(Service* installed, std::string_view where) {
  assertMainThread(where);
  static StandIn standIn;
  return installed != nullptr ? *installed : standIn;
}

}  // namespace

RunActions& RunActions::shared() { return installedOr<NoRunActions>(installedRunActions, "RunActions::shared"); }

void RunActions::install(RunActions* actions) {
  assertMainThread("RunActions::install");
  installedRunActions = actions;
}

WorktreeWindows& WorktreeWindows::shared() {
  return installedOr<UnavailableWorktreeWindows>(installedWorktreeWindows, "WorktreeWindows::shared");
}

void WorktreeWindows::install(WorktreeWindows* windows) {
  assertMainThread("WorktreeWindows::install");
  installedWorktreeWindows = windows;
}

}  // namespace vorlix
