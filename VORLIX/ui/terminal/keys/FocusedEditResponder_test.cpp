/*
 * Sends key presses through QTest to a focused widget and checks both what happened to the text or
 * clipboard and whether the key went on. The key monitor feeds the coordinator, where the
 * shortcuts monitor acts through the responder and a fallback handler records the keys that get as
 * far as it. An empty `passed` therefore means the shortcut was consumed, and a recorded key means
 * it was left alone.
 */
#include "ui/terminal/keys/FocusedEditResponder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QVBoxLayout>

#include "base/testing/TemporaryFolder.h"
#include "bridge/App.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "ui/kit/KeyDownMonitor.h"
#include "ui/kit/QtMainQueue.h"
#include "ui/surface/SurfaceView.h"

namespace vorlix::ui {
namespace {

constexpr int wait_ms = 10000;
const auto ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// A line edit, a rich text edit and a terminal pane in a window, with the
// edit shortcuts' monitor in front of a last handler that sees what passed.
class FocusedEditResponderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KeyDownMonitor::attach(coordinator);
    monitor.useResponder(&responder);
    monitor.registerOnce(coordinator);
    coordinator.registerHandler(KeyDownMonitorCoordinator::Priority::appFallback, [this](KeyDownEvent event) {
      // QTest presses the modifier keys first.
      const int key = static_cast<const QKeyEvent*>(event.platformEvent)->key();
      // Ctrl+Shift+C arrives as three presses, and only the C is recorded, so each test can list
      // one key per shortcut.
      if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt) passed.push_back(key);
      // Returning the event passes it on, so recording a key does not consume it.
      return event;
    });
    auto* const layout = new QVBoxLayout(&window);
    // The layout gives both edits to the window as children, so the raw pointers stay good as long
    // as the window does.
    layout->addWidget(line = new QLineEdit);
    layout->addWidget(text = new QTextEdit);
    window.show();
    window.activateWindow();
  }

  // Focus arrives only once the window is active, which may take some turns of the event loop. A
  // failed ASSERT returns from this helper alone, and the calling test runs on.
  void focus(QWidget* widget) {
    widget->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == widget; }, wait_ms));
  }

  // The clipboard takes ownership of `data`. Giving the two formats different words lets the
  // pasted text show which one was used.
  static void setClipboard(const QString& plain, const QString& html) {
    auto* const data = new QMimeData;
    data->setText(plain);
    data->setHtml(html);
    QGuiApplication::clipboard()->setMimeData(data);
  }

  QtMainQueue queue;
  KeyDownMonitorCoordinator coordinator;
  StandardEditShortcutsMonitor monitor;
  FocusedEditResponder responder;
  // The Qt key of each.
  std::vector<int> passed;
  QWidget window;
  QLineEdit* line = nullptr;
  QTextEdit* text = nullptr;
};

TEST_F(FocusedEditResponderTest, CtrlShiftCCopiesTheLineEditsSelection) {
  focus(line);
  line->setText(QStringLiteral("copy this part"));
  // Four characters from index 5 of "copy this part" are "this".
  line->setSelection(5, 4);
  // Known text put there first keeps the check from passing on something left over in the
  // clipboard.
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  QTest::keyClick(line, Qt::Key_C, ctrlShift);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("this"));
  EXPECT_THAT(passed, ::testing::IsEmpty());
}

TEST_F(FocusedEditResponderTest, CtrlShiftAltVPastesPlainTextWhereCtrlShiftVPastesTheRichText) {
  focus(text);
  setClipboard(QStringLiteral("plain words"), QStringLiteral("<b>rich words</b>"));
  QTest::keyClick(text, Qt::Key_V, ctrlShift | Qt::AltModifier);
  EXPECT_EQ(text->toPlainText(), QStringLiteral("plain words"));
  // Without this the second paste would join the words of the first.
  text->clear();
  QTest::keyClick(text, Qt::Key_V, ctrlShift);
  EXPECT_EQ(text->toPlainText(), QStringLiteral("rich words"));
  // Qt writes bold as weight 700 in its HTML, so this shows that the formatting came along and not
  // just the words.
  EXPECT_TRUE(text->toHtml().contains(QStringLiteral("font-weight:700")));
  EXPECT_THAT(passed, ::testing::IsEmpty());
}

TEST_F(FocusedEditResponderTest, OtherModifiersAndKeysPassUntouched) {
  focus(line);
  line->setText(QStringLiteral("abc"));
  // The first two lack Shift, and the third has the right modifiers but a letter with no edit
  // action. All three must reach the fallback, in this order.
  const std::pair<Qt::Key, Qt::KeyboardModifiers> presses[] = {
      {Qt::Key_C, Qt::ControlModifier | Qt::AltModifier},
      {Qt::Key_C, Qt::ControlModifier},
      {Qt::Key_B, ctrlShift},
  };
  for (const auto& [key, modifiers] : presses) QTest::keyClick(line, key, modifiers);
  EXPECT_THAT(passed, ::testing::ElementsAre(Qt::Key_C, Qt::Key_C, Qt::Key_B));
}

// A SurfaceView is none of the three edit classes, so perform() returns false and the same
// shortcuts that work in a text field remain for the terminal.
TEST_F(FocusedEditResponderTest, WithTheFocusOnATerminalPaneEveryShortcutPasses) {
  testing::TemporaryFolder folder;
  const std::shared_ptr<App> app = testing::makeApp(folder, "");
  std::shared_ptr<SurfaceViewModel> model = testing::makeShellPane(*app);
  ASSERT_NE(model->surface(), nullptr);
  auto* const pane = new SurfaceView(model);
  window.layout()->addWidget(pane);
  pane->show();
  focus(pane);
  QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
  const std::pair<Qt::Key, Qt::KeyboardModifiers> shortcuts[] = {
      {Qt::Key_C, ctrlShift}, {Qt::Key_V, ctrlShift}, {Qt::Key_V, ctrlShift | Qt::AltModifier},
      {Qt::Key_X, ctrlShift}, {Qt::Key_A, ctrlShift},
  };
  for (const auto& [key, modifiers] : shortcuts) QTest::keyClick(pane, key, modifiers);
  // V is expected twice, once for the rich paste and once for the plain one with Alt.
  EXPECT_THAT(passed, ::testing::ElementsAre(Qt::Key_C, Qt::Key_V, Qt::Key_V, Qt::Key_X, Qt::Key_A));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
  // The pane's surface is freed through the main queue, before the app goes.
  delete pane;
  model.reset();
  queue.runPosted();
}

}  // namespace
}  // namespace vorlix::ui
