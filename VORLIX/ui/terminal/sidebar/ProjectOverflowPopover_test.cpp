/*
 * Drives the popover through synthetic key, mouse, menu and drag events and checks what reaches
 * the caller. A fixture supplies three projects from an in-memory directory, and its callbacks
 * write to two logs: selected holds chosen ids, and called holds the other actions in order, with
 * dismissals among them. Moves from drops are logged by the directory instead, and arrive only
 * after the manual queue has been run. Widgets are checked with isVisibleTo, which asks whether
 * they would show inside the popover or row.
 */
#include "ui/terminal/sidebar/ProjectOverflowPopover.h"

#include <gtest/gtest.h>

#include <QtCore/QMimeData>
#include <QtCore/QRegularExpression>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QDropEvent>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

#include <string>
#include <utility>
#include <vector>

#include "base/testing/ManualMainQueue.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/KitColors.h"
#include "ui/terminal/sidebar/ProjectOverflowRowView.h"

namespace vorlix::ui {
namespace {

// A directory whose contents the tests set directly. A move is only logged: the list keeps its
// order and no change is signalled, so the rows stay the same after a drop.
class Directory final : public ProjectDirectory {
 public:
  std::optional<UUID> currentProjectId() const override { return current; }
  std::optional<TerminalProject> currentProject() const override { return std::nullopt; }
  std::vector<TerminalProject> projects() const override { return list; }
  void moveProject(const UUID& id, std::int64_t targetIndex) override { moves.emplace_back(id, targetIndex); }

  std::vector<TerminalProject> list;
  std::optional<UUID> current;
  std::vector<std::pair<UUID, std::int64_t>> moves;
};

// The tests look up tab counts, selections and moves by id, so each project needs an id of its
// own.
TerminalProject named(std::string name, bool hidden = false) {
  TerminalProject project{.id = UUID(), .name = std::move(name)};
  project.hiddenFromRail = hidden;
  return project;
}

// Two of the three names contain "web", so that query leaves two rows and the highlight has
// somewhere to move. The middle project is the hidden one.
struct ProjectOverflowPopoverTest : ::testing::Test {
  ProjectOverflowPopoverTest() {
    directory.list = {named("web"), named("webapp", true), named("docs")};
  }
  // Waits until the window is exposed, because the tests go on to send it input. The popover
  // refers to the fixture's directory and cache, so it must go before they do.
  std::unique_ptr<ProjectOverflowPopover> open(std::map<UUID, int> tabs = {}) {
    auto popover = std::make_unique<ProjectOverflowPopover>(directory, std::move(tabs), callbacks(), cache);
    popover->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(popover.get()));
    return popover;
  }
  // Logs the action and the project's name, so toggling the second project adds "toggle webapp".
  ProjectOverflowPopover::ProjectAction record(std::string what) {
    return [this, what](const TerminalProject& project) { called.push_back(what + " " + project.name); };
  }
  ProjectOverflowPopover::Callbacks callbacks() {
    return {.onSelect = [this](const UUID& id) { selected.push_back(id); },
            .onToggleHidden = record("toggle"),
            .onOpenInNewTab = record("open"),
            .onEditSettings = record("settings"),
            .onRename = record("rename"),
            .onChooseIcon = record("choose"),
            .onClearIcon = record("clear"),
            .onDelete = record("delete"),
            .onOpenOrderEditor = [this] { called.emplace_back("order"); },
            .dismiss = [this] { called.emplace_back("dismiss"); }};
  }
  // Sends the enter event and then the drop, as a real drag would, but without starting one. The
  // row's startDrag never runs, so the text in the mime data is all that names the dragged
  // project.
  static void drop(QWidget& row, const QString& text) {
    QMimeData data;
    data.setText(text);
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&row, &enter);
    QDropEvent event(QPointF(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&row, &event);
  }

  // Declared before the cache, which is built with it.
  vorlix::testing::ManualMainQueue queue;
  ProjectIconCache cache{queue};
  Directory directory;
  std::vector<UUID> selected;
  std::vector<std::string> called;
};

TEST_F(ProjectOverflowPopoverTest, OpeningFocusesTheSearchFieldAndListsEveryProject) {
  const auto popover = open();
  EXPECT_EQ(popover->width(), ProjectOverflowPopover::popoverWidth);
  // The popover asks for focus on a later turn of the event loop, so the test has to wait for it.
  EXPECT_TRUE(QTest::qWaitFor([&] { return popover->searchField().hasFocus(); }, 2000));
  EXPECT_EQ(popover->searchField().placeholderText(), QStringLiteral("Search projects"));
  EXPECT_EQ(popover->rows().size(), 3U);
  EXPECT_FALSE(popover->noMatches().isVisibleTo(popover.get()));
  EXPECT_FALSE(popover->clearButton().isVisibleTo(popover.get()));
}

TEST_F(ProjectOverflowPopoverTest, AQueryMatchingNothingSaysSoAndTheClearButtonEmptiesIt) {
  const auto popover = open();
  // Typed one key at a time, so the list is filtered and rebuilt after each letter.
  QTest::keyClicks(&popover->searchField(), QStringLiteral("zzz"));
  EXPECT_TRUE(popover->rows().empty());
  EXPECT_TRUE(popover->noMatches().isVisibleTo(popover.get()));
  EXPECT_EQ(popover->noMatches().text(), QStringLiteral("No projects match"));
  ASSERT_TRUE(popover->clearButton().isVisibleTo(popover.get()));
  // Return with no rows must select nothing, not a project left over from the earlier list.
  QTest::keyClick(&popover->searchField(), Qt::Key_Return);
  EXPECT_TRUE(selected.empty());
  popover->clearButton().click();
  EXPECT_EQ(popover->searchField().text(), QString());
  EXPECT_EQ(popover->rows().size(), 3U);
  EXPECT_FALSE(popover->clearButton().isVisibleTo(popover.get()));
}

TEST_F(ProjectOverflowPopoverTest, RowsShowVisibilityAndTabCounts) {
  // The counts cover a plain number, one above what the badge spells out, and zero: 7 reads "7",
  // 100 reads "99+" and 0 shows no badge.
  const auto popover = open({{directory.list[0].id, 7}, {directory.list[1].id, 100}, {directory.list[2].id, 0}});
  struct Case {
    double opacity;
    const char* symbol;
    const char* tooltip;
    std::optional<const char*> badge;
  };
  const Case cases[] = {{1.0, "eye", "Hide from sidebar rail", "7"},
                        {0.55, "eye.slash", "Show on sidebar rail", "99+"},
                        {1.0, "eye", "Hide from sidebar rail", std::nullopt}};
  ASSERT_EQ(popover->rows().size(), 3U);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const ProjectOverflowRowView& row = *popover->rows()[i];
    EXPECT_DOUBLE_EQ(row.glyphOpacity(), cases[i].opacity);
    EXPECT_STREQ(row.visibilitySymbol(), cases[i].symbol);
    EXPECT_EQ(row.visibilityButton().toolTip(), QString::fromUtf8(cases[i].tooltip));
    EXPECT_EQ(row.badge().isVisibleTo(&row), cases[i].badge.has_value());
    if (cases[i].badge) {
      EXPECT_EQ(row.badge().text(), QString::fromUtf8(*cases[i].badge));
    }
  }
  // Hiding or showing a project reports it but leaves the popover open.
  popover->rows()[1]->visibilityButton().click();
  EXPECT_EQ(called, (std::vector<std::string>{"toggle webapp"}));
  EXPECT_TRUE(popover->isVisible());
}

TEST_F(ProjectOverflowPopoverTest, TheHighlightFillWinsOverTheCurrentProjectFill) {
  directory.current = directory.list[0].id;
  const auto popover = open();
  const QPalette palette = popover->palette();
  // These alphas repeat the constants in the row view, so a change there must be made here as
  // well.
  const QColor accent = withAlpha(semanticColor(SemanticColor::accent, palette), 0.22);
  const QColor current = withAlpha(semanticColor(SemanticColor::label, palette), 0.10);
  // No query: nothing is drawn highlighted, the current row has its fill.
  EXPECT_EQ(popover->rows()[0]->fill(), current);
  EXPECT_EQ(popover->rows()[1]->fill(), std::nullopt);
  // With "web" typed, the first match is highlighted at once and its accent fill covers the
  // current project's.
  QTest::keyClicks(&popover->searchField(), QStringLiteral("web"));
  EXPECT_EQ(popover->rows()[0]->fill(), accent);
  QTest::keyClick(&popover->searchField(), Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(popover->rows()[0]->fill(), current);
  EXPECT_EQ(popover->rows()[1]->fill(), accent);
  // The highlight is already on the last of the two matches, so Down leaves it there and does not
  // wrap to the first.
  QTest::keyClick(&popover->searchField(), Qt::Key_Down);
  EXPECT_EQ(popover->rows()[1]->fill(), accent);
  // Control-P goes from row 1 to row 0, and Up then stops at the top. The Down that follows
  // returns to row 1, so Return selects "webapp".
  QTest::keyClick(&popover->searchField(), Qt::Key_P, Qt::ControlModifier);
  QTest::keyClick(&popover->searchField(), Qt::Key_Up);
  EXPECT_EQ(popover->rows()[0]->fill(), accent);
  QTest::keyClick(&popover->searchField(), Qt::Key_Down);
  QTest::keyClick(&popover->searchField(), Qt::Key_Return);
  EXPECT_EQ(selected, (std::vector<UUID>{directory.list[1].id}));
}

TEST_F(ProjectOverflowPopoverTest, EscapeClearsTheQueryThenDismisses) {
  const auto popover = open();
  QTest::keyClicks(&popover->searchField(), QStringLiteral("web"));
  // The first Escape only empties the query; with the field empty, the second one closes the
  // popover.
  QTest::keyClick(&popover->searchField(), Qt::Key_Escape);
  EXPECT_EQ(popover->searchField().text(), QString());
  EXPECT_TRUE(popover->isVisible());
  EXPECT_TRUE(called.empty());
  QTest::keyClick(&popover->searchField(), Qt::Key_Escape);
  EXPECT_FALSE(popover->isVisible());
  // One entry shows that dismiss and the hide it causes tell the caller only once between them.
  EXPECT_EQ(called, (std::vector<std::string>{"dismiss"}));
}

TEST_F(ProjectOverflowPopoverTest, AClickSelectsARow) {
  const auto popover = open();
  // The point is near the left of the row, clear of the visibility button at its right end, which
  // would take the click itself.
  QTest::mouseClick(popover->rows()[2], Qt::LeftButton, {}, QPoint(40, 5));
  EXPECT_EQ(selected, (std::vector<UUID>{directory.list[2].id}));
}

TEST_F(ProjectOverflowPopoverTest, MenuActionsThatOpenSomethingDismissFirst) {
  struct Case {
    const char* item;
    std::vector<std::string> calls;
    bool stays;
  };
  // The order in each list matters: "dismiss" has to come before the action that opens something.
  // The last two items change the row in place and must not dismiss at all.
  const Case cases[] = {
      {"Open in New Tab", {"dismiss", "open web"}, false},
      {"Project Settings\u2026", {"dismiss", "settings web"}, false},
      {"Rename\u2026", {"dismiss", "rename web"}, false},
      {"Choose Icon\u2026", {"dismiss", "choose web"}, false},
      {"Delete", {"dismiss", "delete web"}, false},
      {"Remove Icon", {"clear web"}, true},
      {"Hide from Sidebar", {"toggle web"}, true},
  };
  directory.list[0].iconPath = "/icons/web.png";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    called.clear();
    // Each case gets a new popover, since most of them close theirs.
    const auto popover = open();
    ProjectOverflowRowView& row = *popover->rows()[0];
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), row.mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(&row, &event);
    // The row is the menu's parent, so the menu can be found among its children.
    QMenu* const menu = row.findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions()) {
      if (action->text() == QString::fromUtf8(c.item)) chosen = action;
    }
    ASSERT_NE(chosen, nullptr);
    chosen->trigger();
    EXPECT_EQ(called, c.calls);
    EXPECT_EQ(popover->isVisible(), c.stays);
    menu->close();
  }
}

TEST_F(ProjectOverflowPopoverTest, RowsDragTheirUUIDAndDropsMoveOnlyWithoutAQuery) {
  const auto popover = open();
  const QString text = popover->rows()[0]->dragText();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                  .match(text)
                  .hasMatch());
  drop(*popover->rows()[2], text);
  // The drop does not move the project at once: the directory hears of it when the queue runs,
  // with index 2 from the third row.
  EXPECT_TRUE(directory.moves.empty());
  queue.runUntilIdle();
  EXPECT_EQ(directory.moves, (std::vector<std::pair<UUID, std::int64_t>>{{directory.list[0].id, 2}}));
  EXPECT_FALSE(popover->model().dropIndex.has_value());

  directory.moves.clear();
  // Text that is not a UUID gives no drop items, so the row turns it down.
  drop(*popover->rows()[1], QStringLiteral("hello"));
  queue.runUntilIdle();
  EXPECT_TRUE(directory.moves.empty());

  // With a query typed the rows no longer show the whole order, so even a valid UUID must move
  // nothing.
  QTest::keyClicks(&popover->searchField(), QStringLiteral("web"));
  drop(*popover->rows()[1], text);
  queue.runUntilIdle();
  EXPECT_TRUE(directory.moves.empty());
}

TEST_F(ProjectOverflowPopoverTest, TheDropMarkerFollowsTheHoveredRow) {
  const auto popover = open();
  QMimeData data;
  data.setText(popover->rows()[0]->dragText());
  QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(popover->rows()[2], &enter);
  EXPECT_TRUE(popover->rows()[2]->showsDropIndicator());
  EXPECT_FALSE(popover->rows()[1]->showsDropIndicator());
  // Leaving the row without dropping must take the marker away again.
  QDragLeaveEvent leave;
  QCoreApplication::sendEvent(popover->rows()[2], &leave);
  EXPECT_FALSE(popover->rows()[2]->showsDropIndicator());
}

}  // namespace
}  // namespace vorlix::ui
