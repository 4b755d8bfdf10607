// A terminal window as the application makes it, with its sidebars: the
// controller's sidebar models are the page's own.

#include "ui/app/LeftSidebars.h"

#include <QtTest/QTest>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <stdlib.h>

#include <memory>

#include <gtest/gtest.h>

#include "base/Defaults.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/testing/CoreForTests.h"
#include "terminal/sidebar/RightSidebarViewModel.h"
#include "terminal/testing/TwoWorkspaceProject.h"
#include "terminal/windows/TerminalController.h"
#include "ui/kit/QtMainQueue.h"
#include "ui/terminal/sidebar/TerminalRightSidebarHostingView.h"
#include "ui/terminal/sidebar/TerminalSidebarView.h"
#include "ui/terminal/sidebar/WindowRightSidebar.h"
#include "ui/terminal/windows/QtWindowSystem.h"
#include "ui/terminal/windows/TabPage.h"
#include "ui/terminal/windows/WindowFrame.h"

namespace vorlix::ui {
namespace {

using Controller = std::shared_ptr<TerminalController>;

// Sets up what a terminal window with sidebars needs and opens such windows. The installed objects
// and makers are shared by the whole process and some point to members of this struct, so the
// destructor takes them all out again.
struct SidebarWindows {
  SidebarWindows() : defaults(folder.path() / "defaults", queue), app(vorlix::testing::makeApp(folder, "")) {
    // The right sidebar remembers its tab in the standard defaults.
    setenv("XDG_CONFIG_HOME", (folder.path() / "config").c_str(), 1);
    WindowSystem::install(&desktop);
    ProjectDirectory::install(&projects);
    TerminalController::installPositionDefaults(&defaults);
    // The page gets its controller before the frame is built around it. The frame is not kept
    // here: open() reaches it through the page and the destructor through WindowFrame::all().
    TerminalController::installWindowMaker([](const Controller& controller, std::string_view) -> TerminalWindowView* {
      auto* const page = new TabPage;
      page->setController(controller);
      new WindowFrame(*page);
      return page;
    });
    installLeftSidebars();
  }
  ~SidebarWindows() {
    // The windows go first, while the directory, the defaults and the makers are still installed.
    for (WindowFrame* frame : WindowFrame::all()) frame->close();
    // No event loop runs here, so deletions that closing put off are carried out by hand before
    // anything is uninstalled.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TerminalController::installSidebarModelsMaker(nullptr);
    TerminalController::installSidebarLayoutMaker(nullptr);
    TabPage::installSidebarArrangementMaker(nullptr);
    TabPage::installLeftSidebarMaker(nullptr);
    TerminalController::installWindowMaker(nullptr);
    TerminalController::installPositionDefaults(nullptr);
    ProjectDirectory::install(nullptr);
    WindowSystem::install(nullptr);
    // Work still queued runs now, while the members it may use are alive.
    queue.runPosted();
  }

  TabPage& open() {
    TabPage* page = nullptr;
    {
      // The block ends this function's own hold on the controller; afterwards it is reached
      // through the page, as controllerOf() does.
      const Controller made = TerminalController::create(app);
      made->projectScope().projectId.set(projects.held.id);
      page = dynamic_cast<TabPage*>(made->loadWindow());
    }
    page->windowFrame()->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(page->windowFrame()));
    // Runs what opening the window queued, so that the caller finds it settled.
    queue.runPosted();
    return *page;
  }

  static TerminalController& controllerOf(const TabPage& page) {
    return *dynamic_cast<TerminalController*>(BaseTerminalController::controllerOf(page));
  }

  // The order matters: defaults is built from the folder and the queue, and app from the folder,
  // so both must come first. Destruction runs the other way, which leaves the folder until last.
  vorlix::testing::TemporaryFolder folder;
  QtMainQueue queue;
  QtWindowSystem desktop;
  Defaults defaults;
  std::shared_ptr<App> app;
  vorlix::testing::TwoWorkspaceProject projects;
};

TEST(LeftSidebars, AWindowsControllerSwitchesWorkspacesAndPanelsThroughItsPagesSidebars) {
  SidebarWindows windows;
  TabPage& page = windows.open();
  TerminalController& controller = SidebarWindows::controllerOf(page);
  ASSERT_NE(controller.sidebarViewModel(), nullptr);
  ASSERT_NE(controller.rightSidebarViewModel(), nullptr);

  auto* const tabs = dynamic_cast<TerminalSidebarView*>(page.leftSidebar());
  ASSERT_NE(tabs, nullptr);
  // The same project seen from both ends: in the model the page's view keeps and through the one
  // the controller was given.
  EXPECT_EQ(tabs->viewModel().currentProjectId.get(), windows.projects.held.id);
  EXPECT_EQ(controller.sidebarViewModel()->currentProjectId(), windows.projects.held.id);
  controller.sidebarViewModel()->switchToWorkspace(windows.projects.feature);
  // The switch is checked only after the queue has run. The comparison is with the whole list, so
  // a second switch or one to another workspace would fail as well.
  windows.queue.runPosted();
  EXPECT_EQ(windows.projects.switched,
            (std::vector<std::pair<UUID, UUID>>{{windows.projects.held.id, windows.projects.feature}}));

  // Read from the page's own sidebar while the tab is set through the controller, so a match means
  // both reach one model. With two different tabs in turn, at least one is a real change whatever
  // tab was selected at the start.
  const RightSidebarViewModel& right = windowRightSidebar(page).viewModel();
  for (const RightSidebarTab tab : {RightSidebarTab::notes, RightSidebarTab::files}) {
    controller.rightSidebarViewModel()->setSelectedTab(tab);
    EXPECT_EQ(right.selectedTab().get(), tab) << tab.rawValue();
  }
}

}  // namespace
}  // namespace vorlix::ui
