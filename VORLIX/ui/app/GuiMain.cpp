// The application's entry point in libvorlix-gui.so, which vorlix loads for
// the application role.

#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QIcon>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyleFactory>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "agent/tools/terminal/WindowPaneHost.h"
#include "base/Defaults.h"
#include "base/Interaction.h"
#include "base/LaunchRecord.h"
#include "base/MainThread.h"
#include "base/StoreFailureReporter.h"
#include "base/NotificationCenter.h"
#include "bridge/App.h"
#include "bridge/PaneHooks.h"
#include "bridge/SearchHistory.h"
#include "bridge/SurfacePlatform.h"
#include "bridge/UserOverrides.h"
#include "bridge/WindowBackgroundColor.h"
#include "projects/ProjectRemovalSteps.h"
#include "projects/ProjectStore.h"
#include "projects/git/GitMetadataWatcher.h"
#include "projects/git/ProjectGitState.h"
#include "shell/AppDelegate.h"
#include "shell/InstanceHandover.h"
#include "terminal/BroadcastInputController.h"
#include "terminal/StandInEventLog.h"
#include "terminal/addons/InlineImagePreviewConfig.h"
#include "terminal/addons/InlineImagePreviewPreference.h"
#include "terminal/addons/TerminalCoreLifecycleNotices.h"
#include "terminal/history/ScrollbackRecorder.h"
#include "terminal/history/TerminalHistoryWriter.h"
#include "terminal/manifest/PaneLaunchEnvironment.h"
#include "terminal/runtime/PaneAgentActivityDetector.h"
#include "terminal/runtime/PaneRuntimeFollowing.h"
#include "terminal/runtime/TabPaneActivityRegistry.h"
#include "terminal/runtime/TabRuntimeRegistry.h"
#include "terminal/queue/QueueSidebarViewModel.h"
#include "terminal/search/SearchHistoryStore.h"
#include "terminal/session/SessionStore.h"
#include "terminal/sidebar/ProjectPresenters.h"
#include "terminal/sidebar/RightSidebarPanelRegistry.h"
#include "terminal/sidebar/TerminalSidebarViewModel.h"
#include "terminal/windows/BroadcastMembership.h"
#include "terminal/windows/PaneAddOns.h"
#include "terminal/windows/PathWindowServices.h"
#include "ui/app/LeftSidebars.h"
#include "ui/app/RailReadout.h"
#include "ui/app/TabListReadout.h"
#include "ui/app/AlertReadout.h"
#include "ui/app/QueuePanelCommands.h"
#include "ui/app/AgentToolCommands.h"
#include "ui/app/TabMenuReadout.h"
#include "ui/app/ApplicationPalette.h"
#include "ui/app/AppearanceReadout.h"
#include "ui/app/ApplicationIcon.h"
#include "ui/app/ProjectOrderReadout.h"
#include "ui/app/QtApplicationActivity.h"
#include "ui/app/BeforeApplication.h"
#include "ui/app/CheatsheetReadout.h"
#include "ui/app/ImageDiagnosticsReadout.h"
#include "ui/app/ProjectsReadout.h"
#include "ui/app/TerminalHistoryReadout.h"
#include "ui/app/ClipboardReadout.h"
#include "ui/app/CrossTabSearchCommands.h"
#include "ui/app/DropCommand.h"
#include "ui/app/FrontTerminalWindow.h"
#include "ui/app/LaunchReadout.h"
#include "ui/app/LayoutPickerReadout.h"
#include "ui/app/MenuBarBuilder.h"
#include "ui/app/KeybindingsOverlayWindowController.h"
#include "ui/app/MenuReadout.h"
#include "ui/app/ModalReadout.h"
#include "ui/app/ModifierKeyWatch.h"
#include "ui/app/NotificationCommands.h"
#include "ui/app/PaneManifestCommands.h"
#include "ui/app/PaneOutputCommands.h"
#include "ui/app/PaneReadout.h"
#include "ui/app/QtFocusedTextUndo.h"
#include "ui/app/QtQuitDialogs.h"
#include "ui/app/QuickTerminalReadout.h"
#include "ui/app/QuitRequests.h"
#include "ui/app/SearchBarReadout.h"
#include "ui/app/SplitTreeReadout.h"
#include "ui/app/TabActivityReadout.h"
#include "ui/app/QtURLOpener.h"
#include "ui/app/RunUntilQuit.h"
#include "ui/app/SessionRestoration.h"
#include "ui/app/TabReadout.h"
#include "ui/app/TabTitleReadout.h"
#include "ui/app/FolderStripReadout.h"
#include "ui/app/TerminalWindows.h"
#include "ui/app/ThemeMenuReadout.h"
#include "ui/app/PaletteReadout.h"
#include "ui/app/TestControl.h"
#include "ui/app/UndoCommands.h"
#include "ui/app/WakeWindowCommands.h"
#include "ui/app/WindowPositionReadout.h"
#include "ui/kit/KeyDownMonitor.h"
#include "ui/kit/KeyboardLayout.h"
#include "ui/kit/QtInteraction.h"
#include "ui/kit/SheetKeyGuard.h"
#include "ui/terminal/sidebar/FileContentType.h"
#include "ui/kit/QtMainQueue.h"
#include "ui/platform/CanberraBellOutput.h"
#include "ui/platform/QtImageFileProbe.h"
#include "ui/platform/QtImageTranscoder.h"
#include "ui/platform/QtSystemSound.h"
#include "ui/terminal/ClipboardConfirmationController.h"
#include "ui/terminal/addons/PaneAddOnActions.h"
#include "ui/platform/DBusFileManager.h"
#include "ui/platform/QtAccessibilitySettings.h"
#include "ui/platform/QtDesktopAppearance.h"
#include "ui/terminal/ThemeMenus.h"
#include "ui/terminal/quick/QtQuickTerminalDesktop.h"
#include "ui/platform/QtPasteboards.h"
#include "ui/platform/QtUserNotifications.h"
#include "ui/surface/SurfaceRendering.h"
#include "ui/surface/SurfaceSearchOverlay.h"
#include "ui/terminal/windows/PaneClickMonitor.h"
#include "ui/terminal/search/SearchAllTabsAction.h"
#include "ui/terminal/search/SurfaceSearchHistoryMenu.h"
#include "ui/terminal/addons/ExitCodeChevronChip.h"
#include "ui/terminal/addons/TerminalQueueOverlayController.h"
#include "ui/terminal/queue/QueuePastedImages.h"
#include "ui/terminal/queue/TerminalQueueSidebarView.h"
#include "ui/terminal/sidebar/RightSidebarViewRegistry.h"
#include "ui/terminal/windows/FlagsChangedForwarding.h"
#include "ui/terminal/keys/DesktopGlobalEventTap.h"
#include "ui/terminal/keys/FocusedEditResponder.h"
#include "ui/projects/ProjectSheetPresenters.h"

namespace {

bool isSet(const char* variable) {
  const char* const value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// The platform's lifecycle notices, as the delegate takes them.
void connectLifecycle(QApplication& application, const std::shared_ptr<vorlix::AppDelegate>& delegate) {
  QObject::connect(&application, &QGuiApplication::applicationStateChanged,
                   [delegate = std::weak_ptr(delegate), active = false](Qt::ApplicationState state) mutable {
                     const bool wasActive = std::exchange(active, state == Qt::ApplicationActive);
                     if (wasActive && !active) {
                       vorlix::NotificationCenter::shared().post(vorlix::SessionStore::willResignActiveNotification);
                     }
                     const std::shared_ptr<vorlix::AppDelegate> alive = delegate.lock();
                     if (alive && active) alive->applicationDidBecomeActive();
                   });
  QObject::connect(&application, &QGuiApplication::focusWindowChanged, [](QWindow* window) {
    if (window != nullptr) vorlix::NotificationCenter::shared().post(vorlix::windowDidBecomeKeyNotification);
  });
}

// Fusion draws alike everywhere; the colours stay the platform's.
void useFusionStyle() {
  const QPalette platform = QApplication::palette();
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setPalette(platform);
}

}  // namespace

// The launch record's files, URLs and action are for the launch steps that
// act on them.
extern "C" __attribute__((visibility("default"))) int vorlix_gui_main(int argc, char** argv,
                                                                      const vorlix::LaunchRecord* launch) {
  vorlix::MainThread::adopt();
  // The user defaults and the first stores load before the launch installs
  // the reporter of their failures.
  vorlix::holdStoreFailureReports();
  if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !isSet("QT_QPA_PLATFORM")) {
    std::fputs("vorlix: no display: DISPLAY and WAYLAND_DISPLAY are unset\n", stderr);
    return 1;
  }
  const vorlix::ui::EarlyStart early = vorlix::ui::runStepsBeforeApplication();

  // The X11 WM_CLASS and the Wayland app id.
  QApplication::setApplicationName(QStringLiteral("vorlix"));
  QApplication::setDesktopFileName(QStringLiteral("vorlix"));
  QApplication application(argc, argv);
  // Outside a desktop that names an icon theme (a bare X server), the
  // freedesktop icons still come from the common one; set before the first
  // lookup, which keeps the theme it finds.
  if (QIcon::themeName().isEmpty() || QIcon::themeName() == QStringLiteral("hicolor")) {
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
  }
  QApplication::setWindowIcon(vorlix::ui::applicationIcon());
  useFusionStyle();
  // Where a configuration has no background, it takes the windows'.
  const QColor window_background = QApplication::palette().color(QPalette::Window);
  vorlix::registerPlatformWindowBackgroundColor(
      {window_background.redF(), window_background.greenF(), window_background.blueF()});
  // Before anything reaches the main queue, the user defaults or a dialog.
  vorlix::ui::QtMainQueue queue;
  vorlix::ui::QtInteraction interaction;
  vorlix::Interaction::install(interaction);
  // Keys typed for a pane never answer a sheet that came up meanwhile.
  const vorlix::ui::SheetKeyGuard sheetKeys;
  // Dropped icons are taken when the type database calls them images.
  vorlix::TerminalSidebarViewModel::installContentTypeReader(vorlix::ui::fileContentType);
  // Until the event log's writer exists, its records go nowhere (the test
  // control keeps them).
  vorlix::StandInEventLog eventLog(vorlix::Defaults::standard());
  vorlix::TerminalEventLog::install(&eventLog);

  // The desktop's notification server and URL handlers.
  vorlix::ui::QtUserNotifications notifications;
  vorlix::ui::QtURLOpener urlOpener;
  vorlix::ui::DBusFileManager fileManager;
  vorlix::FileManager::install(&fileManager);
  vorlix::ui::installQtFocusedTextUndo();

  vorlix::ui::SurfaceRendering::choose();
  vorlix::ui::QtPasteboards pasteboards;
  vorlix::SurfacePlatform::setSupportsSelection(QGuiApplication::clipboard()->supportsSelection());
  // Before the delegate, whose launch follows it.
  vorlix::ui::QtDesktopAppearance appearance;
  const vorlix::ui::QtApplicationActivity activity;
  vorlix::ui::ApplicationPalette palette(appearance);
  vorlix::ui::CanberraBellOutput bell(vorlix::ui::preferredTerminalFrame);
  const vorlix::ui::QtSystemSound systemSound;
  const vorlix::ui::QtImageFileProbe imageFileProbe;
  const vorlix::ui::QtImageTranscoder imageTranscoder;
  vorlix::ui::KeyDownMonitor::attach(vorlix::KeyDownMonitorCoordinator::shared());
  vorlix::ui::PaneClickMonitor::attach(vorlix::PaneAddOns::shared());
  vorlix::ui::installExitCodeChips();
  vorlix::ui::installQueueOverlay();
  // The Queue tab's model, which pastes the clipboard's image as PNG.
  vorlix::QueueSidebarViewModel::registerPanel(vorlix::RightSidebarPanelRegistry::shared());
  vorlix::ui::installQueuePastedImages();
  vorlix::ui::registerTerminalQueueSidebarView(vorlix::ui::RightSidebarViewRegistry::shared());
  vorlix::ui::QtAccessibilitySettings accessibility;
  // The windows find the programs their items run (tmux) on PATH.
  const vorlix::PathWindowServices windowServices;
  vorlix::ui::TerminalWindows windows;
  vorlix::ui::QtQuitDialogs quitDialogs;
  // Global keybindings grab their keys on X11; the standard edit shortcuts
  // reach the focused text.
  vorlix::ui::DesktopGlobalEventTap globalEventTap(queue, [] {
    const vorlix::AppDelegate* const delegate = vorlix::AppDelegate::shared();
    return delegate != nullptr ? delegate->nimbrel->app.get() : nullptr;
  });
  vorlix::ui::FocusedEditResponder editResponder;
  vorlix::StandardEditShortcutsMonitor::shared().useResponder(&editResponder);
  vorlix::AppDelegate::Options options;
  options.globalEventTap = &globalEventTap.tap();
  options.quitDialogs = &quitDialogs;
  options.app.queue = &queue;
  options.app.overrides = &vorlix::UserOverrides::shared();
  // While inline images are off, every load of the configuration empties
  // the kitty image store.
  options.app.extraConfigFiles =
      vorlix::InlineImagePreviewConfig::filesFollowing(vorlix::InlineImagePreviewPreference::shared());
  options.windows = &windows;
  if (launch != nullptr) options.launch = *launch;
  options.openPanes = [&windows] { return windows.panes(); };
  const vorlix::ui::QtQuickTerminalDesktop quickTerminalDesktop;
  options.quickTerminal = vorlix::ui::quickTerminalFactory(quickTerminalDesktop);
  options.terminalWindowIsActive = vorlix::ui::terminalWindowIsActive;
  options.keymap = [] { return vorlix::ui::KeyboardLayout::translator(); };
  options.handoverSocket = vorlix::instanceHandoverSocketURL(vorlix::Environment::process());
  // Its relay observer exists from the finished launch on; it offers shell
  // integration to the first terminal window that becomes key.
  options.coreLifecycle = [] { vorlix::TerminalCoreLifecycleNotices::shared(); };
  std::shared_ptr<vorlix::AppDelegate> delegate = vorlix::AppDelegate::create(std::move(options));
  windows.useApp(delegate->nimbrel, delegate->undoManager());
  // The windows, restored ones first, belong to the store's projects.
  vorlix::ProjectStore& projects = vorlix::ProjectStore::shared();
  projects.installAsDirectory();
  vorlix::installTerminalRemovalSteps(vorlix::ProjectRemoval::shared());
  vorlix::ui::installLeftSidebars();
  vorlix::ui::registerProjectSheets(vorlix::ProjectPresenters::shared());
  // Every pane's newest output is kept on disk from its first byte on.
  const std::vector<vorlix::Connection> scrollbackRecording =
      vorlix::ScrollbackRecorder::shared().followPanes(vorlix::PaneHooks::shared());
  // Every pane learns its id and the way back; a closed one's manifest goes.
  const std::vector<vorlix::Connection> paneManifests = vorlix::followPaneManifests(vorlix::PaneHooks::shared());
  // Every pane's runtime hears from its agent what that agent is doing.
  vorlix::TabRuntimeRegistry::shared().makeDetector = [](vorlix::TabRuntime& runtime, vorlix::SurfaceViewModel& view) {
    return std::make_unique<vorlix::PaneAgentActivityDetector>(runtime, view);
  };
  // Every pane's runtime follows its processes from its first showing.
  const std::vector<vorlix::Connection> paneRuntimes =
      vorlix::followPaneRuntimes(vorlix::PaneHooks::shared(), vorlix::TabRuntimeRegistry::shared());
  // Every tab's panes fold into one activity, which its window title shows.
  vorlix::TabActivity::install(&vorlix::TabPaneActivityRegistry::shared());
  // Which windows type into all their panes, for the banners, the tab
  // sidebar and the menus.
  vorlix::BroadcastMembership::install(&vorlix::BroadcastInputController::shared());
  // The agent's tool calls find their panes in the terminal windows.
  const vorlix::InstalledWindowPaneHost windowPaneHost;
  const vorlix::ui::QuitRequests quitRequests(application, delegate);
  // Every terminal window's menu bar, the first one's included.
  std::optional<vorlix::ui::MenuBarBuilder> menuBars(std::in_place, delegate->mainMenu());
  // Every terminal window's theme menu; a choice reloads the configuration.
  const auto reloadConfig = [core = std::weak_ptr(delegate->nimbrel)] {
    if (const std::shared_ptr<vorlix::App> app = core.lock()) app->reloadConfig(false);
  };
  std::optional<vorlix::ui::ThemeMenus> themeMenus(std::in_place, appearance, reloadConfig);
  vorlix::Subscriptions imagePreviewSwitch;
  vorlix::InlineImagePreviewConfig::reloadOnChange(imagePreviewSwitch, reloadConfig);
  // Holding Alt alone shows the shortcut cheatsheet.
  vorlix::ui::KeybindingsOverlayWindowController cheatsheet;
  vorlix::KeybindingsOverlayController::shared().setPresenter(&cheatsheet);
  const vorlix::ui::ModifierKeyWatch modifierKeys(vorlix::KeybindingsOverlayController::shared());
  const vorlix::ui::FlagsChangedForwarding flagsChanged;
  // One history of searched queries, for every find field.
  vorlix::SearchHistory::install(&vorlix::SearchHistoryStore::shared());
  vorlix::ui::SurfaceSearchOverlay::useHistoryMenu([](std::function<void(const std::string&)> onPick, QWidget* bar) {
    return new vorlix::ui::SurfaceSearchHistoryMenu(std::move(onPick), bar);
  });
  const vorlix::Connection searchAllTabs = vorlix::ui::installSearchAllTabsAction();
  const vorlix::ui::PaneAddOnActions paneAddOnActions;
  // Clipboard access and unsafe pastes are asked in a sheet showing the text.
  const vorlix::ui::QtClipboardConfirmationPresenter clipboardConfirmations;

  std::optional<vorlix::ui::PaneManifestCommands> paneManifestCommands;
  std::optional<vorlix::ui::TestControl> control;
  if (early.test_control) {
    paneManifestCommands.emplace();
    vorlix::ui::addPaneReadout();
    vorlix::ui::addSearchBarReadout();
    vorlix::ui::addLaunchReadout(*delegate);
    vorlix::ui::addClipboardReadout();
    vorlix::ui::addTabReadout();
    vorlix::ui::addSplitTreeReadout();
    vorlix::ui::addTabActivityReadout();
    vorlix::ui::addTabTitleReadout();
    vorlix::ui::addFolderStripReadout();
    vorlix::ui::addRailReadout();
    vorlix::ui::addProjectOrderReadout();
    vorlix::ui::addTabListReadout();
    vorlix::ui::addAlertReadout();
    vorlix::ui::addQueuePanelReadout();
    vorlix::ui::addTabMenuReadout();
    vorlix::ui::addPaneOutputCommands();
    vorlix::ui::addDropCommand();
    vorlix::ui::addMenuReadout();
    vorlix::ui::addTerminalHistoryReadout();
    vorlix::ui::addUndoCommands(delegate->undoManager());
    vorlix::ui::addModalReadout();
    vorlix::ui::addAppearanceReadout(*delegate);
    vorlix::ui::addCheatsheetReadout(cheatsheet);
    vorlix::ui::addWindowPositionReadout();
    vorlix::ui::addLayoutPickerReadout();
    vorlix::ui::addProjectsReadout(projects);
    vorlix::ui::addNotificationCommands(*delegate, notifications);
    vorlix::ui::addThemeMenuReadout();
    vorlix::ui::addPaletteReadout();
    vorlix::ui::addCrossTabSearchReadout();
    vorlix::ui::addQuickTerminalReadout(*delegate);
    vorlix::ui::addImageDiagnosticsReadout();
    vorlix::ui::addWakeWindowCommands();
    vorlix::ui::addAgentToolCommands();
    control.emplace(*early.test_control);
  }
  // The core encodes keys for the layout they are typed in, from the start.
  const auto tellLayout = [core = std::weak_ptr(delegate->nimbrel)] {
    const std::shared_ptr<vorlix::App> app = core.lock();
    if (!app) return;
    const vorlix::XkbTranslator* const keymap = vorlix::ui::KeyboardLayout::translator();
    if (const auto layout = keymap ? keymap->activeLayout() : std::nullopt) {
      app->keyboardLayoutDidChange(layout->layout, layout->variant);
    }
  };
  const vorlix::Connection keyboard = vorlix::ui::KeyboardLayout::changed().connect(tellLayout);
  tellLayout();

  // The git state of every project and workspace, swept while the
  // application is active, after commands finish in its panes and when a
  // repository's metadata changes on disk.
  vorlix::ProjectGitState::startShared([](vorlix::GitMetadataWatching::OnChange onChange) {
    return std::make_unique<vorlix::GitMetadataWatcher>(std::move(onChange));
  });
  connectLifecycle(application, delegate);
  vorlix::ui::SessionRestoration session(delegate);
  delegate->applicationWillFinishLaunching();
  // Before the first window opens, which restored windows make unneeded.
  session.restoration().restoreSavedWindows();
  QTimer::singleShot(0, &application, [&delegate] { delegate->applicationDidFinishLaunching(); });
  const int status = vorlix::ui::runUntilQuit();
  // A quit through the delegate saved already, before its running items
  // stopped; only a quit around it saves here.
  session.restoration().finish();
  vorlix::ProjectGitState::endShared();
  // A sampling pass in flight posts to the main queue when it ends.
  vorlix::TabRuntimeRegistry::shared().stopSampling();
  // A pane's surface is freed through the main queue, and must be before
  // the app that made it goes; so are those of closed tabs kept for undo.
  delegate->undoManager().removeAllActions();
  windows.closeAllWindows();
  delegate->quickTerminalControllerState = std::monostate{};
  // Windows closed on the last turns are deleted on a later one, which never
  // comes, and the application would delete them after the main queue that
  // frees their panes' surfaces is gone: deleted now, while their
  // controllers' undo manager is still there.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  queue.runPosted();
  // Windows closed by the quit let go of themselves on a later turn, which
  // the ended loop no longer runs; left queued, they would go inside the
  // application's own end, under its lock of the queued events.
  QCoreApplication::sendPostedEvents(&application, QEvent::MetaCall);
  control.reset();
  menuBars.reset();
  themeMenus.reset();
  vorlix::FileManager::install(nullptr);
  delegate.reset();
  queue.runPosted();
  vorlix::StandardEditShortcutsMonitor::shared().useResponder(nullptr);
  // The closed panes' last file work (their scrollback's removal, their
  // history's closing lines) ends before the process's statics go, which
  // that work reads.
  vorlix::ScrollbackRecorder::shared().io().sync();
  vorlix::TerminalHistoryWriter::shared().queue().sync();
  return status;
}
