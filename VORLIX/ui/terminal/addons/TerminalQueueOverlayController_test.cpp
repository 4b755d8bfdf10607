/*
 * Drives the real chip controller over a command queue, notification center and main queue owned
 * by the test, with a live pane laid out in an exposed window. Tests change the queue, run the
 * posted main-queue work, and only then look at the chip, because a change notice leaves its
 * refresh for a later turn. The cases follow the chip through its creation, relabelling and
 * removal, its menu and actions, and the end of its controller through a registry.
 */
#include "ui/terminal/addons/TerminalQueueOverlayController.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>

#include "base/testing/TemporaryFolder.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "terminal/addons/PerSurfaceRegistry.h"
#include "ui/kit/QtMainQueue.h"
#include "ui/surface/SurfaceView.h"

namespace vorlix::ui {
namespace {

// An upper bound in milliseconds: qWaitFor returns as soon as its condition holds, so a passing
// run does not spend it.
constexpr int wait_ms = 10000;

QString q(const char* text) { return QString::fromUtf8(text); }

// A pane running cat, shown in a container of its own in a window, and
// the real controller over a queue of the test's.
class QueueChip : public ::testing::Test {
 protected:
  // The 500 by 300 size set here is what the corner test counts from. A failed ASSERT leaves early
  // with `controller` still null, which TearDown allows for.
  void SetUp() override {
    auto* const layout = new QVBoxLayout(&container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view = new SurfaceView(pane));
    container.resize(500, 300);
    container.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&container, wait_ms));
    controller = std::make_shared<TerminalQueueOverlayController>(pane, commands, center, queue);
  }

  // The controller lets go first, then the view and the pane. The queue runs last, so that what
  // their release posted is done while `app` is still alive.
  void TearDown() override {
    if (controller) controller->teardown();
    delete view;
    pane.reset();
    queue.runPosted();
  }

  std::shared_ptr<SurfaceViewModel> makePane() const {
    SurfaceConfiguration configuration;
    configuration.command = "/bin/cat";
    return SurfaceViewModel::create(*app, configuration);
  }

  // The result of enqueue is dereferenced unchecked, so this is only for text the queue accepts.
  // The first flag is true here; the menu test passes false to get an entry marked with a dot in
  // place of the return arrow.
  TerminalCommandQueue::Entry add(const std::string& text) {
    return *commands.enqueue(text, true, false, {}, TerminalCommandQueue::AttachmentMode::inlineRefs,
                             CommandProvenance::queue, pane);
  }

  // The chip's label once the refresh after the last change ran.
  QString settledLabel() {
    queue.runPosted();
    // An empty string stands for "no chip", which lets a test check for removal through the label.
    return controller->chip() != nullptr ? controller->chip()->label().text() : QString();
  }

  // Members are destroyed in reverse order, so the queue, folder and app must stay declared ahead
  // of the pane, command queue and controller that use them.
  QtMainQueue queue;
  vorlix::testing::TemporaryFolder folder;
  std::shared_ptr<App> app = vorlix::testing::makeApp(folder, "");
  std::shared_ptr<SurfaceViewModel> pane = makePane();
  NotificationCenter center;
  TerminalCommandQueue commands{{.center = &center, .queue = &queue}};
  QWidget container;
  SurfaceView* view = nullptr;
  std::shared_ptr<TerminalQueueOverlayController> controller;
};

TEST_F(QueueChip, TheFirstEntryShowsTheChipAtTheCornerAndASecondChangesTheCountOnly) {
  EXPECT_EQ(controller->chip(), nullptr);
  add("make test");
  EXPECT_EQ(controller->chip(), nullptr) << "refreshed one turn after the notice";
  EXPECT_EQ(settledLabel(), q("1 \u00b7 make test"));
  // Held as a QPointer so that the comparison at the end fails if the second entry replaced the
  // chip, even if the old one was already destroyed.
  const QPointer<TerminalQueueOverlayChip> chip = controller->chip();
  EXPECT_EQ(chip->parentWidget(), &container);
  // QRect::bottomRight() is the last pixel inside the rectangle, hence the extra 1: a margin of 12
  // in 500 by 300 gives (487, 287).
  EXPECT_EQ(chip->geometry().bottomRight(), QPoint(500 - 12 - 1, 300 - 12 - 1));
  EXPECT_EQ(chip->toolTip(), q("Click to manage the command queue"));
  EXPECT_EQ(chip->cornerRadius(), 10);
  EXPECT_EQ(chip->opacity(), 1);
  EXPECT_EQ(chip->icon().accessibleDescription(), q("Queued commands"));
  EXPECT_EQ(chip->icon().size(), QSize(12, 12));
  EXPECT_EQ(chip->label().font().pixelSize(), 11);
  EXPECT_EQ(chip->label().font().weight(), QFont::DemiBold);
  EXPECT_EQ(chip->readout(), (FloatingSurfacePill::Readout{{"kind", "queue"}, {"label", "1 \u00b7 make test"}}));

  add("make install");
  EXPECT_EQ(settledLabel(), q("2 \u00b7 make test"));
  EXPECT_EQ(controller->chip(), chip.data()) << "the same chip";
}

// Exactly 28 characters show whole, and a 29th turns into an ellipsis. The third text has 27 x's
// and two accented letters, 29 characters but 31 bytes in UTF-8, so a cut that counted bytes would
// give another label.
TEST_F(QueueChip, TheHeadShowsItsFirst28Characters) {
  const std::string exact(28, 'x');
  const struct {
    std::string text;
    QString label;
  } cases[] = {{exact, q("1 \u00b7 ") + QString::fromStdString(exact)},
               {exact + "y", q("1 \u00b7 ") + QString::fromStdString(exact) + q("\u2026")},
               {"xxxxxxxxxxxxxxxxxxxxxxxxxxx\u00e9\u00e9", q("1 \u00b7 xxxxxxxxxxxxxxxxxxxxxxxxxxx\u00e9\u2026")}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.text);
    // Emptying the queue first keeps the count at 1 and makes the new text the head.
    commands.clear(pane);
    add(test.text);
    EXPECT_EQ(settledLabel(), test.label);
  }
}

TEST_F(QueueChip, SendingTheLastEntryRemovesTheChipAndANewEntryMakesAnother) {
  add("only");
  settledLabel();
  const QPointer<TerminalQueueOverlayChip> first = controller->chip();
  ASSERT_TRUE(first);
  ASSERT_TRUE(commands.sendNext(pane, std::nullopt));
  queue.runPosted();
  EXPECT_EQ(controller->chip(), nullptr);
  EXPECT_TRUE(pillsOver(*view).empty());
  // The chip leaves pillsOver() at once, but its widget may be destroyed by a later Qt event, so
  // this waits with events running.
  EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, wait_ms));

  add("again");
  EXPECT_EQ(settledLabel(), q("1 \u00b7 again"));
  EXPECT_EQ(pillsOver(*view).size(), 1u);
}

TEST_F(QueueChip, ANoticeThatLeavesTheEntriesAsShownRebuildsNothing) {
  const UUID head = add("first").id;
  add("second");
  settledLabel();
  // A mark no refresh would write.
  const_cast<QLabel&>(controller->chip()->label()).setText(q("untouched"));
  // The head is already at index 0, so the move reports that nothing changed.
  EXPECT_FALSE(commands.move(head, 0, pane));
  // Two notices and then a direct refresh reach the comparison with the entries last shown; a
  // rebuild by any of them would overwrite the mark.
  commands.postChanged(pane);
  commands.postChanged(pane);
  EXPECT_EQ(settledLabel(), q("untouched"));
  controller->refresh();
  EXPECT_EQ(settledLabel(), q("untouched"));
}

TEST_F(QueueChip, ItsMenuListsTheEntriesAndChoosingOneRemovesExactlyThatEntry) {
  // Two entries share one text, so only their ids can tell which of them a menu item removed.
  const UUID first = add("echo same").id;
  add("echo same");
  commands.enqueue("half typed", false, false, {}, TerminalCommandQueue::AttachmentMode::inlineRefs,
                   CommandProvenance::queue, pane);
  settledLabel();
  TerminalQueueOverlayChip& chip = *controller->chip();
  QTest::mouseClick(&chip, Qt::LeftButton);
  QMenu* const menu = chip.findChild<QMenu*>();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->isVisible());
  // The menu opens 4 pixels under the chip, aligned with its left edge.
  EXPECT_EQ(menu->pos(), chip.mapToGlobal(QPoint(0, chip.height() + 4)));
  EXPECT_EQ(menu->activeAction(), nullptr);
  const QList<QAction*> items = menu->actions();
  std::vector<QString> titles;
  for (const QAction* const item : items) titles.push_back(item->isSeparator() ? q("---") : item->text());
  EXPECT_EQ(titles, (std::vector<QString>{q("1. \u21b5 echo same"), q("2. \u21b5 echo same"), q("3. \u00b7 half typed"),
                                          q("---"), q("Run next now"), q("Clear queue")}));
  EXPECT_EQ(items[0]->toolTip(), q("Click to remove from queue"));

  items[1]->trigger();
  const std::vector<TerminalCommandQueue::Entry> left = commands.entries(pane);
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].id, first) << "the second of the two removed";
  EXPECT_EQ(settledLabel(), q("2 \u00b7 echo same")) << "the chip follows the notice";
  menu->close();

  // A value that is no id leaves both remaining entries in place.
  chip.removeEntry(QVariant(q("not an id")));
  EXPECT_EQ(commands.entries(pane).size(), 2u);
  commands.clear(pane);
  // The refresh that clear() asked for has not run yet, so `chip` is still alive here and its menu
  // is built from the empty queue.
  QMenu* const empty = chip.showMenu();
  ASSERT_NE(empty, nullptr);
  ASSERT_EQ(empty->actions().size(), 1);
  EXPECT_EQ(empty->actions()[0]->text(), q("Queue is empty"));
  EXPECT_FALSE(empty->actions()[0]->isEnabled());
  empty->close();
}

TEST_F(QueueChip, RunNextNowTypesIntoABusyPaneAndClearEmptiesTheQueue) {
  add("typed while busy");
  add("never typed");
  settledLabel();
  // cat holds the terminal: the pane is busy.
  ASSERT_TRUE(QTest::qWaitFor([&] { return nimbrel_surface_foreground_pid(pane->surface()) != 0; }, wait_ms));
  // Polling the viewport proves that the text reached the terminal, not merely that the entry left
  // the queue.
  controller->chip()->runNextNow();
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return vorlix::testing::viewportText(pane->surface()).find("typed while busy") != std::string::npos; },
      wait_ms));
  EXPECT_EQ(settledLabel(), q("1 \u00b7 never typed"));
  controller->chip()->clearQueue();
  EXPECT_TRUE(commands.entries(pane).empty());
  EXPECT_EQ(settledLabel(), QString());
}

TEST_F(QueueChip, ClosingTheSplitRemovesTheObserverAndTheChipAtTheNextReconcile) {
  // The fixture's own controller goes first, so that any pill seen below belongs to the
  // registry's.
  controller->teardown();
  controller.reset();
  PerSurfaceRegistry<TerminalQueueOverlayController> registry(
      [this](const std::shared_ptr<SurfaceViewModel>& surface) {
        return std::make_shared<TerminalQueueOverlayController>(surface, commands, center, queue);
      });
  registry.sync({pane});
  add("waiting");
  queue.runPosted();
  ASSERT_EQ(pillsOver(*view).size(), 1u);
  // Weak, so that watching the controller does not keep it alive past the sync.
  const std::weak_ptr<TerminalQueueOverlayController> held = registry.controllers.begin()->second;

  // No posted work runs between this and the checks: the sync itself must remove the chip and drop
  // the last reference to the controller.
  registry.sync({});
  EXPECT_TRUE(pillsOver(*view).empty());
  EXPECT_TRUE(held.expired());
  add("after the close");
  queue.runPosted();
  EXPECT_TRUE(pillsOver(*view).empty()) << "no observer left to show one";
}

}  // namespace
}  // namespace vorlix::ui
