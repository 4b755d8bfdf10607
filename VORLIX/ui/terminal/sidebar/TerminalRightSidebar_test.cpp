/*
 * Drives the header, the sidebar view and its host through a real sidebar model, with plain named
 * widgets in place of the panels. The Sidebar fixture owns the registries, the stored defaults and
 * the logs of what was made, sent and registered. A test opens a model from it, builds a widget
 * over that model, changes the selection or the parent, and then compares the widget with the
 * logs. Pages are deleted later, so tests that check for their end first call deleteLaterNow().
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QtCore/QPointer>
#include <QtGui/QAccessible>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

#include "base/RenderPulse.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "platform/testing/FakeWindowSystem.h"
#include "terminal/testing/NoAgentRegistry.h"
#include "terminal/testing/RecordedSidebarPanels.h"
#include "ui/terminal/sidebar/RightSidebarHeader.h"
#include "ui/terminal/sidebar/TerminalRightSidebarHostingView.h"
#include "ui/terminal/sidebar/TerminalRightSidebarView.h"

namespace vorlix::ui {
namespace {

// A registry of the windows' agents that keeps one per window, as the real
// one does.
class RecordedAgentRegistry final : public vorlix::testing::NoAgentRegistry {
 public:
  // The window is the key, so a second registration replaces the first; the counter still goes up,
  // which lets a test tell a repeated registration from none.
  void registerManager(AgentManager& manager, PlatformWindow& window) override {
    entries[&window] = &manager;
    ++registrations;
  }
  void unregister(PlatformWindow& window) override { entries.erase(&window); }
  AgentManager* manager(const PlatformWindow& window) const override {
    const auto found = entries.find(&window);
    return found != entries.end() ? found->second : nullptr;
  }
  std::vector<AgentManager*> allManagers() const override {
    std::vector<AgentManager*> all;
    for (const auto& [window, manager] : entries) all.push_back(manager);
    return all;
  }

  std::map<const PlatformWindow*, AgentManager*> entries;
  int registrations = 0;
};

// A tab page: a widget that is a window.
struct FakePage final : QWidget, vorlix::testing::FakePlatformWindow {};

// The sidebar of a window over recorded panels, each panel's view a plain
// widget named after its tab.
struct Sidebar {
  // The filter limits only the panels the model can offer. The views below are registered for
  // every tab, whatever the filter says.
  explicit Sidebar(const std::function<bool(RightSidebarTab)>& only = {}) {
    RenderPulse::install(&pulse);
    vorlix::testing::registerRecordedPanels(registry, log, only);
    for (const RightSidebarTab tab : RightSidebarTab::allCases()) {
      // These two have registration calls of their own below: the agent's factory takes its own
      // model type and the plug-ins' takes no model.
      if (tab == RightSidebarTab::agent || tab == RightSidebarTab::plugins) continue;
      views.registerPanelView(tab, [this, tab](SidebarVMBase& model) {
        // Logged at the moment of making, so the list shows both the order of the pages and that a
        // kept page is not made twice.
        made.emplace_back(tab.rawValue());
        return page(tab.rawValue(), &model);
      });
    }
    views.registerAgentView([this](AgentSidebarViewModel& model) {
      made.emplace_back("agent");
      return page("agent", &model);
    });
    views.registerPluginsView([this] {
      made.emplace_back("plugins");
      return page("plugins", nullptr);
    });
    views.registerBrowserSidebarRegistration(
        [this](PlatformWindow& window, RightSidebarViewModel& sidebar) { browsers[&window] = &sidebar; });
  }
  // The destructor's body runs before the members go, so the pulse is taken out while it still
  // exists.
  ~Sidebar() { RenderPulse::install(nullptr); }
  Sidebar(const Sidebar&) = delete;
  Sidebar& operator=(const Sidebar&) = delete;

  // The model's address travels as a property of the widget, so a test can compare it with the
  // model it expects without a view class.
  static std::unique_ptr<QWidget> page(std::string_view name, SidebarVMBase* model) {
    auto widget = std::make_unique<QWidget>();
    widget->setObjectName(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    widget->setProperty("model", QVariant::fromValue(static_cast<void*>(model)));
    return widget;
  }

  // Writes the tab into the defaults before the model is made, so that the model starts from it as
  // a stored selection. Without an argument the defaults stay as they are.
  std::shared_ptr<RightSidebarViewModel> open(std::optional<RightSidebarTab> stored = std::nullopt) {
    if (stored) defaults.set(std::string(RightSidebarViewModel::selectedTabKey), stored->rawValue());
    const RightSidebarViewModel::Services services{registry, defaults, center, queue};
    return SidebarVMBase::make<RightSidebarViewModel>(std::nullopt, BrowserScope{}, services);
  }
  // Records the header's actions instead of sending them to a window.
  std::unique_ptr<TerminalRightSidebarView> view(RightSidebarViewModel& model) {
    return std::make_unique<TerminalRightSidebarView>(model, views, [this](std::string_view action) {
      actions.emplace_back(action);
    });
  }
  TerminalRightSidebarHostingView::Services hostServices() {
    return {views, agents, [this](std::string_view action) { actions.emplace_back(action); }};
  }
  std::optional<std::string> stored() const { return defaults.stringValue(RightSidebarViewModel::selectedTabKey); }

  // The order of these members matters: the defaults need the folder and the queue, and the pulse
  // needs the defaults. They are built from the top down and destroyed from the bottom up.
  vorlix::testing::ManualMainQueue queue;
  vorlix::testing::TemporaryFolder folder;
  Defaults defaults{folder.path(), queue};
  RenderPulse pulse{defaults};
  NotificationCenter center;
  RightSidebarPanelRegistry registry;
  vorlix::testing::PanelLog log = std::make_shared<std::vector<std::string>>();
  RightSidebarViewRegistry views;
  RecordedAgentRegistry agents;
  vorlix::testing::FakeWindowSystem desktop;
  std::map<PlatformWindow*, RightSidebarViewModel*> browsers;
  std::vector<std::string> made;
  std::vector<std::string> actions;
};

// Matches the whole text against the plain title, so an item that shows a count, such as "Chat — 3
// new", is not found and gives null.
QAction* menuItem(const RightSidebarHeader& header, RightSidebarTab tab) {
  const QList<QAction*> items = header.moreMenu().actions();
  const auto found = std::ranges::find(items, QString::fromStdString(tab.title()), &QAction::text);
  return found != items.end() ? *found : nullptr;
}

std::vector<std::string> checkedItems(const RightSidebarHeader& header) {
  std::vector<std::string> checked;
  for (const QAction* item : header.moreMenu().actions()) {
    if (item->isChecked()) checked.push_back(item->text().toStdString());
  }
  return checked;
}

// Deferred deletions wait for an event loop to come round. The tests carry them out here, so that
// a QPointer to a dropped page reads null afterwards.
void deleteLaterNow() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

TEST(RightSidebarHeader, ShowsTheSelectionInTheStripOrOnTheMoreMenu) {
  Sidebar sidebar;
  const auto model = sidebar.open(RightSidebarTab::files);
  RightSidebarHeader header(*model, sidebar.views, {});
  // Segments count from 0, so files is the fourth. While the strip holds the selection, the menu
  // button keeps its plain name and no item is checked.
  EXPECT_EQ(header.strip().selectedSegment(), 3);
  EXPECT_EQ(header.moreButton().text(), QStringLiteral("More"));
  EXPECT_TRUE(checkedItems(header).empty());
  EXPECT_EQ(header.strip().accessibleName(), QStringLiteral("Right sidebar tab"));
  EXPECT_EQ(header.strip().toolTip(2), QStringLiteral("Command queue"));
  EXPECT_EQ(header.moreMenu().actions().size(), 14);

  model->setSelectedTab(RightSidebarTab::docker);
  // Docker is in the menu and not in the strip: the strip reports -1 for no segment, and the
  // button takes the tab's title.
  EXPECT_EQ(header.strip().selectedSegment(), -1);
  EXPECT_EQ(header.moreButton().text(), QStringLiteral("Docker"));
  EXPECT_EQ(checkedItems(header), std::vector<std::string>{"Docker"});
  EXPECT_EQ(header.moreButton().accessibleName(),
            QStringLiteral("More sidebar tabs, Docker: running containers, images, compose, ports"));
  EXPECT_EQ(header.moreButton().toolTip(),
            QStringLiteral("Tasks, notes, background jobs, connections, plugins, and help"));
  QEvent enter(QEvent::Enter);
  QCoreApplication::sendEvent(&header.moreButton(), &enter);
  EXPECT_EQ(header.moreButton().cursor().shape(), Qt::PointingHandCursor);
}

TEST(RightSidebarHeader, MenuItemsSelectTheirTabAndTheCheckedOneAgainKeepsIt) {
  Sidebar sidebar;
  const auto model = sidebar.open(RightSidebarTab::docker);
  RightSidebarHeader header(*model, sidebar.views, {});
  // Triggering a checkable action can flip its mark, so choosing the checked item again must leave
  // both the selection and the mark in place.
  menuItem(header, RightSidebarTab::docker)->trigger();
  deleteLaterNow();
  EXPECT_EQ(model->selectedTab().get(), RightSidebarTab::docker);
  EXPECT_EQ(checkedItems(header), std::vector<std::string>{"Docker"});

  menuItem(header, RightSidebarTab::help)->trigger();
  deleteLaterNow();
  EXPECT_EQ(model->selectedTab().get(), RightSidebarTab::help);
  EXPECT_EQ(checkedItems(header), std::vector<std::string>{"Help"});
  EXPECT_EQ(sidebar.stored(), "help");
}

TEST(RightSidebarHeader, TheChatAndTaskItemsFollowTheirCounts) {
  Sidebar sidebar;
  Published<int> unread{3};
  Published<int> overdue{0};
  sidebar.views.registerChatUnreadCount(&unread);
  sidebar.views.registerKanbanOverdueCount(&overdue);
  const auto model = sidebar.open(RightSidebarTab::agent);
  RightSidebarHeader header(*model, sidebar.views, {});
  // Reads the first two items anew at each call, so the second comparison sees the texts as they
  // are after the counts change.
  const auto titles = [&] {
    const QList<QAction*> items = header.moreMenu().actions();
    return std::vector<std::string>{items[0]->text().toStdString(), items[1]->text().toStdString()};
  };
  EXPECT_EQ(titles(), (std::vector<std::string>{"Chat — 3 new", "Tasks"}));
  EXPECT_EQ(header.shown().moreItems[0].symbol, "bubble.left.and.bubble.right.fill");

  // A count of 0 takes both the number and the filled symbol away, while 1 overdue task brings in
  // the warning symbol.
  unread.set(0);
  overdue.set(1);
  EXPECT_EQ(titles(), (std::vector<std::string>{"Chat", "Tasks — 1 late"}));
  EXPECT_EQ(header.shown().moreItems[0].symbol, "bubble.left.and.bubble.right");
  EXPECT_EQ(header.shown().moreItems[1].symbol, "exclamationmark.triangle.fill");
}

TEST(RightSidebarHeader, AStripClickSelectsAndStoresTheTab) {
  Sidebar sidebar;
  const auto model = sidebar.open(RightSidebarTab::docker);
  RightSidebarHeader header(*model, sidebar.views, {});
  // The click is sent to a position inside a real button, so the header needs a size and an
  // exposed window first.
  header.resize(360, header.sizeHint().height());
  header.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&header));
  QTest::mouseClick(header.strip().segmentButton(1), Qt::LeftButton);
  EXPECT_EQ(model->selectedTab().get(), RightSidebarTab::prompts);
  EXPECT_EQ(sidebar.stored(), "prompts");
  EXPECT_EQ(header.strip().selectedSegment(), 1);
  EXPECT_EQ(header.moreButton().text(), QStringLiteral("More"));
}

// Nothing is stored here, so the model starts on the agent tab. Hiding sends one action and must
// not move the selection.
TEST(RightSidebarHeader, TheHideButtonSendsOneToggleToTheWindow) {
  Sidebar sidebar;
  const auto model = sidebar.open();
  RightSidebarHeader header(*model, sidebar.views,
                            [&](std::string_view action) { sidebar.actions.emplace_back(action); });
  header.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&header));
  auto* const hide = header.findChild<QToolButton*>(QStringLiteral("right-sidebar-hide"));
  ASSERT_NE(hide, nullptr);
  EXPECT_EQ(hide->toolTip(), QStringLiteral("Hide right sidebar"));
  EXPECT_EQ(hide->accessibleName(), QStringLiteral("Hide right sidebar"));
  EXPECT_EQ(hide->size(), QSize(20, 20));
  QTest::mouseClick(hide, Qt::LeftButton);
  EXPECT_EQ(sidebar.actions, std::vector<std::string>{"toggleRightSidebar:"});
  EXPECT_EQ(model->selectedTab().get(), RightSidebarTab::agent);
}

TEST(TerminalRightSidebarView, KeepsTheAgentPageOnceShownAndOnlyTheShownTabsPageElse) {
  Sidebar sidebar;
  const auto model = sidebar.open(RightSidebarTab::agent);
  const auto view = sidebar.view(*model);
  view->show();
  // A QPointer turns null when its widget is deleted, so the later checks can tell a kept page
  // from one made again.
  QPointer<QWidget> agent = view->agentPage();
  ASSERT_NE(agent, nullptr);
  EXPECT_EQ(agent->property("model").value<void*>(), model->agentViewModel());
  EXPECT_EQ(view->panelArea().count(), 1);
  EXPECT_EQ(view->tabPage(), nullptr);

  model->setSelectedTab(RightSidebarTab::prompts);
  // Leaving the agent tab keeps the same page object but hides and disables it, and accessibility
  // reports it as invisible too.
  ASSERT_EQ(view->agentPage(), agent.data());
  EXPECT_TRUE(agent->isHidden());
  EXPECT_FALSE(agent->isEnabled());
  EXPECT_TRUE(QAccessible::queryAccessibleInterface(agent)->state().invisible);
  ASSERT_NE(view->tabPage(), nullptr);
  EXPECT_EQ(view->tabPage()->objectName(), QStringLiteral("prompts"));
  EXPECT_EQ(view->panelArea().currentWidget(), view->tabPage());
  EXPECT_EQ(view->tabPage()->property("model").value<void*>(), model->promptsViewModel());

  // Files is shown and left at once: its page must be gone after the deferred deletions, while the
  // agent page comes back enabled and is the stack's single page.
  model->setSelectedTab(RightSidebarTab::files);
  QPointer<QWidget> files = view->tabPage();
  model->setSelectedTab(RightSidebarTab::agent);
  deleteLaterNow();
  EXPECT_EQ(files, nullptr);
  EXPECT_EQ(view->agentPage(), agent.data());
  EXPECT_TRUE(agent->isVisible());
  EXPECT_TRUE(agent->isEnabled());
  EXPECT_EQ(view->panelArea().count(), 1);
  EXPECT_EQ(view->tabPage(), nullptr);
  // Four selections make three pages, because the return to the agent reuses the first one.
  EXPECT_EQ(sidebar.made, (std::vector<std::string>{"agent", "prompts", "files"}));

  // Its model stays with the sidebar: the files page comes back over it.
  SidebarVMBase* const files_model = model->fileBrowserViewModel();
  // A second visit makes a new files page, yet over the same model as before, so what the model
  // holds outlives the page.
  model->setSelectedTab(RightSidebarTab::files);
  EXPECT_EQ(view->tabPage()->property("model").value<void*>(), files_model);
}

TEST(TerminalRightSidebarView, ASidebarNeverOnTheAgentNeverMakesItsPage) {
  Sidebar sidebar;
  const auto model = sidebar.open(RightSidebarTab::files);
  const auto view = sidebar.view(*model);
  view->show();
  // Each step replaces the page before it, so after five tabs the stack still holds one page and
  // the agent's was not made.
  for (const RightSidebarTab tab : {RightSidebarTab::queue, RightSidebarTab::browser, RightSidebarTab::plugins,
                                    RightSidebarTab::docker}) {
    model->setSelectedTab(tab);
    EXPECT_EQ(view->tabPage()->objectName(), QString::fromUtf8(tab.rawValue().data()));
  }
  deleteLaterNow();
  EXPECT_EQ(view->agentPage(), nullptr);
  EXPECT_EQ(view->panelArea().count(), 1);
  EXPECT_EQ(sidebar.made, (std::vector<std::string>{"files", "queue", "browser", "plugins", "docker"}));
}

TEST(TerminalRightSidebarView, AnUnregisteredSelectionShowsTheFirstRegisteredTab) {
  // Two tabs are registered and the stored one is not among them. Files is then shown as the
  // strip's single segment, and notes is the menu's single item.
  Sidebar sidebar([](RightSidebarTab tab) { return tab == RightSidebarTab::files || tab == RightSidebarTab::notes; });
  const auto model = sidebar.open(RightSidebarTab::docker);
  const auto view = sidebar.view(*model);
  ASSERT_NE(view->tabPage(), nullptr);
  EXPECT_EQ(view->tabPage()->objectName(), QStringLiteral("files"));
  EXPECT_EQ(view->header().strip().segmentCount(), 1);
  EXPECT_EQ(view->header().strip().selectedSegment(), 0);
  EXPECT_EQ(view->header().moreMenu().actions().size(), 1);
  EXPECT_EQ(view->header().moreButton().text(), QStringLiteral("More"));
}

TEST(TerminalRightSidebarView, AppearingStartsThePluginsOnceUnlessTheCheckRefuses) {
  // Each pass has its own Sidebar and thus its own view registry, so a start in one pass cannot
  // count in the other.
  for (const bool allowed : {false, true}) {
    SCOPED_TRACE(allowed);
    Sidebar sidebar;
    std::vector<std::string> asked;
    int started = 0;
    sidebar.views.setOptionalSubsystemCheck([&](std::string_view name) {
      asked.emplace_back(name);
      return allowed;
    });
    sidebar.views.registerPluginBootstrap([&] { ++started; });
    const auto model = sidebar.open();
    const auto view = sidebar.view(*model);
    // Building the view asks nothing; the question comes with the first show event.
    EXPECT_TRUE(asked.empty());
    view->show();
    EXPECT_EQ(asked, std::vector<std::string>{"plugins"});
    EXPECT_EQ(started, allowed ? 1 : 0);
    // Hiding and showing again sends another show event, which must not start the plug-ins a
    // second time.
    view->hide();
    view->show();
    const auto second = sidebar.view(*sidebar.open());
    second->show();
    EXPECT_EQ(started, allowed ? 1 : 0);
  }
}

TEST(TerminalRightSidebarHostingView, BindsTheSidebarToThePageItIsIn) {
  Sidebar sidebar;
  const auto model = sidebar.open(RightSidebarTab::files);
  FakePage page;
  FakePage other;
  sidebar.desktop.add(page);
  sidebar.desktop.add(other);
  // Two parents within one page let the last part move the host without changing its window.
  auto* const first_place = new QWidget(&page);
  auto* const second_place = new QWidget(&page);
  auto* const host = new TerminalRightSidebarHostingView(model, sidebar.hostServices(), first_place);
  AgentManager* const manager = &model->agentViewModel()->manager();
  // The host is built with its parent already set, so the binding has to come from the constructor
  // and not from a later parent change.
  EXPECT_EQ(model->hostWindow(), &page);
  EXPECT_EQ(sidebar.agents.manager(page), manager);
  EXPECT_EQ(sidebar.browsers.at(&page), model.get());
  // The search finds the host from a page above it and from the host itself, and gives null for a
  // page that does not hold it.
  EXPECT_EQ(findRightSidebarHostingView(&page), host);
  EXPECT_EQ(findRightSidebarHostingView(host), host);
  EXPECT_EQ(findRightSidebarHostingView(&other), nullptr);

  // Detached: none goes down to the panels, and nothing is registered.
  sidebar.log->clear();
  host->setParent(nullptr);
  EXPECT_EQ(model->hostWindow(), nullptr);
  // The cleared window reaches the agent, browser and files panels once each, while the count of
  // registrations stays at the 1 made at construction.
  EXPECT_EQ(*sidebar.log, (std::vector<std::string>{"agent", "browser", "files"}));
  EXPECT_EQ(sidebar.agents.registrations, 1);

  // Back in a page: the page goes down, and the agent is its one entry.
  sidebar.agents.entries[&other] = nullptr;
  sidebar.log->clear();
  host->setParent(&other);
  EXPECT_EQ(model->hostWindow(), &other);
  EXPECT_EQ(*sidebar.log, (std::vector<std::string>{"agent", "browser", "files"}));
  // The null entry put under this page beforehand has been replaced, as the fixture keeps one
  // manager for a window.
  EXPECT_EQ(sidebar.agents.manager(other), manager);
  EXPECT_EQ(sidebar.agents.registrations, 2);

  // Within one page: nothing goes down, the registrations are made again.
  host->setParent(first_place);
  // Cleared after the move back into the first page, so the log covers just the move between two
  // parents of that page.
  sidebar.log->clear();
  host->setParent(second_place);
  EXPECT_EQ(model->hostWindow(), &page);
  EXPECT_TRUE(sidebar.log->empty());
  // One registration at construction, one in the other page, one on the return and one for the
  // move within the page make 4.
  EXPECT_EQ(sidebar.agents.registrations, 4);
  EXPECT_EQ(sidebar.agents.manager(page), manager);
  // Four registrations leave two entries, one for each page.
  EXPECT_EQ(sidebar.agents.entries.size(), 2U);
  EXPECT_EQ(sidebar.browsers.at(&page), model.get());
}

TEST(TerminalRightSidebarHostingView, KeepsItsSidebarAcrossTheHostsRebuilds) {
  Sidebar sidebar;
  const auto model = sidebar.open(RightSidebarTab::agent);
  TerminalRightSidebarHostingView host(model, sidebar.hostServices());
  QPointer<TerminalRightSidebarView> view = &host.sidebarView();
  QPointer<QWidget> agent = view->agentPage();
  // Forces the host to build its content again; the pending deletions are then carried out, so a
  // view that had gone with the old content would read null below.
  host.refresh(true);
  deleteLaterNow();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(&host.sidebarView(), view.data());
  EXPECT_EQ(view->agentPage(), agent.data());
  EXPECT_EQ(sidebar.made, std::vector<std::string>{"agent"});
  // The view has to sit in the new content, not merely be alive.
  EXPECT_TRUE(host.content()->isAncestorOf(view));
}

TEST(TerminalRightSidebarHostingView, ItsPagesGoBeforeTheModelTheyShow) {
  Sidebar sidebar;
  std::vector<std::string> seen_going;
  // Takes the place of the fixture's notes view. Its page reads the model while being destroyed,
  // which is only valid if the model still exists then.
  sidebar.views.registerPanelView(RightSidebarTab::notes, [&](SidebarVMBase& model) {
    auto page = Sidebar::page("notes", &model);
    QObject::connect(page.get(), &QObject::destroyed, [&seen_going, &model] { seen_going.push_back(model.errorTitle()); });
    return page;
  });
  // The model is handed over without a reference kept in the test, so the host's own reference is
  // what has to keep it alive while the pages go.
  auto host = std::make_unique<TerminalRightSidebarHostingView>(sidebar.open(RightSidebarTab::notes),
                                                                sidebar.hostServices());
  host.reset();
  // A single title shows that the page was destroyed once and could still ask its model.
  EXPECT_EQ(seen_going, std::vector<std::string>{"Error"});
}

}  // namespace
}  // namespace vorlix::ui
