/*
 * Drives ModalSheet through real Qt widgets and a main queue turned by hand, so that the moment of
 * closing and the later clean-up can be checked apart. The present() helper records the sheet, its
 * dialog, the content's dismiss action and the number of closes. The tests end a sheet, look at
 * what has happened at once, then run the queue until idle and, in most cases, expect the sheet to
 * have expired.
 */
#include "ui/kit/ModalSheet.h"

#include <gtest/gtest.h>

#include <QtGui/QScreen>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QDialog>

#include "base/testing/ManualMainQueue.h"

namespace {

using vorlix::ui::ModalSheet;

// What a test can observe of one sheet. It holds the sheet weakly and the dialog by QPointer, so
// it keeps neither alive and sees both go.
struct Presented {
  std::weak_ptr<ModalSheet> sheet;
  std::function<void()> dismiss;  // the content's
  QPointer<QDialog> window;
  int closes = 0;
};

// A sheet whose content keeps its dismiss action; `onClose` counts, and
// runs `alsoOnClose` after.
std::unique_ptr<Presented> present(QWidget* host, std::function<void(Presented&)> alsoOnClose = nullptr) {
  // On the heap, because the closures below keep its address after the pointer has been returned
  // to the test.
  auto presented = std::make_unique<Presented>();
  Presented* const shown = presented.get();
  shown->sheet = ModalSheet::present(
      [shown](std::function<void()> dismiss) {
        shown->dismiss = std::move(dismiss);
        return std::make_unique<QLabel>(QStringLiteral("Link a repository"));
      },
      host, QStringLiteral("Link GitHub Repository"), QSize(460, 340), [shown, alsoOnClose] {
        ++shown->closes;
        if (alsoOnClose) alsoOnClose(*shown);
      });
  shown->window = shown->sheet.lock()->window();
  return presented;
}

// The dialog is created with exactly the given size as both its minimum and maximum, and open() is
// what makes it window-modal.
TEST(ModalSheet, IsAWindowModalFixedSizeDialogOnItsHost) {
  vorlix::testing::ManualMainQueue queue;
  QWidget host;
  host.show();
  const auto shown = present(&host);
  ASSERT_TRUE(shown->window);
  EXPECT_EQ(shown->window->windowTitle(), QStringLiteral("Link GitHub Repository"));
  EXPECT_EQ(shown->window->size(), QSize(460, 340));
  EXPECT_EQ(shown->window->minimumSize(), shown->window->maximumSize()) << "not resizable";
  EXPECT_TRUE(shown->window->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(shown->window->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(shown->window->windowModality(), Qt::WindowModal);
  EXPECT_EQ(shown->window->parentWidget(), &host);
  EXPECT_TRUE(shown->window->isVisible());
  shown->dismiss();
  queue.runUntilIdle();
}

// Runs the same checks over a table of ways to end a sheet: one close call at once, the sheet
// still held until the queue turns, and nothing left afterwards.
TEST(ModalSheet, TheCloseHandlerRunsOnceHoweverTheSheetGoes) {
  struct Way {
    const char* name;
    std::function<void(Presented&, std::unique_ptr<QWidget>&)> go;
    bool ended;  // the dialog finished as a dialog
  };
  const Way ways[] = {
      {"the window's close button", [](Presented& shown, auto&) { shown.window->close(); }, true},
      {"its content's dismiss", [](Presented& shown, auto&) { shown.dismiss(); }, true},
      {"dismissed twice", [](Presented& shown, auto&) { shown.dismiss(); shown.dismiss(); }, true},
      // The host's going hides the sheet rather than ending it.
      {"the host going", [](Presented&, std::unique_ptr<QWidget>& host) { host.reset(); }, false},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    vorlix::testing::ManualMainQueue queue;
    auto host = std::make_unique<QWidget>();
    host->show();
    // Read inside the handler, where the dialog must be out of sight already: either hidden or
    // destroyed.
    bool hidden_when_closed = false;
    const auto shown = present(host.get(), [&](Presented& closing) {
      hidden_when_closed = closing.window == nullptr || !closing.window->isVisible();
    });
    // Tells a dialog ended by done() or its close button from one merely hidden, which emits no
    // finished signal.
    const QSignalSpy finished(shown->window.data(), &QDialog::finished);
    way.go(*shown, host);
    EXPECT_EQ(shown->closes, 1);
    EXPECT_TRUE(hidden_when_closed);
    EXPECT_EQ(finished.count(), way.ended ? 1 : 0);
    EXPECT_FALSE(shown->sheet.expired()) << "kept until the next turn";
    shown->dismiss();
    queue.runUntilIdle();
    EXPECT_EQ(shown->closes, 1) << "a later dismiss does nothing";
    EXPECT_TRUE(shown->sheet.expired());
    EXPECT_EQ(shown->window, nullptr) << "the dialog goes with the sheet";
  }
}

// The handler runs with closing_ set, so dismissing from inside it returns at once instead of
// calling the handler again.
TEST(ModalSheet, ADismissFromTheCloseHandlerDoesNothing) {
  vorlix::testing::ManualMainQueue queue;
  QWidget host;
  host.show();
  const auto shown = present(&host, [](Presented& closing) { closing.dismiss(); });
  shown->window->close();
  EXPECT_EQ(shown->closes, 1);
  queue.runUntilIdle();
  EXPECT_TRUE(shown->sheet.expired());
}

// No host means show() and an explicit move to the middle of the screen, and a dismiss that hides
// the window.
TEST(ModalSheet, WithoutAHostItIsAFreeWindowCentredOnScreen) {
  vorlix::testing::ManualMainQueue queue;
  const auto shown = present(nullptr);
  ASSERT_TRUE(shown->window);
  EXPECT_TRUE(shown->window->isVisible());
  EXPECT_TRUE(shown->window->isWindow());
  EXPECT_EQ(shown->window->parentWidget(), nullptr);
  const QPoint centre = shown->window->screen()->availableGeometry().center();
  // A length of 2 leaves one pixel on each axis for centres rounded to whole pixels.
  EXPECT_LE((shown->window->frameGeometry().center() - centre).manhattanLength(), 2);
  shown->dismiss();
  EXPECT_EQ(shown->closes, 1);
  EXPECT_FALSE(shown->window->isVisible());
  queue.runUntilIdle();
  EXPECT_TRUE(shown->sheet.expired());
}

}  // namespace
