/*
 * Builds an application delegate around fakes the fixture owns, then takes it apart in the order
 * its borrowed pointers allow. A test fills `extra`, calls make(), then launch(), which sends both
 * launch notices and drains the work they start. The options hold raw pointers to fixture members,
 * so TearDown lets the delegate go before the project store and runs the shared queue in between.
 */
#include "shell/testing/AppDelegateFixture.h"

#include <chrono>
#include <variant>
#include <vector>

#include "base/BlockingPool.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"

namespace vorlix::testing {

void AppDelegateFixture::SetUpTestSuite() { startCoreOnce(); }

void AppDelegateFixture::TearDown() {
  // The windows the delegate opened hold panes of its core app.
  for (PlatformWindow* const window : std::vector(terminals.desktop.windows())) window->close();
  panes.clear();
  // And the quick terminal's; a pane keeps asking for the focus for a while.
  if (delegate) delegate->quickTerminalControllerState = std::monostate{};
  // The queue's clock moves only by hand, so it is pushed past the focus requests still waiting on
  // it.
  queue.advance(std::chrono::seconds(1));
  delegate.reset();
  // Runs whatever the delegate's release queued while the project store still exists.
  queue.runUntilIdle();
  // Its kinds are detected off the main thread, and handed back on the queue.
  if (projects) {
    ASSERT_TRUE(queue.runUntil([this] { return projects->kindDetection()->isDone(); }));
  }
  projects.reset();
}

AppDelegate& AppDelegateFixture::make(const std::string& config, LaunchSource source, bool safe_mode) {
  const std::filesystem::path path = folder.path() / "config";
  writeFile(path, config);
  AppDelegate::Options options;
  options.app.configPath = path.string();
  options.app.queue = &queue;
  options.windows = &windows;
  options.launch.source = source;
  options.launch.safeMode = safe_mode;
  options.defaults = &defaults;
  options.mcpBridge = &bridge;
  // One screen at scale 1 whose full and usable areas are both 1600 by 1000.
  quick_desktop.screens = {{"DP-1", "SN-1", {{0, 0}, {1600, 1000}}, {{0, 0}, {1600, 1000}}, 1}};
  options.quickTerminal = [this](std::shared_ptr<App> app, QuickTerminalPosition position,
                                 std::optional<QuickTerminalRestorableState> restoring) {
    // Recorded before `restoring` is moved into the controller below.
    quick_terminals_made.emplace_back(position, restoring);
    QuickTerminalController::Host host{[this] {
                                         auto made = std::make_unique<FakeQuickTerminalWindowView>();
                                         made->onDisplay = quick_desktop.mainDisplay();
                                         // Borrowed before ownership passes to the caller, so a
                                         // test can look at the window but must not free it.
                                         quick_view = made.get();
                                         return made;
                                       },
                                       &quick_desktop};
    return QuickTerminalController::create(std::move(app), position, std::move(restoring), std::move(host));
  };
  options.openPanes = [this] { return panes; };
  options.environment = extra.environment;
  options.windowZoom = &window_zoom;
  options.defaultTerminal = extra.defaultTerminal;
  options.quitDialogs = &quit_dialogs;
  options.quitPreference = &quit_preference;
  options.runningItems = extra.runningItems;
  options.configurationErrors = extra.configurationErrors;
  options.globalEventTap = extra.globalEventTap;
  options.customShortcuts = extra.customShortcuts;
  // The only `extra` value with a fallback. Fields of `extra` that are not copied in this method,
  // such as `launch`, have no effect.
  options.sessions = extra.sessions != nullptr ? extra.sessions : &sessions;
  options.terminalWindowIsActive = extra.terminalWindowIsActive;
  options.keymap = extra.keymap;
  ProjectStore::Services project_services;
  project_services.defaults = &project_defaults;
  project_services.environment = &project_environment;
  project_services.queue = &queue;
  project_services.themes = &project_themes;
  projects = std::make_unique<ProjectStore>(std::move(project_services));
  options.projects = projects.get();
  delegate = AppDelegate::create(std::move(options));
  config_path = path;
  // Set last because the undo manager belongs to the delegate just made.
  windows.undo = &delegate->undoManager();
  return *delegate;
}

void AppDelegateFixture::launch() {
  delegate->applicationWillFinishLaunching();
  delegate->applicationDidFinishLaunching();
  settle();
}

void AppDelegateFixture::settle() {
  // Turns the queue until the pool is empty, as either may feed the other; the second run then
  // takes what the last job handed back.
  EXPECT_TRUE(queue.runUntil([] { return BlockingPool::shared().inFlight() == 0; }));
  queue.runUntilIdle();
}

}  // namespace vorlix::testing
