#pragma once

// The application delegate of tests: made around a core app of the test's
// configuration, with recorded application windows, defaults, a window zoom,
// an MCP bridge and a project store of its own, a quick terminal that counts
// its toggles, and the terminal windows' fake desktop and window maker, all
// on one manual main queue.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "agent/mcp/AgentMCPServerBridge.h"
#include "base/Defaults.h"
#include "base/Environment.h"
#include "base/testing/TemporaryFolder.h"
#include "projects/ProjectStore.h"
#include "projects/testing/ProjectStoreFixture.h"
#include "shell/AppDelegate.h"
#include "shell/testing/FakeApplicationWindows.h"
#include "shell/testing/ScriptedQuitDialogs.h"
#include "terminal/session/SessionStore.h"
#include "terminal/testing/FakeQuickTerminalWindowView.h"
#include "terminal/testing/TerminalWindows.h"
#include "terminal/windows/WindowZoom.h"

namespace vorlix::testing {

class AppDelegateFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  // Closes the terminal windows; a pane's surface is freed on the main
  // queue, before the app that made it.
  void TearDown() override;

  AppDelegate& make(const std::string& config = "", LaunchSource source = LaunchSource::app, bool safe_mode = false);
  // Both launch notices, then settle().
  void launch();
  // The main-queue turns, and the blocking work they start, until both are
  // done: that work logs, and a test's log capture must outlive it.
  void settle();

  // Given to the next delegate made.
  AppDelegate::Options extra;

  TerminalWindows terminals;
  ManualMainQueue& queue = terminals.queue;
  TemporaryFolder folder;
  Defaults defaults{folder.path() / "defaults", queue};
  WindowZoom window_zoom{defaults};
  AgentMCPServerBridge bridge{folder.path() / "mcp.sock", defaults, queue};
  FakeApplicationWindows windows;
  ScriptedQuitDialogs quit_dialogs;
  QuitBehaviorPreference quit_preference{defaults};
  std::vector<std::shared_ptr<SurfaceViewModel>> panes;
  std::vector<std::pair<QuickTerminalPosition, std::optional<QuickTerminalRestorableState>>> quick_terminals_made;
  // The quick terminal's screen, and its window once made.
  FakeQuickTerminalDesktop quick_desktop;
  FakeQuickTerminalWindowView* quick_view = nullptr;
  // The projects the delegate's menus read, stored apart from the
  // delegate's defaults; made with each delegate.
  FakeThemes project_themes;
  Defaults project_defaults{folder.path() / "project-defaults", queue};
  Environment project_environment{.variables = {{"HOME", (folder.path() / "home").string()}},
                                  .temporaryRoot = folder.path() / "tmp"};
  std::unique_ptr<ProjectStore> projects;
  // The delegate's saved sessions, unless `extra` gives a store: kept in
  // the test's folder.
  Environment session_environment{.variables = {{"XDG_DATA_HOME", (folder.path() / "data").string()}},
                                  .temporaryRoot = folder.path() / "tmp"};
  SessionStore sessions{{.environment = &session_environment, .queue = &queue, .notifications = nullptr, .now = {}}};
  std::shared_ptr<AppDelegate> delegate;
  std::filesystem::path config_path;
};

}  // namespace vorlix::testing
