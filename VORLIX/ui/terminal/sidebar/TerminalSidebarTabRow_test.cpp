/*
 * Checks the tab row and several of its parts by driving them as Qt would, with synthesised mouse,
 * enter and leave events, accessibility queries and triggered menu actions. `RowBench` hands them
 * its own queue, icon cache and manifest store in place of the shared ones, and logs callbacks by
 * name so that tests can compare both which ran and in what order. Live updates are made by
 * writing to the store, the activity summary or the runtime's statistics after a widget exists,
 * then looking at the widget again. The manifest view factory is registered statically, so the
 * test that sets it also clears it.
 */
#include "ui/terminal/sidebar/TerminalSidebarTabRow.h"

#include <gtest/gtest.h>

#include <QtGui/QAccessible>
#include <QtGui/QEnterEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>

#include "base/testing/ManualMainQueue.h"
#include "ui/kit/PulsingDotView.h"
#include "ui/terminal/sidebar/AgentActivityBadge.h"
#include "ui/terminal/sidebar/RowCloseButton.h"
#include "ui/terminal/sidebar/TabBadgesView.h"
#include "ui/terminal/sidebar/TabRowManifestPart.h"
#include "ui/terminal/sidebar/TabRowTitle.h"
#include "ui/terminal/sidebar/TabStatsLine.h"

namespace vorlix::ui {
namespace {

using namespace std::chrono_literals;

AgentJSONValue rowText(std::string value) { return AgentJSONValue::string(std::move(value)); }

// Member order matters: `icons` is built from `queue` and `runtime` from `pane`, so those come
// first. Rows keep references to these members and callbacks that capture the bench, so a bench
// must outlive its rows; the tests declare it first, which destroys it last.
struct RowBench {
  vorlix::testing::ManualMainQueue queue;
  ProjectIconCache icons{queue};
  SurfaceManifestStore store;
  UUID pane;
  std::shared_ptr<TabRuntime> runtime = std::make_shared<TabRuntime>(100, pane);
  // The activity gets an empty controller pointer, so tests set its `summary` by hand.
  std::shared_ptr<TabPaneActivity> activity = std::make_shared<TabPaneActivity>(std::weak_ptr<BaseTerminalController>{});
  std::vector<std::string> called;

  // The name is captured by value because the callback runs long after this call has returned.
  std::function<void()> record(std::string name) {
    return [this, name] { called.push_back(name); };
  }

  void setTitle(const UUID& id, const std::string& title) {
    // `ASSERT_TRUE` needs a function returning void, and on failure it leaves only this helper;
    // the calling test carries on.
    ASSERT_TRUE(store.write(id, {{"title", rowText(title)}}, SurfaceManifestSource::explicit_, false));
  }

  // Builds a row whose callbacks append to `called`. The process tree callback is kept apart in
  // `anchors`, since what matters there is the widget it receives.
  std::unique_ptr<TerminalSidebarTabRow> row(TerminalSidebarTabRow::Inputs inputs) {
    TabRowCallbacks callbacks{.onTap = record("tap"),
                              .onRename = record("rename"),
                              .onArchive = record("archive"),
                              .onClose = record("close"),
                              .onTogglePin = record("pin"),
                              .onRestart = record("restart")};
    auto made = std::make_unique<TerminalSidebarTabRow>(
        std::move(inputs), std::move(callbacks), [this](QWidget* anchor) { anchors.push_back(anchor); },
        TabRowServices{.icons = icons, .manifests = store, .queue = queue});
    // The fixed size keeps the click point (100, 20) used by the tests inside the row, where a
    // release counts as a tap.
    made->resize(260, 48);
    return made;
  }

  std::vector<QWidget*> anchors;
};

// Separators become "-", so they keep their place in the list and cannot be confused with an
// item's text.
std::vector<QString> menuTitles(QMenu& menu) {
  std::vector<QString> titles;
  for (QAction* action : menu.actions()) titles.push_back(action->isSeparator() ? QStringLiteral("-") : action->text());
  return titles;
}

// Matches the whole title and gives null when there is none. The text is decoded as UTF-8 because
// titles such as "Rename…" hold a non-ASCII character.
QAction* actionTitled(QMenu& menu, const char* title) {
  for (QAction* action : menu.actions()) {
    if (action->text() == QString::fromUtf8(title)) return action;
  }
  return nullptr;
}

// Counts paint events of a widget and of the descendants it has when the counter is made; children
// added later are not counted. It must not outlive its use of the widget's events, and Qt drops
// the filter when it is destroyed.
struct PaintCounter final : QObject {
  explicit PaintCounter(QWidget& widget) {
    widget.installEventFilter(this);
    for (QWidget* child : widget.findChildren<QWidget*>()) child->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    // False lets the event go on to its widget, so counting does not stop the painting.
    return false;
  }
  int count = 0;
};

TEST(TerminalSidebarTabRow, AManifestPublishingANewTitleRetitlesTheRowWithoutAListChange) {
  RowBench bench;
  const auto manifest = bench.store.manifest(bench.pane);
  auto row = bench.row({.title = "zsh", .runtime = bench.runtime, .manifest = manifest});
  EXPECT_EQ(row->title().text().toStdString(), "zsh");
  // The title is trimmed, "  build  " becoming "build". The same row is checked straight
  // afterwards, with no event loop or queue step between.
  bench.setTitle(bench.pane, "  build  ");
  EXPECT_EQ(row->title().text().toStdString(), "build");
  // A title of nothing but white space counts as no title, so the row returns to the "zsh" it was
  // built with.
  bench.setTitle(bench.pane, " \n ");
  EXPECT_EQ(row->title().text().toStdString(), "zsh");
}

TEST(TerminalSidebarTabRow, APinnedTabShowsThePinAndOffersUnpin) {
  RowBench bench;
  for (const bool pinned : {false, true}) {
    auto row = bench.row({.title = "zsh", .isPinned = pinned});
    const QLabel* pin = row->findChild<QLabel*>(QStringLiteral("tab-row-pin"));
    EXPECT_EQ(pin != nullptr, pinned);
    if (pin) {
      EXPECT_EQ(pin->property("symbol").toString().toStdString(), "pin.fill");
    }
    // The menu comes without a parent, so the test has to own it.
    std::unique_ptr<QMenu> menu(row->makeContextMenu());
    EXPECT_EQ(menuTitles(*menu).front().toStdString(), pinned ? "Unpin Tab" : "Pin Tab");
  }
}

// Enter and leave are sent straight to the row, so the result does not depend on where the real
// pointer is. The active row must show its button at all three checks, the inactive one only
// between enter and leave.
TEST(TerminalSidebarTabRow, TheCloseButtonShowsOnTheActiveRowAndOnOthersOnlyWhileHovered) {
  RowBench bench;
  for (const bool active : {true, false}) {
    auto row = bench.row({.title = "zsh", .isActive = active});
    row->show();
    EXPECT_EQ(row->closeButtonShown(), active);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(row.get(), &enter);
    EXPECT_TRUE(row->closeButtonShown());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(row.get(), &leave);
    EXPECT_EQ(row->closeButtonShown(), active);
  }
}

TEST(TerminalSidebarTabRow, TheManifestSlotShowsThePaneTheActivityNamesWhileTheTitleFollowsTheRuntimePane) {
  RowBench bench;
  std::vector<std::pair<UUID, TabRowManifestPart::Part>> handed;
  // Registered before the row is built, because the parts ask for their views during construction.
  // The factory notes which pane and which part each request was for.
  TabRowManifestPart::registerViewFactory(
      [&](const std::shared_ptr<SurfaceManifest>& manifest, TabRowManifestPart::Part part, QWidget* parent) {
        handed.emplace_back(manifest->surfaceId, part);
        return new QWidget(parent);
      });
  const UUID other;
  bench.setTitle(bench.pane, "runtime pane");
  bench.setTitle(other, "flagged pane");
  // The activity names `other` while the row is handed the manifest of `bench.pane`. With two
  // different panes in play, the checks can tell which source each part follows: flag and detail
  // take the first, the title the second.
  bench.activity->summary.set({.paneCount = 2, .manifestSurfaceId = other});
  auto row = bench.row({.title = "zsh",
                        .runtime = bench.runtime,
                        .paneActivity = bench.activity,
                        .manifest = bench.store.manifest(bench.pane)});
  EXPECT_EQ(handed, (std::vector<std::pair<UUID, TabRowManifestPart::Part>>{{other, TabRowManifestPart::Part::flag},
                                                                            {other, TabRowManifestPart::Part::detail}}));
  EXPECT_EQ(row->title().text().toStdString(), "runtime pane");

  // A pane the store has no manifest for falls back to the row's own.
  handed.clear();
  // This new identifier was never written to the store, so the lookup finds nothing. Both parts
  // then ask for new views with the row's own manifest, the flag before the detail, without the
  // row being rebuilt.
  bench.activity->summary.set({.paneCount = 2, .manifestSurfaceId = UUID()});
  EXPECT_EQ(handed, (std::vector<std::pair<UUID, TabRowManifestPart::Part>>{
                        {bench.pane, TabRowManifestPart::Part::flag}, {bench.pane, TabRowManifestPart::Part::detail}}));
  // The registered lambda refers to the local `handed`, so it has to be dropped before this test
  // returns.
  TabRowManifestPart::registerViewFactory({});
}

TEST(TerminalSidebarTabRow, ADoubleClickTapsThenRenames) {
  RowBench bench;
  auto row = bench.row({.title = "zsh"});
  row->show();
  // The desktop's double click: a click, then the double-click press and
  // its release, which is no second tap.
  QTest::mouseClick(row.get(), Qt::LeftButton, {}, QPoint(100, 20));
  QTest::mouseDClick(row.get(), Qt::LeftButton, {}, QPoint(100, 20));
  EXPECT_EQ(bench.called, (std::vector<std::string>{"tap", "rename"}));
  // After a 500 ms delay a single click must tap again, which shows that the double-click flag
  // does not carry over into the next click.
  QTest::mouseClick(row.get(), Qt::LeftButton, {}, QPoint(100, 20), 500);
  EXPECT_EQ(bench.called, (std::vector<std::string>{"tap", "rename", "tap"}));
}

TEST(TerminalSidebarTabRow, OneAccessibleButtonSelectedWhenActiveWhosePressTaps) {
  RowBench bench;
  auto row = bench.row({.title = "zsh", .isActive = true});
  // The query reaches the row's own interface through the factory that the row's constructor
  // installs, so a row must exist first.
  QAccessibleInterface* const element = QAccessible::queryAccessibleInterface(row.get());
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->role(), QAccessible::Button);
  EXPECT_TRUE(element->state().selected);
  // The row does have child widgets, such as its title and close button; the interface hides them
  // so that it is read as one element.
  EXPECT_EQ(element->childCount(), 0);
  EXPECT_EQ(element->text(QAccessible::Name).toStdString(), "Tab: zsh");
  EXPECT_EQ(element->text(QAccessible::Description).toStdString(), "Active tab. Double-click to rename.");
  // Runs the path from the accessibility action through `press()` to `onTap`, without a mouse
  // event.
  element->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(bench.called, std::vector<std::string>{"tap"});
}

TEST(TerminalSidebarTabRow, TheMenuRunsTheCallbacksAndAnchorsTheProcessTreeAtTheRow) {
  RowBench bench;
  auto row = bench.row({.title = "zsh"});
  std::unique_ptr<QMenu> menu(row->makeContextMenu());
  // No runtime was given to this row, and its restart item is present but disabled.
  EXPECT_FALSE(actionTitled(*menu, "Restart With Last Command")->isEnabled());
  actionTitled(*menu, "Show Process Tree…")->trigger();
  // The recorded pointer is the row itself, supplied by the wrapper the constructor puts around
  // the callback; the menu item passes no widget.
  EXPECT_EQ(bench.anchors, std::vector<QWidget*>{row.get()});
  for (const char* title : {"Rename…", "Archive", "Close Tab", "Pin Tab"}) actionTitled(*menu, title)->trigger();
  // The names follow the order in which the loop triggers the items, not their order in the menu.
  EXPECT_EQ(bench.called, (std::vector<std::string>{"rename", "archive", "close", "pin"}));
  EXPECT_TRUE(actionTitled(*menu, "Close Tab")->property("destructive").toBool());
}

// A repaint should depend on the formatted text and not on the raw sample, so small changes in a
// busy tab's numbers cost no painting.
TEST(TabStatsLine, ASampleThatFormatsTheSameRepaintsNothing) {
  RowBench bench;
  TabStatsLine line(bench.runtime);
  bench.runtime->stats.update(12.4, 512ull << 20);
  line.show();
  QApplication::processEvents();
  // Created after the first show has been processed, so the initial paint is not part of the
  // count.
  PaintCounter paints(line);
  // Both values change, yet 12.2 shows as "12%" just as 12.4 did, and 4096 bytes on top of 512 MiB
  // do not alter the formatted memory. The later jump to 20 changes the text and must paint.
  bench.runtime->stats.update(12.2, (512ull << 20) + 4096);
  QApplication::processEvents();
  EXPECT_EQ(line.content().cpu, "12%");
  EXPECT_EQ(paints.count, 0);
  bench.runtime->stats.update(20, 512ull << 20);
  QApplication::processEvents();
  EXPECT_EQ(line.content().cpu, "20%");
  EXPECT_GT(paints.count, 0);
}

// Time comes from the manual queue, so the three seconds pass without waiting. `runningSince`
// equals the queue's current time, which makes the elapsed time zero when the view is built.
TEST(TabBadgesView, TheSpinnerComesThreeSecondsAfterTheStartWithoutAnotherChange) {
  RowBench bench;
  bench.queue.setWallNow(std::chrono::system_clock::time_point(1'700'000'000s));
  bench.activity->summary.set({.runningSince = Date::fromTimePoint(bench.queue.wallNow()), .failedExitCode = 2});
  TabBadgesView badges(bench.activity, bench.queue);
  badges.show();
  EXPECT_EQ(badges.shown().badges(), (std::vector<TabBadge>{TabBadge::agent, TabBadge::exitCode}));
  EXPECT_GE(badges.minimumWidth(), TabBadgesView::narrowest);
  // The summary is left untouched here, so the spinner can only come from work the view itself has
  // put on the queue. It takes its place between the agent and exit code badges.
  bench.queue.advance(3s);
  EXPECT_EQ(badges.shown().badges(), (std::vector<TabBadge>{TabBadge::agent, TabBadge::spinner, TabBadge::exitCode}));
  EXPECT_NE(badges.findChild<QWidget*>(QStringLiteral("badge-spinner")), nullptr);
  EXPECT_TRUE(badges.toolTip().startsWith(QStringLiteral("Running since ")));
  // An empty summary has no start time, which ends the spinner's eligibility and clears the tip
  // along with it.
  bench.activity->summary.set({});
  EXPECT_FALSE(badges.spinnerEligible());
  EXPECT_TRUE(badges.toolTip().isEmpty());
}

TEST(RowCloseButton, ASixteenPointSquareWhoseHelpIsItsTipAndLabelAndWhoseClickRunsItsAction) {
  int pressed = 0;
  RowCloseButton button([&] { ++pressed; }, "Close Tab");
  EXPECT_EQ(button.size(), QSize(16, 16));
  EXPECT_EQ(button.toolTip().toStdString(), "Close Tab");
  EXPECT_EQ(button.accessibleName().toStdString(), "Close Tab");
  EXPECT_EQ(button.cursor().shape(), Qt::ArrowCursor) << "the hand shows only while hovered";
  button.show();
  // The point (1, 15) lies in the bottom left corner of the 16 by 16 square, so the whole square
  // has to react and not just the sign in its middle.
  QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(1, 15));
  EXPECT_EQ(pressed, 1);
}

// Each row of the table gives a state's expected sign: a pulsing dot, a symbol or neither. Idle
// has no sign and an empty label but still measures 10 by 10. The reason passed in does not appear
// in any of the expected labels.
TEST(AgentActivityBadge, EachStateHasItsSignAndSpokenLabel) {
  struct Case {
    AgentActivityState state;
    bool dot;
    std::optional<std::string> symbol;
    std::string label;
  };
  const Case cases[] = {
      {AgentActivityState::idle, false, std::nullopt, ""},
      {AgentActivityState::working, true, std::nullopt, "Agent working"},
      {AgentActivityState::waitingInput, false, "hand.raised.fill", "Agent waiting for input"},
      {AgentActivityState::error, false, "exclamationmark.circle.fill", "Agent error"},
  };
  for (const Case& c : cases) {
    AgentActivityBadge badge(c.state, "a reason");
    EXPECT_EQ(badge.size(), QSize(10, 10));
    const auto children = badge.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // `dynamic_cast` gives null for other widgets, so this is true only if one of the direct
    // children is a `PulsingDot`.
    const bool dot = std::ranges::any_of(children, [](QWidget* child) { return dynamic_cast<PulsingDot*>(child); });
    EXPECT_EQ(dot, c.dot) << agentActivityName(c.state);
    EXPECT_EQ(badge.symbol(), c.symbol);
    EXPECT_EQ(badge.accessibleName().toStdString(), c.label);
  }
}

}  // namespace
}  // namespace vorlix::ui
