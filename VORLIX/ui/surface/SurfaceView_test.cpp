#include "ui/surface/SurfaceView.h"

#include <gtest/gtest.h>

#include <QtGui/QInputMethodEvent>
#include <QtGui/QKeyEvent>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

#include "base/testing/TemporaryFolder.h"
#include "bridge/App.h"
#include "bridge/MenuShortcutManager.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "bridge/testing/RecordedPointer.h"
#include "ui/kit/KeyboardLayout.h"
#include "ui/kit/QtMainQueue.h"
#include "ui/surface/ViewportRows.h"

namespace {

using vorlix::SurfaceViewModel;
using vorlix::ui::SurfaceView;

constexpr int wait_ms = 10000;

// A pane running /bin/sh, offscreen (so read back into an ImageCanvas),
// beside a line edit that could take the focus, in a window of its own with
// the focus on the pane. The core's configuration is an empty file.
class SurfaceViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // QTest's keys carry no key codes: they are found in the "us" keymap.
    vorlix::ui::KeyboardLayout::useTranslator(vorlix::XkbTranslator::fromNames({.layout = "us"}));
    app = vorlix::testing::makeApp(folder, configText());
    model = vorlix::testing::makeShellPane(*app);
    ASSERT_NE(model->surface(), nullptr);
    auto* const layout = new QVBoxLayout(&window);
    view = new SurfaceView(model);
    layout->addWidget(view);
    layout->addWidget(other = new QLineEdit);
    window.resize(480, 320);
    window.show();
    window.activateWindow();
    view->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == view; }, wait_ms));
    // sh prompts "# " for root.
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasRow("$") || hasRow("#"); }, wait_ms)) << screen();
  }

  virtual std::string configText() const { return ""; }

  // The pane's surface is freed through the main queue, before the app goes.
  void TearDown() override {
    delete view;
    view = nullptr;
    model.reset();
    queue.runPosted();
  }

  std::string screen() const {
    std::string text;
    for (const std::string& row : vorlix::ui::viewportRows(*model)) text += "\n|" + row;
    return text;
  }

  // A row that reads `wanted` between blanks.
  bool hasRow(const std::string& wanted) const {
    const std::vector<std::string> rows = vorlix::ui::viewportRows(*model);
    return std::any_of(rows.begin(), rows.end(), [&](std::string row) {
      row.erase(row.find_last_not_of(' ') + 1);
      row.erase(0, row.find_first_not_of(' '));
      return row == wanted;
    });
  }
  // sh's prompt ("# " for root) followed by `typed`.
  bool hasPromptRow(const std::string& typed) const { return hasRow("$ " + typed) || hasRow("# " + typed); }
  bool waitForRow(const std::string& wanted) const {
    return QTest::qWaitFor([&] { return hasRow(wanted); }, wait_ms);
  }
  // Types a command line with QTest's keys, which carry no key codes.
  void typeLine(const QString& line) {
    QTest::keyClicks(view, line);
    QTest::keyClick(view, Qt::Key_Return);
  }

  vorlix::testing::TemporaryFolder folder;
  vorlix::ui::QtMainQueue queue;
  std::shared_ptr<vorlix::App> app;
  std::shared_ptr<SurfaceViewModel> model;
  QWidget window;
  SurfaceView* view = nullptr;
  QLineEdit* other = nullptr;
};

TEST_F(SurfaceViewTest, TypedKeysReachTheShellAndItsEchoReachesTheCanvas) {
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->framesPainted() > 0; }, wait_ms));
  const QImage before = view->canvas()->grab().toImage();
  typeLine(QStringLiteral("echo hi"));
  ASSERT_TRUE(waitForRow("hi"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return view->canvas()->grab().toImage() != before; }, wait_ms));
}

TEST_F(SurfaceViewTest, AnAutoRepeatedKeyReachesTheCoreAsARepeat) {
  // With the kitty keyboard's flag 2 (event types), a repeat of Up is
  // CSI 1;1:2A, a press CSI 1;1:1A.
  typeLine(QStringLiteral("stty raw -echo; printf '\\033[>2u'; echo ready; head -c 8 | od -An -tx1"));
  ASSERT_TRUE(waitForRow("ready")) << screen();
  constexpr quint32 up_keycode = 111, up_keysym = 0xff52;
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, up_keycode, up_keysym, 0, QString(), true);
  QApplication::sendEvent(view, &repeat);
  // The raw terminal returns no carriage.
  EXPECT_TRUE(waitForRow("1b 5b 31 3b 31 3a 32 41")) << screen();
}

TEST_F(SurfaceViewTest, TabAndBacktabKeepTheFocus) {
  QTest::keyClick(view, Qt::Key_Tab);
  QTest::keyClick(view, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), view);
  // Elsewhere in the window Tab moves the focus: to the pane.
  other->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == other; }, wait_ms));
  QTest::keyClick(other, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), view);
}

// The width of the core's pre-edit in cells; 0 for none.
double preeditCells(const SurfaceViewModel& model) {
  double x = 0, y = 0, width = 0, height = 0;
  nimbrel_surface_ime_point(model.surface(), &x, &y, &width, &height);
  return width / nimbrel_surface_size(model.surface()).cell_width_px;
}

void sendComposition(QWidget* view, const QString& preedit, const QString& commit = {}) {
  QInputMethodEvent event(preedit, {});
  event.setCommitString(commit);
  QApplication::sendEvent(view, &event);
}

TEST_F(SurfaceViewTest, TheInputMethodsCompositionIsThePreeditUntilItCommits) {
  EXPECT_TRUE(view->testAttribute(Qt::WA_InputMethodEnabled));
  EXPECT_TRUE(view->inputMethodQuery(Qt::ImEnabled).toBool());
  sendComposition(view, QStringLiteral("nih"));
  EXPECT_EQ(preeditCells(*model), 3);
  const QRect candidates = view->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  EXPECT_GT(candidates.height(), 0);
  EXPECT_GE(candidates.top(), 0);
  sendComposition(view, QStringLiteral("ni"));
  EXPECT_EQ(preeditCells(*model), 2);
  sendComposition(view, QString(), QStringLiteral("echo ok"));
  EXPECT_EQ(preeditCells(*model), 0);
  // With nothing composed, a commit is text typed.
  sendComposition(view, QString(), QStringLiteral("go"));
  QTest::keyClick(view, Qt::Key_Return);
  EXPECT_TRUE(waitForRow("okgo")) << screen();
}

// A point over a cell of the viewport, in the view's points: `across` is
// the part of the cell's width to its left, not counting the few points of
// padding at the view's edge.
QPoint cellPoint(const SurfaceView& view, int column, int row, double across) {
  const nimbrel_surface_size_s size = nimbrel_surface_size(view.model()->surface());
  const double ratio = view.devicePixelRatioF();
  const double width = size.cell_width_px / ratio, height = size.cell_height_px / ratio;
  return QPointF((column + across) * width, (row + 0.5) * height).toPoint();
}

std::string selectionOf(const SurfaceViewModel& model) {
  nimbrel_text_s text{};
  if (!nimbrel_surface_read_selection(model.surface(), &text)) return {};
  std::string copy(text.text, text.text_len);
  nimbrel_surface_free_text(model.surface(), &text);
  return copy;
}

TEST_F(SurfaceViewTest, ADragAcrossTwoWordsSelectsThem) {
  typeLine(QStringLiteral("echo alpha beta"));
  ASSERT_TRUE(waitForRow("alpha beta")) << screen();
  const std::vector<std::string> rows = vorlix::ui::viewportRows(*model);
  const auto found = std::find_if(rows.begin(), rows.end(), [](const std::string& row) { return row.starts_with("alpha beta"); });
  const int row = int(found - rows.begin());
  QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, cellPoint(*view, 0, row, 0));
  QTest::mouseMove(view, cellPoint(*view, 5, row, 0.5));
  QTest::mouseMove(view, cellPoint(*view, 9, row, 0.9));
  QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, cellPoint(*view, 9, row, 0.9));
  EXPECT_EQ(selectionOf(*model), "alpha beta") << screen();
}

TEST_F(SurfaceViewTest, AClickThatFocusesThePaneReachesNoCoreAndTheNextOneDoes) {
  std::vector<std::string> sent;
  model->pointerInput = std::make_unique<vorlix::testing::RecordedPointer>(sent);
  other->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == other; }, wait_ms));
  // Where the pointer is goes to the core with every click.
  const auto buttonsSent = [&sent] {
    std::erase_if(sent, [](const std::string& call) { return call.starts_with("position"); });
    return sent;
  };
  const QPoint inside(20, 20);
  QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, inside);
  EXPECT_EQ(QApplication::focusWidget(), view);
  EXPECT_EQ(buttonsSent(), std::vector<std::string>{});
  QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, inside);
  QTest::mouseClick(view, Qt::BackButton, Qt::NoModifier, inside);
  const std::vector<std::string> clicks = {"button press left 1", "button release left 1", "pressure 0 0",
                                           "button press eight 0", "button release eight 0"};
  EXPECT_EQ(buttonsSent(), clicks);
}

TEST_F(SurfaceViewTest, ThePointerTakesTheShapeTheCoreAsksForAndHidesUntilItMoves) {
  EXPECT_EQ(view->cursor().shape(), Qt::IBeamCursor);
  model->setCursorShape(NIMBREL_MOUSE_SHAPE_POINTER);
  EXPECT_EQ(view->cursor().shape(), Qt::PointingHandCursor);
  model->setCursorVisibility(false);
  EXPECT_EQ(view->cursor().shape(), Qt::BlankCursor);
  // A new shape while hidden shows once the pointer moves.
  model->setCursorShape(NIMBREL_MOUSE_SHAPE_CROSSHAIR);
  EXPECT_EQ(view->cursor().shape(), Qt::BlankCursor);
  QTest::mouseMove(view, QPoint(30, 30));
  EXPECT_EQ(view->cursor().shape(), Qt::CrossCursor);
  model->setCursorVisibility(true);
  model->setCursorVisibility(false);
  model->setCursorVisibility(true);
  EXPECT_EQ(view->cursor().shape(), Qt::CrossCursor);
}

// A menu item that counts what it is asked, and may be disabled.
class RecordedMenuItem final : public vorlix::MenuShortcutItem {
 public:
  void setKeyEquivalent(const std::optional<vorlix::KeyboardShortcut>& shortcut) override { this->shortcut = shortcut; }
  bool enabledAfterValidation() override { return enabled; }
  void trigger() override { ++triggered; }

  std::optional<vorlix::KeyboardShortcut> shortcut;
  bool enabled = true;
  int triggered = 0;
};

// Ctrl+Shift+Y types "hi" at the prompt as a core binding, which the menu
// item Say also carries.
class SurfaceViewShortcutTest : public SurfaceViewTest {
 protected:
  std::string configText() const override { return "keybind = ctrl+shift+y=text:hi\n"; }

  void SetUp() override {
    SurfaceViewTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(app->menuShortcutManager().syncMenuShortcut(*app->config.get(), "text:hi", say));
    view->useMenuShortcuts(&app->menuShortcutManager());
  }

  std::shared_ptr<RecordedMenuItem> say = std::make_shared<RecordedMenuItem>();
};

TEST_F(SurfaceViewShortcutTest, ABindingAMenuActionCarriesPerformsTheAction) {
  QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(say->triggered, 1);
  // The prompt holds nothing but what is typed after.
  typeLine(QStringLiteral("echo done"));
  ASSERT_TRUE(waitForRow("done")) << screen();
  EXPECT_TRUE(hasPromptRow("echo done")) << screen();
}

// The core takes the binding while a key table is active, and when the
// item's menu refuses it.
TEST_F(SurfaceViewShortcutTest, WithAKeyTableActiveOrTheItemDisabledTheCoreTakesTheBinding) {
  for (const bool table : {true, false}) {
    SCOPED_TRACE(table ? "a key table" : "a disabled item");
    model->keyTables.set(table ? std::vector<std::string>{"table"} : std::vector<std::string>{});
    say->enabled = table;
    QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return hasPromptRow("hi"); }, wait_ms)) << screen();
    EXPECT_EQ(say->triggered, 0);
    // A cleared screen, nothing but the prompt left, for the next round.
    typeLine(QStringLiteral("; clear"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          std::vector<std::string> rows = vorlix::ui::viewportRows(*model);
          std::erase_if(rows, [](const std::string& row) { return row.find_first_not_of(' ') == std::string::npos; });
          return rows.size() == 1 && (hasRow("$") || hasRow("#"));
        },
        wait_ms))
        << screen();
  }
}

}  // namespace
