/*
 * Drives the sidebar's real tab list widgets over a made-up desktop of tab windows and checks what
 * they show and what a click, hover or drag does to the model. A bench builds tabs, model and
 * shared objects, then puts a column on the screen when asked; most tests act on a widget, settle
 * the bench and read the model or the list again. Settling matters because drag ends and model
 * changes are queued, so state read before it still belongs to the moment of the action. The later
 * tests build single bars, toggles and sections without a bench and hand them plain callbacks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QtCore/QMimeData>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QEnterEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>

#include "bridge/testing/RecordedAppDelegate.h"
#include "platform/testing/FakeAccessibilitySettings.h"
#include "shell/prefs/MotionPreferences.h"
#include "terminal/testing/SidebarDesktop.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/terminal/sidebar/ArchivedTabsSection.h"
#include "ui/terminal/sidebar/BroadcastInputBar.h"
#include "ui/terminal/sidebar/CloseTabsMenuBar.h"
#include "ui/terminal/sidebar/CloseTabsPickerSheet.h"
#include "ui/terminal/sidebar/EmptyProjectTabsPlaceholder.h"
#include "ui/terminal/sidebar/PinnedTabsSection.h"
#include "ui/terminal/sidebar/RowCloseButton.h"
#include "ui/terminal/sidebar/TabFilterToggle.h"
#include "ui/terminal/sidebar/TabRowDropArea.h"
#include "ui/terminal/sidebar/TabRowDropIndicator.h"
#include "ui/terminal/sidebar/TabRowSourceDim.h"
#include "ui/terminal/sidebar/TerminalSidebarTabListColumn.h"
#include "ui/terminal/sidebar/TerminalSidebarView.h"

namespace vorlix::ui {
namespace {

using vorlix::testing::SidebarDesktop;

// The drag events a target gets while a tab drag crosses it.
struct Hover {
  // The text ends at the prefix and names no tab, so the tests choose the dragged tab by starting
  // a drag on its row first.
  Hover() { item.setText(QStringLiteral("vorlix-tab:")); }

  // Sent synchronously, so the drag state can be read as soon as this returns. A drag event starts
  // out ignored in Qt, so true means that a handler accepted it.
  bool enter(QWidget& target) {
    QDragEnterEvent event(QPoint(5, 5), Qt::MoveAction, &item, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &event);
    return event.isAccepted();
  }
  // Enter the same target first: Qt hands a drop to the widget that accepted the last enter. The
  // resulting move of the tab shows only after the bench settles.
  bool drop(QWidget& target) {
    QDropEvent event(QPointF(5, 5), Qt::MoveAction, &item, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &event);
    return event.isAccepted();
  }

  QMimeData item;
};

// The slot's dimming wrapper; found by type, as it has no meta-object.
const TabRowSourceDim* dimOf(const QWidget& slot) {
  // Looks at direct children alone; a wrapper nested deeper would not be found and the result
  // would be null.
  for (const QObject* child : slot.children()) {
    if (const auto* dim = dynamic_cast<const TabRowSourceDim*>(child)) return dim;
  }
  return nullptr;
}

// Sends the enter event straight to the widget, so the test does not depend on where the real
// pointer is. One point serves as the local, window and global position.
void hoverOver(QWidget& widget) {
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(&widget, &enter);
}

// A window of tabs with a model on the first, and the real tab list over it.
struct TabListBench {
  // Needs a count of at least one, because the model is attached to the first tab. An active
  // workspace counts only together with a project; without a project the tabs get no scope at all.
  explicit TabListBench(std::size_t count, std::optional<UUID> project = std::nullopt,
                        std::optional<UUID> activeWorkspace = std::nullopt)
      : tabs(desktop.tabs(count)) {
    desktop.activityOf = [](const std::shared_ptr<BaseTerminalController>&) { return nullptr; };
    if (project) {
      // The project and the tabs' scopes are set before the model is made below, so the first list
      // already reflects them.
      desktop.directory.list = {vorlix::testing::projectWith(*project, activeWorkspace)};
      // A workspace other than the active one keeps the tabs out of the list.
      for (const auto& tab : tabs) tab->setProjectScope(*project, activeWorkspace ? std::optional(UUID()) : std::nullopt);
    }
    model = desktop.model();
    // The first tab's window is the one the model speaks for, which is why row 0 is the active row
    // in the tests.
    SidebarDesktop::attach(*model, &desktop.view(tabs[0]));
    desktop.settle();
  }

  // The queue is the desktop's own, so settling the desktop also runs what the list and its rows
  // have queued. The null theme falls back to the shared one, as does motion unless a test sets it
  // before the column is shown.
  TabListServices services() {
    return {.theme = nullptr,
            .motion = motion,
            .dragController = &drags,
            .queue = &desktop.windows.queue,
            .rows = TabRowServices{.icons = icons, .manifests = manifests, .queue = desktop.windows.queue}};
  }
  // May be called again, but each call replaces the column: the list, rows and items taken from an
  // earlier call are gone afterwards. The returned list lasts until the next call or the end of
  // the bench.
  TerminalSidebarTabListContent& show() {
    column = std::make_unique<TerminalSidebarTabListColumn>(model, services());
    column->resize(TerminalSidebarTabListColumn::columnWidth, 600);
    column->show();
    // Lets Qt finish showing and laying out the column, so that sizes and clicks at positions are
    // meaningful.
    QCoreApplication::processEvents();
    return column->content();
  }
  // The order matters: the desktop's queued work changes the model and the list first, then Qt
  // handles the events those changes posted.
  void settle() {
    desktop.settle();
    QCoreApplication::processEvents();
  }
  // The index is the order of creation, not the present position. After tab 1 moves last, idOf(1)
  // still names that same tab.
  WindowId idOf(std::size_t tab) const { return desktop.view(tabs[tab]).id(); }
  std::vector<WindowId> groupOrder() const { return desktop.view(tabs[0]).tabGroup()->windows(); }
  // Presses the tab's row and moves past the drag distance; the drag here
  // ends at once, as a release in place, and its end is queued.
  void startDrag(std::size_t tab) {
    // The column must be shown and the tab displayed, or there is no row to press.
    TerminalSidebarTabRow* const row = column->content().row(idOf(tab));
    QTest::mousePress(row, Qt::LeftButton, {}, QPoint(10, 10));
    // Twice the drag distance leaves no doubt that a drag begins: with a distance of 10, the
    // pointer goes from y 10 to y 30.
    QTest::mouseMove(row, QPoint(10, 10 + 2 * QApplication::startDragDistance()));
  }
  // This state belongs to the current column, so showing a new one starts without a drag.
  const TabDragState& drag() const { return column->state().dragState; }
  bool lit(std::size_t tab) const {
    return column->content().rowSlot(idOf(tab))->mark()->isLit();
  }

  // The order of these members is a rule: the tabs come from the desktop, and the drag controller
  // and icon cache take references to members above them.
  SidebarDesktop desktop;
  std::vector<std::shared_ptr<TerminalController>> tabs;
  std::shared_ptr<TerminalSidebarViewModel> model;
  NotificationCenter center;
  TabDragController drags{center};
  ProjectIconCache icons{desktop.windows.queue};
  SurfaceManifestStore manifests;
  // Declared after the model and the shared objects it was lent, so it is destroyed before them.
  std::unique_ptr<TerminalSidebarTabListColumn> column;
  Hover hover;
  // None: the shared preferences.
  MotionPreferences* motion = nullptr;
};

// Compares the whole list of names, so an extra, missing or misplaced item fails as well. The
// rows' names carry the displayed index from 0.
TEST(TerminalSidebarTabList, TheStackHoldsTheItemsOfTheModelWithARowPerDisplayedTab) {
  TabListBench bench(3);
  const TerminalSidebarTabListContent& list = bench.show();
  std::vector<std::string> names;
  for (const TabListItem& item : list.items()) names.push_back(item.name());
  EXPECT_EQ(names, (std::vector<std::string>{"introspector", "scrollUp", "closeTabsBar", "broadcastBar", "row:0",
                                             "row:1", "row:2", "endZone", "scrollDown"}));
  EXPECT_EQ(list.accessibleName(), QStringLiteral("Tabs in this window"));
  EXPECT_EQ(list.row(bench.idOf(0))->isActive(), true);
  EXPECT_EQ(list.row(bench.idOf(1))->isActive(), false);
  ASSERT_NE(list.closeTabsBar(), nullptr);
  // The height given by the list's layout must cover what the bar's own layout asks for.
  EXPECT_GE(list.closeTabsBar()->height(), list.closeTabsBar()->layout()->sizeHint().height())
      << "the bar's label row is not cut";
  // The bench has no project here, and the list then has neither the filter nor the placeholder.
  EXPECT_EQ(list.filterToggle(), nullptr);
  EXPECT_EQ(list.placeholder(), nullptr);
}

TEST(TerminalSidebarTabList, DraggingTheSecondOfThreeRowsOntoTheEndZoneMovesItLastKeepingItsRow) {
  TabListBench bench(3);
  TerminalSidebarTabListContent& list = bench.show();
  // Taken before the move, to compare the address afterwards.
  TabRowDropArea* const second = list.rowSlot(bench.idOf(1));
  bench.startDrag(1);
  // The drag's end is still queued, so its id stays set and the hover and drop below act within
  // the drag. Settling any earlier would clear it.
  ASSERT_EQ(bench.drag().dragId.get(), bench.idOf(1));
  ASSERT_TRUE(bench.hover.enter(*list.endZone()));
  EXPECT_TRUE(list.endZone()->mark()->isLit());
  EXPECT_TRUE(bench.hover.drop(*list.endZone()));
  bench.settle();

  EXPECT_EQ(bench.groupOrder(), (std::vector<WindowId>{bench.idOf(0), bench.idOf(2), bench.idOf(1)}));
  EXPECT_EQ(list.rowSlot(bench.idOf(1)), second) << "the row is moved, not made again";
  // The order went from 0, 1, 2 to 0, 2, 1, so the kept slot must now target index 2 and tab 2's
  // slot index 1. A slot left with its old index would send later drops to the wrong place.
  EXPECT_EQ(second->targetDisplayedIndex(), 2);
  EXPECT_EQ(list.rowSlot(bench.idOf(2))->targetDisplayedIndex(), 1);
  EXPECT_FALSE(bench.drag().dragId.get());
  EXPECT_FALSE(bench.drag().dropIndex.get());
}

TEST(TerminalSidebarTabList, AReorderSlidesTheRowsUnlessMotionIsReduced) {
  for (const bool reduce : {false, true}) {
    // Preferences of its own: the shared ones follow whatever settings were
    // installed when another test first used them.
    vorlix::testing::FakeAccessibilitySettings settings;
    settings.setReduceMotion(reduce);
    // Declared before the bench, which holds only a pointer to it, so it outlives the column that
    // reads it.
    MotionPreferences motion(&settings);
    TabListBench bench(3);
    bench.motion = &motion;
    TerminalSidebarTabListContent& list = bench.show();
    // The target is a gap counted before the tab is taken out: with three tabs, 3 is the gap past
    // the last, and the order becomes 1, 2, 0.
    bench.model->moveTab(0, 3);
    bench.settle();
    ASSERT_EQ(bench.groupOrder().back(), bench.idOf(0));
    // Read right after settling, while the 180 ms slide should still be running. With reduced
    // motion the rows take their places at once.
    EXPECT_EQ(list.isAnimating(), !reduce) << "reduced motion: " << reduce;
    // Waits 280 ms in all, the slide's length and a margin, with Qt's events running so that the
    // animation can advance.
    QTest::qWait(TerminalSidebarTabListContent::listAnimationMs + 100);
    EXPECT_FALSE(list.isAnimating());
    const QWidget* const first = list.rowSlot(bench.idOf(1));
    const QWidget* const last = list.rowSlot(bench.idOf(0));
    EXPECT_LT(first->y(), last->y()) << "the rows end in the order of the tabs";
  }
}

TEST(TerminalSidebarTabList, TheWorkspaceSelectorLeadsTheListOnlyOnceItsViewIsRegistered) {
  const UUID project;
  TabListBench bench(1, project);
  // Positions 0 and 1 hold the introspector and the upper scroll item, so 2 is where a selector
  // would stand. Without a maker the close-tabs bar takes that place.
  EXPECT_EQ(bench.show().items().at(2).kind, TabListItem::Kind::closeTabsBar);
  std::vector<TerminalSidebarViewModel*> asked;
  // The maker is shared by the whole process and captures a local by reference, so it must be
  // removed again before this test ends.
  TerminalSidebarTabListContent::installWorkspaceSelectorMaker([&](TerminalSidebarViewModel& model) {
    asked.push_back(&model);
    return new QLabel(QStringLiteral("main"));
  });
  // A second column is needed, as this one is built with the maker already registered.
  const std::vector<TabListItem>& items = bench.show().items();
  TerminalSidebarTabListContent::installWorkspaceSelectorMaker({});
  ASSERT_GE(items.size(), 4U);
  EXPECT_EQ(items[2].kind, TabListItem::Kind::workspaceSelector);
  EXPECT_EQ(items[3].kind, TabListItem::Kind::closeTabsBar);
  // One entry means the maker ran once for this column, and with the bench's own model.
  EXPECT_EQ(asked, (std::vector<TerminalSidebarViewModel*>{bench.model.get()}));
}

TEST(TerminalSidebarTabList, ARowDroppedOnItselfKeepsItsPlaceAndItsLineHidden) {
  TabListBench bench(3);
  TerminalSidebarTabListContent& list = bench.show();
  bench.startDrag(1);
  ASSERT_TRUE(bench.hover.enter(*list.rowSlot(bench.idOf(1))));
  // The drop index is set even over the dragged row itself; it is the line that stays dark, so the
  // two must be checked apart.
  EXPECT_EQ(bench.drag().dropIndex.get(), 1);
  EXPECT_FALSE(bench.lit(1));
  // The source row is dimmed to half while its drag lasts.
  EXPECT_EQ(dimOf(*list.rowSlot(bench.idOf(1)))->opacity(), 0.5);
  // The drop is still accepted although it moves nothing, and it must clear the drop index like
  // any other.
  EXPECT_TRUE(bench.hover.drop(*list.rowSlot(bench.idOf(1))));
  bench.settle();
  EXPECT_EQ(bench.groupOrder(), (std::vector<WindowId>{bench.idOf(0), bench.idOf(1), bench.idOf(2)}));
  EXPECT_FALSE(bench.drag().dropIndex.get());
}

TEST(TerminalSidebarTabList, ADragReleasedOutsideEveryTargetClearsItsMarks) {
  TabListBench bench(3);
  TerminalSidebarTabListContent& list = bench.show();
  bench.startDrag(0);
  // Hovers the third row, so there is a lit line and a drop index for the drag's end to clear.
  ASSERT_TRUE(bench.hover.enter(*list.rowSlot(bench.idOf(2))));
  EXPECT_EQ(bench.drag().dropIndex.get(), 2);
  EXPECT_TRUE(bench.lit(2));
  // No leave and no drop: the button went up elsewhere.
  bench.settle();
  // Settling ran the queued end of the drag, which alone has to undo the id, the index, the line,
  // the dimming and the controller's window.
  EXPECT_FALSE(bench.drag().dragId.get());
  EXPECT_FALSE(bench.drag().dropIndex.get());
  EXPECT_FALSE(bench.lit(2));
  EXPECT_EQ(dimOf(*list.rowSlot(bench.idOf(0)))->opacity(), 1.0);
  EXPECT_FALSE(bench.drags.draggingWindow());
  EXPECT_EQ(bench.groupOrder(), (std::vector<WindowId>{bench.idOf(0), bench.idOf(1), bench.idOf(2)}));
}

TEST(TerminalSidebarTabList, ExpandingTheSidebarStartsWithNoDragAndThePickerClosed) {
  TabListBench bench(2);
  // The view makes its own column, so the bench's drag helpers, which go through the bench's
  // column, cannot be used here.
  TerminalSidebarView view(bench.model, {}, nullptr, bench.services());
  view.show();
  ASSERT_NE(view.tabListColumn(), nullptr);
  TerminalSidebarTabListContent& before = view.tabListColumn()->content();
  // Leaves both the picker and a drag open, so that collapsing has something to discard.
  before.openCloseTabsPicker();
  ASSERT_NE(before.picker(), nullptr);
  TerminalSidebarTabRow* const row = before.row(bench.idOf(1));
  QTest::mousePress(row, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseMove(row, QPoint(10, 10 + 2 * QApplication::startDragDistance()));
  ASSERT_TRUE(view.tabListColumn()->state().dragState.dragId.get());
  ASSERT_TRUE(view.tabListColumn()->state().showCloseTabsPicker);

  bench.model->isCollapsed.set(true);
  // The column goes as soon as the flag is set, without settling; the list and row taken above
  // must not be used past this point.
  EXPECT_EQ(view.tabListColumn(), nullptr) << "collapsed, the sidebar is the rail alone";
  QCoreApplication::processEvents();
  EXPECT_EQ(view.sizeHint().width(), ProjectRailColumn::railWidth);

  bench.model->isCollapsed.set(false);
  // Expanding makes a new column at once, with fresh state, so nothing of the old drag or picker
  // carries over.
  ASSERT_NE(view.tabListColumn(), nullptr);
  EXPECT_FALSE(view.tabListColumn()->state().dragState.dragId.get());
  EXPECT_FALSE(view.tabListColumn()->state().dragState.dropIndex.get());
  EXPECT_FALSE(view.tabListColumn()->state().showCloseTabsPicker);
  EXPECT_EQ(view.tabListColumn()->content().picker(), nullptr);
  // Runs what is still queued now that the column which started the drag has gone.
  bench.settle();
}

TEST(TerminalSidebarTabList, ChooseAndCloseOpensThePickerWhoseCancelClosesItAndClearsTheFlag) {
  TabListBench bench(2);
  TerminalSidebarTabListContent& list = bench.show();
  QAction* choose = nullptr;
  // Finds the action by the start of its text, so the rest of the title may change without
  // breaking the test.
  for (QAction* action : list.closeTabsBar()->closeMenu()->actions()) {
    if (action->text().startsWith(QStringLiteral("Choose"))) choose = action;
  }
  ASSERT_NE(choose, nullptr);
  choose->trigger();
  ASSERT_NE(list.picker(), nullptr);
  EXPECT_TRUE(bench.column->state().showCloseTabsPicker);
  EXPECT_TRUE(list.picker()->isVisible());
  // Triggered again while the sheet is open, which must not add a second one to the column.
  choose->trigger();
  EXPECT_EQ(bench.column->findChildren<CloseTabsPickerSheet*>().size(), 1U) << "one sheet at a time";

  list.picker()->reject();
  // The picker is gone right after the rejection, before any queued work runs.
  EXPECT_EQ(list.picker(), nullptr);
  EXPECT_FALSE(bench.column->state().showCloseTabsPicker);
  // Gives a queued close the chance to happen before the windows are counted, or the check would
  // prove little.
  bench.settle();
  EXPECT_EQ(bench.desktop.windows.desktop.windowList.size(), 2U) << "Cancel closes nothing";
}

TEST(TerminalSidebarTabList, AFailedNewTabOfThePlaceholderShowsTheFolderWarning) {
  const UUID project;
  // The project gets an active workspace while the tab is put in another one, so a project is
  // current but no tab is displayed.
  TabListBench bench(1, project, UUID());
  // These two checks confirm the setup that calls for the placeholder; a failure here is not the
  // list's.
  ASSERT_EQ(bench.model->currentProjectId.get(), project);
  ASSERT_TRUE(bench.model->displayedTabs.get().empty());
  TerminalSidebarTabListContent& list = bench.show();
  ASSERT_NE(list.placeholder(), nullptr);
  ASSERT_NE(list.filterToggle(), nullptr);
  // With no rows there is no end zone to drop on and no close-tabs bar, though the filter stays.
  EXPECT_EQ(list.endZone(), nullptr);
  EXPECT_EQ(list.closeTabsBar(), nullptr);

  // The directory now refuses to open tabs. The request below is still recorded once, and its
  // failure is what brings up the warning.
  bench.desktop.directory.opensNewTabs = false;
  QTest::mouseClick(&list.placeholder()->newTabButton(), Qt::LeftButton);
  bench.settle();
  ASSERT_EQ(bench.desktop.directory.openedInNewTab.size(), 1U);
  EXPECT_EQ(bench.desktop.directory.openedInNewTab.front().first, project);
  ASSERT_EQ(bench.desktop.interaction.sheetsShown().size(), 1U);
  EXPECT_EQ(bench.desktop.interaction.sheetsShown().front().message, "Project has no folder");
}

TEST(TerminalSidebarTabList, AHoveredPinnedRowShowsItsCloseButtonWhichUnpinsThatPinOnly) {
  TabListBench bench(1);
  for (const char* name : {"first", "second", "third"}) bench.desktop.pins.pin(name, std::nullopt, std::nullopt);
  bench.settle();
  TerminalSidebarTabListContent& list = bench.show();
  ASSERT_NE(list.pinnedSection(), nullptr);
  // A copy of the row pointers, good only until the section changes; after the unpinning the rows
  // are asked for again.
  const std::vector<PinnedTabRow*> rows = list.pinnedSection()->rows();
  ASSERT_EQ(rows.size(), 3U);
  EXPECT_FALSE(rows[1]->closeButton()->isVisible());
  hoverOver(*rows[1]);
  EXPECT_TRUE(rows[1]->closeButton()->isVisible());
  EXPECT_FALSE(rows[0]->closeButton()->isVisible());
  // The middle of three is removed, so taking the first or last by mistake would show in the names
  // that are left.
  QTest::mouseClick(rows[1]->closeButton(), Qt::LeftButton);
  bench.settle();
  std::vector<std::string> left;
  for (const TabPinStore::PinEntry& pin : bench.model->pins.get()) left.push_back(pin.displayName);
  EXPECT_EQ(left, (std::vector<std::string>{"first", "third"}));
  ASSERT_NE(list.pinnedSection(), nullptr);
  EXPECT_EQ(list.pinnedSection()->rows().size(), 2U);

  // The caller owns the menu it gets.
  std::unique_ptr<QMenu> menu(list.pinnedSection()->rows()[0]->makeContextMenu());
  ASSERT_EQ(menu->actions().size(), 1);
  EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Unpin"));
  // Row 0 is now "first", so unpinning it leaves "third" alone.
  menu->actions()[0]->trigger();
  bench.settle();
  ASSERT_EQ(bench.model->pins.get().size(), 1U);
  EXPECT_EQ(bench.model->pins.get()[0].displayName, "third");
}

TEST(TerminalSidebarTabList, AnArchivedRowRestoresOnATapAndItsCloseButtonAndDeleteBothDelete) {
  TabListBench bench(1);
  vorlix::testing::RecordedAppDelegate application;
  application.app = bench.desktop.windows.app;
  bench.desktop.archives.archive("logs", std::nullopt);
  bench.desktop.archives.archive("build", "/w/b");
  bench.desktop.archives.archive("docs", std::nullopt);
  bench.settle();
  TerminalSidebarTabListContent& list = bench.show();
  // Reads the model afresh at each call, in the order it lists its archives.
  const auto names = [&] {
    std::vector<std::string> shown;
    for (const ArchivedTab& entry : bench.model->archives.get()) shown.push_back(entry.name);
    return shown;
  };
  ASSERT_EQ(list.archivedSection()->rows().size(), 3U);
  // The order is taken from the model rather than assumed, and the checks below count down from
  // it: three entries, then two after the restore, one after the button and none after the menu.
  const std::vector<std::string> all = names();
  // Looks up where "build" stands, as it is the entry archived with a folder and so has a path in
  // its tooltip.
  const std::size_t build = std::size_t(std::ranges::find(all, "build") - all.begin());
  EXPECT_EQ(list.archivedSection()->rows()[build]->toolTip(), QStringLiteral("build — /w/b"));

  QTest::mouseClick(list.archivedSection()->rows()[0], Qt::LeftButton);
  bench.settle();
  EXPECT_EQ(bench.desktop.view(bench.tabs[0]).tabGroup()->windows().size(), 2U) << "restored into the window";
  // Restoring takes the entry out of the archive, so all but the first remain.
  std::vector<std::string> expected(all.begin() + 1, all.end());
  EXPECT_EQ(names(), expected);

  // Asked for again after settling, since the rows from before the restore may no longer exist.
  ArchivedTabRow* const first = list.archivedSection()->rows()[0];
  hoverOver(*first);
  ASSERT_TRUE(first->closeButton()->isVisible());
  QTest::mouseClick(first->closeButton(), Qt::LeftButton);
  bench.settle();
  expected.erase(expected.begin());
  EXPECT_EQ(names(), expected);
  // Still the two windows from the restore: the original tab and the restored one.
  EXPECT_EQ(bench.desktop.windows.desktop.windowList.size(), 2U) << "a deletion restores nothing";

  std::unique_ptr<QMenu> menu(list.archivedSection()->rows()[0]->makeContextMenu());
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Restore"));
  EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("Delete"));
  menu->actions()[1]->trigger();
  bench.settle();
  EXPECT_TRUE(names().empty());
  // Once the last entry is deleted the section itself leaves the list, so it is null rather than
  // empty.
  EXPECT_EQ(list.archivedSection(), nullptr);
}

TEST(TerminalSidebarTabList, EveryTapOfAFilterSegmentReportsItsModeAndTheSelectionFollowsTheMode) {
  using Mode = TabFilterToggle::Mode;
  std::vector<Mode> picked;
  TabFilterToggle toggle(Mode::all, [&](Mode mode) { picked.push_back(mode); });
  // A size is needed for the segments to have room, as the clicks land at their centres.
  toggle.resize(200, 24);
  const auto selected = [&] {
    return std::vector<bool>{toggle.segments()[0]->property("selected").toBool(),
                             toggle.segments()[1]->property("selected").toBool()};
  };
  EXPECT_EQ(toggle.segments()[0]->text(), QStringLiteral("Project"));
  // The second segment stands for all tabs and the first for the current project.
  EXPECT_EQ(selected(), (std::vector<bool>{false, true}));
  QTest::mouseClick(toggle.segments()[1], Qt::LeftButton);
  QTest::mouseClick(toggle.segments()[1], Qt::LeftButton);
  QTest::mouseClick(toggle.segments()[0], Qt::LeftButton);
  // The first two taps hit the segment that is already selected and are reported all the same; the
  // toggle does not filter out repeats.
  EXPECT_EQ(picked, (std::vector<Mode>{Mode::all, Mode::all, Mode::currentProject}));
  // The taps changed nothing on show, though the last one asked for the project. The owner has to
  // answer with setMode, as below.
  EXPECT_EQ(selected(), (std::vector<bool>{false, true})) << "the toggle shows the mode it is given";
  toggle.setMode(Mode::currentProject);
  EXPECT_EQ(selected(), (std::vector<bool>{true, false}));
  EXPECT_EQ(toggle.segments()[0]->fillColour(), SemanticColor::accent);
  EXPECT_EQ(toggle.segments()[0]->fillOpacity(), 0.25);
}

TEST(TerminalSidebarTabList, TheBroadcastBarFollowsItsStateAndKeepsItsTooltip) {
  int toggles = 0;
  BroadcastInputBar bar(false, [&] { ++toggles; });
  // Kept from the start, to show that neither state changes the tooltip.
  const QString tooltip = bar.toolTip();
  struct Case {
    bool on;
    const char* symbol;
    const char* title;
    SemanticColor fill;
    double opacity;
  };
  // On comes first because the bar starts off, so both cases are real changes; the bar is left off
  // for the tap below.
  for (const Case& c : {Case{true, "antenna.radiowaves.left.and.right", "Broadcasting to splits",
                             SemanticColor::accent, 0.25},
                        Case{false, "antenna.radiowaves.left.and.right.slash", "Broadcast input off",
                             SemanticColor::label, 0.04}}) {
    bar.setOn(c.on);
    EXPECT_EQ(bar.symbol(), QString::fromUtf8(c.symbol));
    EXPECT_EQ(bar.title(), QString::fromUtf8(c.title));
    EXPECT_EQ(bar.fillColour(), c.fill);
    EXPECT_EQ(bar.fillOpacity(), c.opacity);
    EXPECT_EQ(bar.toolTip(), tooltip);
  }
  QTest::mouseClick(&bar, Qt::LeftButton);
  EXPECT_EQ(toggles, 1);
  // The bar calls back but does not switch itself; its owner must call setOn for the new state to
  // show.
  EXPECT_FALSE(bar.isOn()) << "a tap only asks";
}

// Both bars set 11-point text in the same insets: the broadcast bar stands
// as tall as the close-tabs bar above it, its text no larger.
TEST(TerminalSidebarTabList, TheBroadcastBarMatchesTheCloseTabsBarBesideIt) {
  BroadcastInputBar broadcast(false, {});
  CloseTabsMenuBar close(CloseTabsMenuBarModel{.count = 2}, {});
  EXPECT_EQ(broadcast.sizeHint().height(), close.sizeHint().height());
  for (const QLabel* label : broadcast.findChildren<QLabel*>()) {
    // Labels without text are passed over, since the size of their font says nothing here.
    if (!label->text().isEmpty()) {
      // The pixel size is -1 for a font set in points, so this also requires the size to be given
      // in pixels.
      EXPECT_EQ(label->font().pixelSize(), 11) << label->text().toStdString();
    }
  }
}

// Beside the project rail, at the sidebar's least width, the bars get 64
// pixels (the column's 84 less its padding): the title gives way with an
// ellipsis, the count and chevron keep their room and nothing overlaps;
// the tooltip then carries the whole title above the bar's own. With room,
// nothing is cut.
TEST(TerminalSidebarTabList, TheBarsCutOnlyTheirTitlesInANarrowColumn) {
  BroadcastInputBar broadcast(false, {});
  CloseTabsMenuBar close(CloseTabsMenuBarModel{.count = 3}, {});
  struct Case {
    QWidget* bar;
    const ElidedLabel* title;
  };
  // Both bars go through the same steps, each with its own title label.
  for (const Case& c : {Case{&broadcast, &broadcast.titleLabel()}, Case{&close, &close.titleLabel()}}) {
    QWidget& bar = *c.bar;
    const QString tooltip = bar.toolTip();
    EXPECT_LE(bar.minimumSizeHint().width(), 64) << tooltip.toStdString();
    bar.resize(64, bar.sizeHint().height());
    bar.show();
    // The layout must have run at the narrow width before the shown text and the parts' places are
    // read.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    EXPECT_TRUE(c.title->shownText().endsWith(QChar(0x2026))) << c.title->shownText().toStdString();
    EXPECT_EQ(toolTipWithWhole(bar, *c.title), c.title->text() + u'\n' + tooltip);
    QList<QWidget*> parts = bar.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Menus and other windows may be children of the bar without taking room in it, and hidden
    // parts have no place worth checking.
    parts.removeIf([](const QWidget* part) { return part->isWindow() || part->isHidden(); });
    for (const QWidget* part : parts) {
      EXPECT_TRUE(bar.rect().contains(part->geometry())) << part->metaObject()->className();
      if (const auto* label = qobject_cast<const QLabel*>(part)) {
        // A label narrower than its least width would be cut without an ellipsis.
        EXPECT_GE(label->width(), label->minimumSizeHint().width()) << label->text().toStdString();
      }
      for (const QWidget* other : parts) {
        // Touching edges are allowed, as only a shared area counts as an overlap.
        EXPECT_TRUE(part == other || !part->geometry().intersects(other->geometry()));
      }
    }
    bar.resize(300, bar.height());
    QCoreApplication::processEvents();
    EXPECT_FALSE(c.title->isElided()) << c.title->shownText().toStdString();
    // With the title whole again, the tooltip must go back to the bar's own text and not keep the
    // added line.
    EXPECT_EQ(toolTipWithWhole(bar, *c.title), tooltip);
  }
}

// The title is drawn in the bar's foreground: the accent once broadcast is on.
TEST(TerminalSidebarTabList, TheBroadcastTitleTakesTheAccentWhenOn) {
  BroadcastInputBar bar(true, {});
  bar.resize(300, bar.sizeHint().height());
  bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  // Draws just the title's area, so the symbol's colour cannot pass for the title's.
  const QImage drawn = bar.grab(bar.titleLabel().geometry()).toImage();
  const QColor accent = semanticColor(SemanticColor::accent, bar.palette());
  const QColor secondary = semanticColor(SemanticColor::secondaryLabel, bar.palette());
  const auto near = [](QColor a, QColor b) {
    // Adds up the differences of the three channels: 10, 8 and 5 make 23 and still count as near,
    // while 24 does not.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 24;
  };
  bool accentInk = false;
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) {
      const QColor ink = drawn.pixelColor(x, y);
      // Smoothed edge pixels are mixtures and may match neither colour, so one pixel of full ink
      // is enough. A pixel near both colours is not counted, as it could not tell them apart.
      if (ink.alpha() == 255 && near(ink, accent) && !near(ink, secondary)) accentInk = true;
    }
  }
  EXPECT_TRUE(accentInk) << "no pixel of the title in " << accent.name().toStdString();
}

TEST(TerminalSidebarTabList, OnlyTheFirstNinePinnedRowsShowAShortcut) {
  std::vector<TabPinStore::PinEntry> pins;
  // Eleven pins give two rows past the ninth.
  for (int index = 0; index < 11; ++index) pins.push_back({.id = UUID(), .displayName = "pin", .folderPath = {}, .titleOverride = {}});
  PinnedTabsSection section(pins, {}, {});
  std::vector<QString> hints;
  // A row without a hint is noted as an empty string, so positions in this list match the rows.
  for (const PinnedTabRow* row : section.rows()) hints.push_back(row->hint() ? row->hint()->text() : QString());
  EXPECT_EQ(hints.front(), QStringLiteral("Alt+1"));
  // Shortcuts count from 1 and rows from 0: row 8 gets Alt+9, and rows 9 and 10 get none.
  EXPECT_EQ(hints[8], QStringLiteral("Alt+9"));
  EXPECT_EQ(hints[9], QString());
  EXPECT_EQ(hints[10], QString());
  EXPECT_EQ(section.rows()[0]->toolTip(), QStringLiteral("pin"));
}

}  // namespace
}  // namespace vorlix::ui
