/*
 * Shows the project rail in a real window and checks what it displays and what it asks of its
 * surroundings. RailProjects plays the project directory and records requests, while the fixture
 * supplies the model, the presenters, the work queue and a recorder for sent action messages.
 * Tests set up their projects, call open(), then change the model or deliver mouse and drop
 * events. Effects that are put off show up after settle(), so an expectation placed before that
 * call checks what happens at once.
 */
#include "ui/terminal/sidebar/ProjectRailColumn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QtCore/QMimeData>
#include <QtGui/QDropEvent>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "base/testing/NotificationRecorder.h"
#include "bridge/ActionNames.h"
#include "shell/prefs/AccessibilityTheme.h"
#include "terminal/sidebar/AgentLockController.h"
#include "terminal/sidebar/ProjectPresenters.h"
#include "terminal/testing/SidebarDesktop.h"
#include "ui/terminal/sidebar/ProjectOverflowPopover.h"
#include "ui/terminal/sidebar/ProjectOverflowRowView.h"
#include "ui/terminal/sidebar/ProjectRailButton.h"
#include "ui/terminal/sidebar/RailFaceButton.h"
#include "ui/terminal/testing/SharedMotion.h"

namespace vorlix::ui {
namespace {

using vorlix::testing::SidebarDesktop;

// The projects of the rail, installed over the desktop's: it records what
// the rail asks of it.
class RailProjects final : public ProjectDirectory {
 public:
  // open() passes no directory in the Services, so the rail falls back to the installed one.
  // Installing here is what makes it use this object.
  RailProjects() { install(this); }
  // Leaves no directory installed instead of putting an earlier one back, so nothing can reach
  // this object through the installed pointer afterwards.
  ~RailProjects() override { install(nullptr); }
  RailProjects(const RailProjects&) = delete;
  RailProjects& operator=(const RailProjects&) = delete;

  std::optional<UUID> currentProjectId() const override { return current; }
  // With no current project this looks up a default-made id, and relies on that id matching no
  // entry of the list to give none.
  std::optional<TerminalProject> currentProject() const override { return project(current.value_or(UUID())); }
  std::optional<TerminalProject> project(const UUID& id) const override {
    for (const TerminalProject& project : list) {
      if (project.id == id) return project;
    }
    return std::nullopt;
  }
  std::vector<TerminalProject> projects() const override { return list; }
  // Takes the id without checking that it is in the list, and emits even when it is already
  // current.
  void selectProject(const UUID& id) override {
    current = id;
    changed.emit();
  }
  // Appends the project but does not select it. A test that finds it current afterwards has
  // therefore seen a separate call of selectProject().
  std::optional<TerminalProject> addProject(std::string_view name, std::string folderPath,
                                            std::optional<std::string>) override {
    TerminalProject added{.id = UUID(), .name = std::string(name)};
    added.folderPath = std::move(folderPath);
    list.push_back(added);
    // Emitted after the append, so a follower that reads projects() in response already finds the
    // new entry.
    changed.emit();
    return added;
  }
  // The id is recorded before the hook runs, and the result is read after it, so a hook may
  // inspect the record or still change the outcome.
  bool activateProject(const UUID& id, const PlatformWindow*) override {
    activations.push_back(id);
    if (onActivate) onActivate();
    return activates;
  }
  // Records the request without reordering the list or emitting a change, so later moves in the
  // same test still count places in the original order.
  void moveProject(const UUID& id, std::int64_t target) override { moves.emplace_back(id, target); }

  std::vector<TerminalProject> list;
  std::optional<UUID> current;
  bool activates = true;
  std::function<void()> onActivate;
  std::vector<UUID> activations;
  std::vector<std::pair<UUID, std::int64_t>> moves;
};

// The folder path is built from made.name because the parameter has been moved from by then. For
// "gone" it gives "/nonexistent/gone", which the folder warning test looks for.
TerminalProject project(std::string name, bool hidden = false) {
  TerminalProject made{.id = UUID(), .name = std::move(name)};
  made.folderPath = "/nonexistent/" + made.name;
  made.hiddenFromRail = hidden;
  return made;
}

struct ProjectRailColumnTest : ::testing::Test {
  void SetUp() override {
    desktop.activityOf = [](const std::shared_ptr<BaseTerminalController>&) { return nullptr; };
  }
  void TearDown() override {
    // The frame owns the rail, so the rail goes here, while the model and the recorder it sends to
    // still exist. Left to member destruction, which runs in reverse order, sent would go before
    // the frame, and the rail's dispatch callback refers to it.
    frame.reset();
    model.reset();
  }

  // The rail in a frame of `height` points, shown.
  ProjectRailColumn& open(int height = 420, AccessibilityTheme* theme = nullptr) {
    // The model is made here and not in SetUp(), so a test can store defaults, such as the
    // collapsed flag, before it calls open().
    model = desktop.model();
    frame = std::make_unique<QWidget>();
    auto* const layout = new QVBoxLayout(frame.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // The rail uses the desktop's queue, so work it posts there waits until settle() runs it. The
    // recorded dispatch takes the place of the host window's controller. The directory, the lock
    // and the icon cache stay null and resolve to the installed or shared ones.
    rail = new ProjectRailColumn(model, {.presenters = &presenters,
                                         .theme = theme,
                                         .queue = &desktop.windows.queue,
                                         .dispatch = [this](std::string_view selector) { sent.emplace_back(selector); }});
    // Adding the rail to the layout makes the frame its parent and owner, which is why the fixture
    // keeps a plain pointer to it.
    layout->addWidget(rail);
    frame->resize(ProjectRailColumn::railWidth, height);
    frame->show();
    // Visibility checks, mouse clicks and the drag tests need a window that is really on screen,
    // so the test waits for it.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    return *rail;
  }
  // Runs the queued work first, then the Qt events that work caused, such as relayouts, and last
  // the deletions asked for with deleteLater(), which processEvents() can leave pending here. It
  // makes one pass: work queued by the last two steps waits for the next call.
  void settle() {
    desktop.windows.queue.runUntilIdle();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  static std::vector<QString> titles(const QMenu& menu) {
    std::vector<QString> out;
    for (const QAction* action : menu.actions())
      out.push_back(action->isSeparator() ? QStringLiteral("---") : action->text());
    return out;
  }

  // The order of these members matters. RailProjects installs itself over the desktop's directory,
  // so it is built after the desktop and destroyed before it.
  SidebarDesktop desktop;
  RailProjects projects;
  ProjectPresenters presenters;
  std::shared_ptr<TerminalSidebarViewModel> model;
  std::unique_ptr<QWidget> frame;
  // Owned by the frame: null until open(), and not to be used once the frame is gone.
  ProjectRailColumn* rail = nullptr;
  std::vector<std::string> sent;
};

TEST_F(ProjectRailColumnTest, WithoutACurrentProjectTheFindButtonIsGoneAndTheTilesGrowBy48Points) {
  projects.list = {project("a"), project("b")};
  ProjectRailColumn& column = open();
  model->currentProjectId.set(projects.list[0].id);
  settle();
  ASSERT_TRUE(column.findButton().isVisible());
  EXPECT_FALSE(column.findButton().isEnabled()) << "no search window is registered yet";
  // The frame keeps its height of 420 throughout, so the difference between the two measurements
  // is exactly the room the find button gives up, its spacing included.
  const int withFind = column.tileArea().height();
  model->currentProjectId.set(std::nullopt);
  settle();
  EXPECT_FALSE(column.findButton().isVisible());
  EXPECT_EQ(column.tileArea().height() - withFind, 48);
  EXPECT_EQ(column.width(), 56);
}

TEST_F(ProjectRailColumnTest, TheTileAreaHoldsTheTilesItsHeightFits) {
  for (int i = 0; i < 6; ++i) projects.list.push_back(project("p" + std::to_string(i)));
  ProjectRailColumn& column = open(300);
  settle();
  // When not all projects fit, the more button takes one of the places: with room for 4, the rail
  // shows 3 tiles and the button. The two assertions below make sure this case is reached, with at
  // least one tile left.
  const int fits = ProjectRailModel::capacity(column.tileArea().height());
  ASSERT_GT(fits, 1);
  ASSERT_LT(fits, 6) << "the frame is small enough to need the more button";
  EXPECT_EQ(column.tiles().size(), static_cast<std::size_t>(fits - 1));
  EXPECT_TRUE(column.moreButton().isVisible());
  frame->resize(ProjectRailColumn::railWidth, 900);
  settle();
  EXPECT_EQ(column.tiles().size(), 6U) << "a taller window moves them back onto the rail";
  EXPECT_FALSE(column.moreButton().isVisible());
  for (const RailTileSlot* slot : column.tiles()) {
    // A slot may reach up to 5 points above the area, so its top edge is moved down by 5 before
    // the test: a slot starting at -5 counts as starting at 0. The other edges must lie inside as
    // they are.
    EXPECT_TRUE(column.tileArea().rect().contains(slot->geometry().adjusted(0, 5, 0, 0))) << "inside the area";
  }
}

TEST_F(ProjectRailColumnTest, ACollapsedSidebarKeepsTheRailWithItsToggleShowingTheTabList) {
  // Has to be stored before open() makes the model. The checks that follow run without settle(),
  // so they cover the state the rail is built with, not a later update.
  desktop.windows.defaults.set(std::string(TerminalSidebarViewModel::collapsedKey), true);
  projects.list = {project("a")};
  ProjectRailColumn& column = open();
  ASSERT_TRUE(model->isCollapsed.get());
  EXPECT_EQ(column.width(), 56);
  EXPECT_EQ(column.tiles().size(), 1U);
  EXPECT_EQ(column.toggleButton().property("symbol").toString(), QStringLiteral("chevron.right"));
  EXPECT_EQ(column.toggleButton().toolTip(), QStringLiteral("Show tab list"));
  EXPECT_EQ(column.toggleButton().accessibleName(), QStringLiteral("Show tab list"));
  model->isCollapsed.set(false);
  settle();
  EXPECT_EQ(column.toggleButton().property("symbol").toString(), QStringLiteral("sidebar.left"));
  EXPECT_EQ(column.toggleButton().toolTip(), QStringLiteral("Hide tab list"));
  QTest::mouseClick(&column.toggleButton(), Qt::LeftButton);
  // Comparing the whole list also shows that building the rail and expanding the list sent no
  // message of their own.
  EXPECT_EQ(sent, std::vector<std::string>{"toggleLeftSidebar:"});
}

TEST_F(ProjectRailColumnTest, TheLockStandInsFailureShowsItsReasonWithOnlyOK) {
  ProjectRailColumn& column = open();
  EXPECT_EQ(column.lockButton().property("symbol").toString(), QStringLiteral("lock"));
  EXPECT_TRUE(column.lockButton().isEnabled());
  // The answer is the index of the button, here the only one, and is prepared before the click
  // that leads to the question.
  desktop.interaction.answerConfirm(0);
  QTest::mouseClick(&column.lockButton(), Qt::LeftButton);
  // The failure is recorded during the click itself. The question and its answer come with
  // settle(), which is why the same flag is false at the end.
  EXPECT_TRUE(column.viewState().showArmFailure);
  EXPECT_EQ(column.viewState().armFailureMessage, "The desktop lock is not available in this version.");
  settle();
  const auto& asked = desktop.interaction.asked();
  ASSERT_EQ(asked.size(), 1U);
  EXPECT_EQ(asked[0].message, "Can't lock desktop");
  EXPECT_EQ(asked[0].informative, "The desktop lock is not available in this version.");
  EXPECT_EQ(asked[0].buttons, std::vector<std::string>{"OK"});
  EXPECT_FALSE(column.viewState().showArmFailure) << "answered";
  EXPECT_EQ(column.lockButton().property("symbol").toString(), QStringLiteral("lock")) << "still not armed";
}

TEST_F(ProjectRailColumnTest, NewTabRunsOnTheFocusedPaneOfASplit) {
  const SurfaceTree split(
      SurfaceTree::Node::makeSplit(SplitDirection::horizontal, 0.5, SurfaceTree::Node::makeLeaf(desktop.windows.pane()),
                                   SurfaceTree::Node::makeLeaf(desktop.windows.pane())),
      nullptr);
  const std::shared_ptr<TerminalController> window = desktop.windows.open(std::nullopt, split);
  desktop.view(window).orderFront();
  const std::shared_ptr<SurfaceViewModel> second = window->surfaceTree.get().surfaceAt(1);
  // Focus goes to the second pane so that code which simply took the first pane of the tree would
  // fail the sender check.
  window->focusedSurfaceDidChange(second);
  ProjectRailColumn& column = open();
  SidebarDesktop::attach(*model, &desktop.view(window));
  settle();
  // Made after the window and the rail have settled, so the count of one covers just the menu
  // action below.
  vorlix::testing::NotificationRecorder posted({Notifications::newTab});
  column.addMenu().actions().front()->trigger();
  settle();
  ASSERT_EQ(posted.posted().size(), 1U);
  EXPECT_EQ(posted.posted()[0].sender, second.get()) << "the focused pane, not the first of the split";
}

TEST_F(ProjectRailColumnTest, TheAddMenuFollowsTheSidebar) {
  projects.list = {project("a")};
  ProjectRailColumn& column = open();
  EXPECT_EQ(titles(column.addMenu()),
            (std::vector<QString>{QStringLiteral("New Tab"), QStringLiteral("New Window"), QStringLiteral("---"),
                                  QStringLiteral("New Project"), QString::fromUtf8("From GitHub\u2026"),
                                  QString::fromUtf8("Project Order\u2026"), QStringLiteral("---"),
                                  QString::fromUtf8("Save Workspace\u2026")}));
  model->currentProjectId.set(projects.list[0].id);
  settle();
  const std::vector<QString> shown = titles(column.addMenu());
  // Guards the two index reads. Without a project, index 6 is the separator before the workspace
  // entry; with one, the project entries start there and push it further down.
  ASSERT_GT(shown.size(), 7U);
  EXPECT_EQ(shown[6], QString::fromUtf8("Project Settings\u2026"));
  EXPECT_EQ(shown[7], QString::fromUtf8("Find in Project\u2026"));
  EXPECT_FALSE(column.addMenu().actions()[7]->isEnabled()) << "no search window to open";
}

// Drops on the rail as Qt delivers them, the queue run after.
void dropFiles(QWidget& target, const QList<QUrl>& urls, bool& accepted) {
  // The data lives on the stack and is gone when this returns, so the rail has to read the URLs
  // during the event. The folder is added later from the queue, and the caller runs settle() for
  // that.
  QMimeData data;
  data.setUrls(urls);
  QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&target, &enter);
  QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&target, &drop);
  // Reports the answer to the drop alone; whether the enter event was accepted is not passed on.
  accepted = drop.isAccepted();
}

// The add button's border stands out more in high contrast: its 1-point
// line, over nothing, is opaque to 0.12 and then to 0.45.
TEST_F(ProjectRailColumnTest, TheAddButtonsBorderIsStrongerInHighContrast) {
  AccessibilityTheme theme(desktop.windows.defaults, nullptr);
  ProjectRailColumn& column = open(420, &theme);
  const auto borderAlpha = [&column] {
    // The border is read at the left edge, halfway down, away from the corners; 3 points further
    // in the face must be empty.
    const QImage face = column.addButton().grab().toImage();
    EXPECT_EQ(face.pixelColor(3, face.height() / 2).alpha(), 0) << "no fill inside";
    return face.pixelColor(0, face.height() / 2).alphaF();
  };
  // Alpha is stored in 8 bits, so the values come back rounded: 0.12 becomes 31/255, about 0.1216,
  // and 0.45 becomes 115/255, about 0.451. The tolerance covers that.
  EXPECT_NEAR(borderAlpha(), 0.12, 0.01);
  theme.setUserPrefersHighContrast(true);
  settle();
  EXPECT_NEAR(borderAlpha(), 0.45, 0.01);
}

TEST_F(ProjectRailColumnTest, AFolderDroppedOnTheRailBecomesTheCurrentProjectAndAFileDoesNot) {
  ProjectRailColumn& column = open();
  const std::filesystem::path folder = desktop.windows.folder.path() / "webshop";
  const std::filesystem::path file = desktop.windows.folder.path() / "notes.txt";
  std::filesystem::create_directories(folder);
  // The temporary stream closes at the end of this statement, so the file exists on disk before it
  // is dropped.
  std::ofstream(file) << "text";
  bool accepted = false;
  dropFiles(column, {QUrl::fromLocalFile(QString::fromStdString(file.string()))}, accepted);
  EXPECT_TRUE(accepted) << "a local file is taken, and then ignored";
  // Without this the next check would pass even for a rail that wrongly added the file, because
  // additions happen on a later turn.
  settle();
  EXPECT_TRUE(projects.list.empty());
  dropFiles(column, {QUrl(QStringLiteral("https://example.com/x"))}, accepted);
  EXPECT_FALSE(accepted) << "no local file at all";
  dropFiles(column, {QUrl::fromLocalFile(QString::fromStdString(folder.string()))}, accepted);
  EXPECT_TRUE(projects.list.empty()) << "added on a later turn";
  settle();
  ASSERT_EQ(projects.list.size(), 1U);
  EXPECT_EQ(projects.list[0].name, "webshop");
  EXPECT_EQ(projects.current, projects.list[0].id);
}

TEST_F(ProjectRailColumnTest, ChoosingAProjectInThePopoverClosesItBeforeActivating) {
  projects.list = {project("a"), project("hidden", true)};
  ProjectRailColumn& column = open();
  ASSERT_TRUE(column.moreButton().isVisible()) << "a hidden project needs the more button";
  // Aims at the button's visible square, since the centre of the whole widget need not be the same
  // point.
  QTest::mouseClick(&column.moreButton(), Qt::LeftButton, {}, column.moreButton().square().center().toPoint());
  ASSERT_NE(column.overflow(), nullptr);
  EXPECT_TRUE(column.viewState().showProjectOverflow);
  // Stays empty unless the activation hook runs, so the later comparison with false fails both
  // when the popover was still open and when nothing was activated.
  std::optional<bool> openAtActivation;
  projects.onActivate = [&] {
    openAtActivation = column.viewState().showProjectOverflow || (column.overflow() && column.overflow()->isVisible());
  };
  // The popover lists the projects in directory order with hidden ones included, so row 1 is the
  // hidden project.
  ProjectOverflowRowView& row = *column.overflow()->rows().at(1);
  QTest::mouseClick(&row, Qt::LeftButton);
  ASSERT_EQ(projects.activations, std::vector<UUID>{projects.list[1].id});
  EXPECT_EQ(openAtActivation, false);
  settle();
  EXPECT_EQ(column.overflow(), nullptr);
}

TEST_F(ProjectRailColumnTest, APopoverClosedFromOutsideIsForgotten) {
  projects.list = {project("a"), project("hidden", true)};
  ProjectRailColumn& column = open();
  column.showOverflow();
  ASSERT_NE(column.overflow(), nullptr);
  // Closing clears the view state at once, but the pointer is checked after settle(), when the
  // popover itself has gone.
  column.overflow()->hide();
  EXPECT_FALSE(column.viewState().showProjectOverflow);
  settle();
  EXPECT_EQ(column.overflow(), nullptr);
  column.showOverflow();
  EXPECT_NE(column.overflow(), nullptr) << "the more button opens it again";
}

TEST_F(ProjectRailColumnTest, AnActivationThatFailsShowsTheFolderWarning) {
  projects.list = {project("gone")};
  projects.activates = false;
  ProjectRailColumn& column = open();
  ASSERT_EQ(column.tiles().size(), 1U);
  ProjectRailButton& tile = column.tiles()[0]->tile();
  // Prepared before the click, so an answer is ready whenever the failed activation asks its
  // question.
  desktop.interaction.answerConfirm(1);
  QTest::mouseClick(&tile, Qt::LeftButton, {}, tile.square().center().toPoint());
  settle();
  ASSERT_EQ(projects.activations.size(), 1U);
  const auto& asked = desktop.interaction.asked();
  ASSERT_EQ(asked.size(), 1U);
  EXPECT_EQ(asked[0].message, "Project folder is missing");
  EXPECT_NE(asked[0].informative.find("/nonexistent/gone"), std::string::npos);
}

TEST_F(ProjectRailColumnTest, ATileDroppedOnAnotherMovesItToThatTilesPlaceInTheFullList) {
  // The rail shows two tiles, but the full list has H at index 1. Dropping B on A asks for place
  // 0, and dropping A on B asks for 2, B's place in the full list, not 1, its place on the rail.
  projects.list = {project("A"), project("H", true), project("B")};
  ProjectRailColumn& column = open();
  ASSERT_EQ(column.tiles().size(), 2U);
  // These references survive both drops because the recorded moves change nothing the tiles show,
  // so the tiles are not made again.
  RailTileSlot& a = *column.tiles()[0];
  RailTileSlot& b = *column.tiles()[1];
  const auto dropOn = [this](RailTileSlot& target, const RailTileSlot& dragged) {
    QMimeData data;
    data.setText(dragged.dragText());
    // The enter event comes first because it turns on the indicator that the drop must then clear.
    QDragEnterEvent enter(QPoint(10, 10), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &enter);
    EXPECT_EQ(target.showsDropIndicator(), true);
    QDropEvent drop(QPointF(10, 10), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &drop);
    EXPECT_FALSE(target.showsDropIndicator()) << "the marks clear at the drop";
    settle();
  };
  dropOn(a, b);
  dropOn(b, a);
  EXPECT_EQ(projects.moves,
            (std::vector<std::pair<UUID, std::int64_t>>{{projects.list[2].id, 0}, {projects.list[0].id, 2}}));
}

// Reordering slides the tiles to their new places over 0.12 s; with reduced
// motion they are there at once.
TEST_F(ProjectRailColumnTest, AReorderSlidesTheTilesUnlessMotionIsReduced) {
  projects.list = {project("a"), project("b"), project("c")};
  ProjectRailColumn& column = open();
  // Looks the tile up afresh at each call, because a reorder makes the tiles again and an old
  // pointer would not do.
  const auto tileY = [&column](std::size_t i) { return column.tiles().at(i)->y(); };
  const int first = tileY(0);
  const int last = tileY(2);
  const auto reverse = [this] {
    std::ranges::reverse(projects.list);
    projects.changed.emit();
    settle();
  };
  {
    // Applies to this block alone. The list becomes c, b, a, and c must stand at the top straight
    // after settle().
    const testing::ReducedMotion reduced;
    reverse();
    EXPECT_EQ(tileY(0), first);
    EXPECT_EQ(column.tiles()[0]->tile().tile().project.name, "c");
  }
  // Asks for full motion explicitly, so the test does not depend on the setting of the machine it
  // runs on.
  const testing::ReducedMotion full(false);
  reverse();
  EXPECT_EQ(column.tiles()[0]->tile().tile().project.name, "a");
  // The second reversal restores a, b, c. Tile a belongs at the top again but begins at the
  // bottom, where it stood, and slides up. The wait of 1000 ms leaves ample room for the 120 ms
  // slide.
  EXPECT_EQ(tileY(0), last) << "a starts where it was";
  EXPECT_TRUE(QTest::qWaitFor([&] { return tileY(0) == first; }, 1000));
  EXPECT_EQ(tileY(2), last);
}

}  // namespace
}  // namespace vorlix::ui
