/*
 * Drives the clipboard question's sheet on a fake terminal window and reads back what it answered.
 * Most tests open the sheet directly with showOn, press its keys or buttons, then look at the
 * recording delegate's list and at a guarded pointer that turns null once the sheet has deleted
 * itself. The last one goes through the question's ask() instead, so that the installed presenter
 * has to find the window by its id. The sheet holds its delegate weakly, so a test keeps the
 * delegate alive for as long as it expects answers.
 */
#include "ui/terminal/ClipboardConfirmationController.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtGui/QFontDatabase>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <memory>
#include <utility>
#include <vector>

#include "platform/testing/FakeWindowSystem.h"

namespace vorlix::ui {
namespace {

using Kind = ClipboardRequest::Kind;

struct RecordingDelegate final : ClipboardConfirmationViewDelegate {
  void confirmationAnswered(ClipboardConfirmationAnswer answer, const ClipboardRequest& request) override {
    // The request's kind is kept beside the answer, so a test also sees that the answer came with
    // the request that was asked about.
    answers.emplace_back(answer, request.kind);
  }
  std::vector<std::pair<ClipboardConfirmationAnswer, Kind>> answers;
};

// One object is both the widget a sheet needs as its parent and the platform window the fake
// desktop takes.
struct WidgetWindowBase : QWidget, PlatformWindow {};
using WidgetWindow = testing::FakeWindowOf<WidgetWindowBase>;

// The indented second line and the final line break make lost leading spaces or a trimmed end show
// up in an exact comparison.
constexpr std::string_view two_lines = "echo one\n  rm -rf ./build\n";

// An open sheet with all it depends on. Members are set up before the constructor's body runs, so
// the delegate already exists when showOn gets it, and the window, declared first, is destroyed
// last.
struct Sheet {
  explicit Sheet(Kind kind, std::string contents = std::string(two_lines)) {
    window.resize(700, 500);
    window.show();
    ClipboardRequest request;
    request.kind = kind;
    controller = ClipboardConfirmationController::showOn(
        window, std::make_shared<const ClipboardConfirmation>(nullptr, std::move(contents), request, nullptr),
        delegate);
  }

  WidgetWindow window;
  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
  // Guarded, because the sheet frees itself when it closes: a plain pointer would dangle, this one
  // becomes null.
  QPointer<ClipboardConfirmationController> controller;
};

TEST(ClipboardConfirmationController, EachRequestHasItsTitleMessageAndButtons) {
  const struct {
    Kind kind;
    const char* title;
    // Matched with startsWith, so the rest of the message is left open.
    const char* firstLine;
    const char* cancel;
    const char* confirm;
  } cases[] = {
      {Kind::paste, "Warning: Potentially Unsafe Paste", "Pasting this text to the terminal may be dangerous", "Cancel",
       "Paste"},
      {Kind::osc_52_read, "Authorize Clipboard Access", "An application is attempting to read from the clipboard.\n",
       "Deny", "Allow"},
      {Kind::osc_52_write, "Authorize Clipboard Access", "An application is attempting to write to the clipboard.\n",
       "Deny", "Allow"},
  };
  for (const auto& c : cases) {
    Sheet sheet(c.kind);
    ASSERT_TRUE(sheet.controller);
    EXPECT_EQ(sheet.controller->windowTitle(), QString::fromUtf8(c.title));
    EXPECT_EQ(sheet.controller->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet.controller->parentWidget(), &sheet.window) << "a sheet on the terminal window";
    EXPECT_TRUE(sheet.controller->message().startsWith(QString::fromUtf8(c.firstLine))) << c.title;
    bool messageShown = false;
    // The label has no name to look it up by, so a label whose text equals the whole message
    // counts.
    for (const QLabel* label : sheet.controller->findChildren<QLabel*>()) {
      messageShown = messageShown || label->text() == sheet.controller->message();
    }
    EXPECT_TRUE(messageShown);
    EXPECT_EQ(sheet.controller->cancelButton().text(), QString::fromUtf8(c.cancel));
    EXPECT_EQ(sheet.controller->confirmButton().text(), QString::fromUtf8(c.confirm));
    EXPECT_TRUE(sheet.controller->confirmButton().isDefault());
    EXPECT_EQ(clipboardConfirmationOn(sheet.window), sheet.controller.data());
  }
}

TEST(ClipboardConfirmationController, ReturnConfirmsAndEscapeCancelsWhateverWasClicked) {
  for (const auto& [key, answer] : {std::pair{Qt::Key_Return, ClipboardConfirmationAnswer::confirm},
                                    std::pair{Qt::Key_Escape, ClipboardConfirmationAnswer::cancel}}) {
    // Two keys by two focus states give four rounds, each with a fresh sheet, since an answered
    // one ends.
    for (const bool focusOnCancel : {false, true}) {
      Sheet sheet(Kind::paste);
      ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.controller.data()));
      // A click would move the focus into the text area if its focus policy let it.
      QTest::mouseClick(sheet.controller->contentsArea().viewport(), Qt::LeftButton);
      if (focusOnCancel) sheet.controller->cancelButton().setFocus();
      EXPECT_FALSE(sheet.controller->contentsArea().hasFocus());
      // With no focused widget the key goes to the sheet itself.
      QWidget* const focused = QApplication::focusWidget() ? QApplication::focusWidget() : sheet.controller.data();
      QTest::keyClick(focused, key);
      // Exactly one answer: Return with the focus on the cancel button must confirm, and not
      // cancel as well.
      ASSERT_EQ(sheet.delegate->answers.size(), 1u);
      EXPECT_EQ(sheet.delegate->answers[0], std::pair(answer, Kind::paste));
      // The deletion may come only after events have run, hence the wait.
      EXPECT_TRUE(QTest::qWaitFor([&] { return sheet.controller.isNull(); })) << "the answered sheet ends";
    }
  }
}

TEST(ClipboardConfirmationController, TheAreaShowsTheWholeContentsAndRefusesEdits) {
  for (const Kind kind : {Kind::paste, Kind::osc_52_read, Kind::osc_52_write}) {
    // 26 characters of the two lines, 5000 in one unbroken run and 5 with a tab make 5031;
    // shortened text or a replaced tab would fail the comparison.
    const std::string contents = std::string(two_lines) + std::string(5000, 'z') + "\ttail";
    Sheet sheet(kind, contents);
    QPlainTextEdit& area = sheet.controller->contentsArea();
    EXPECT_EQ(area.toPlainText().toStdString(), contents);
    EXPECT_TRUE(area.isReadOnly());
    EXPECT_EQ(area.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(area.font().family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family()) << "monospaced";
    // Keys sent straight to a widget arrive without focus, so this tests the read-only state and
    // not just the focus policy.
    QTest::keyClicks(area.viewport(), QStringLiteral("typed"));
    QTest::keyClicks(&area, QStringLiteral("typed"));
    EXPECT_EQ(area.toPlainText().toStdString(), contents);
  }
}

TEST(ClipboardConfirmationController, APressWithTheDelegateGoneDoesNothing) {
  Sheet sheet(Kind::osc_52_read);
  // Shows that the fixture held the last owner: were the sheet to keep a strong pointer, the
  // assertion below would fail.
  std::weak_ptr<RecordingDelegate> watched = sheet.delegate;
  sheet.delegate.reset();
  ASSERT_TRUE(watched.expired());
  sheet.controller->confirmButton().click();
  QTest::keyClick(sheet.controller.data(), Qt::Key_Escape);
  ASSERT_TRUE(sheet.controller);
  EXPECT_TRUE(sheet.controller->isVisible());
}

TEST(ClipboardConfirmationController, TheInstalledPresenterShowsTheQuestionOnItsWindowOrCancelsWithoutOne) {
  testing::FakeWindowSystem desktop;
  WidgetWindow window;
  desktop.add(window);
  window.show();
  // Installs itself on construction, so it has to exist before the first ask().
  QtClipboardConfirmationPresenter presenter;
  const auto delegate = std::make_shared<RecordingDelegate>();
  ClipboardRequest request;
  request.kind = Kind::osc_52_write;
  const auto question = std::make_shared<const ClipboardConfirmation>(nullptr, "to write", request, nullptr);

  question->ask(window.id(), delegate);
  const ClipboardConfirmationController* const shown = clipboardConfirmationOn(window);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->contentsArea().toPlainText(), QStringLiteral("to write"));
  EXPECT_TRUE(delegate->answers.empty());

  // No window was added under this new id, so the presenter answers cancel at once. The list holds
  // that one answer only, so the first sheet is still waiting for its own.
  question->ask(testing::nextFakeWindowId(), delegate);
  EXPECT_EQ(delegate->answers, (std::vector{std::pair(ClipboardConfirmationAnswer::cancel, Kind::osc_52_write)}));
  // Taken out while both the window and the desktop still live; the window is destroyed first.
  desktop.remove(window);
}

}  // namespace
}  // namespace vorlix::ui
