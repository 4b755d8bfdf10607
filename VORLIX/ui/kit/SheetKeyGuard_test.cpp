/*
 * Sends synthetic keys to modal sheets and to a plain window while a guard is alive, and checks
 * which of them act. The fixture shortens the application's double-click interval, which the guard
 * reads when a sheet is shown, so that a test can type within it or wait it out. Keys go to the
 * widget that has the focus, because the guard judges a key only at its first receiver.
 */
#include "ui/kit/SheetKeyGuard.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <memory>

namespace {

using vorlix::ui::SheetKeyGuard;

// Long enough that keys sent one right after another fall within it, short enough to wait out in a
// test.
constexpr int interval_ms = 150;

// A window with a sheet on it and the guard in place, with a short
// double-click interval.
class SheetKeyGuardTest : public ::testing::Test {
 protected:
  // The interval belongs to the whole application, so the old one is kept for the destructor to
  // put back.
  SheetKeyGuardTest() : interval_(QApplication::doubleClickInterval()) {
    QApplication::setDoubleClickInterval(interval_ms);
    window_.resize(400, 300);
    window_.show();
  }
  ~SheetKeyGuardTest() override { QApplication::setDoubleClickInterval(interval_); }

  // The sheet's widget that has the keyboard.
  static QWidget& focusOf(QWidget& sheet) {
    QApplication::setActiveWindow(&sheet);
    QWidget* const focus = sheet.focusWidget();
    // The same rule as the guard's for where a key arrives first: the window itself when nothing
    // in it has focus.
    return focus != nullptr ? *focus : sheet;
  }

  int interval_;
  SheetKeyGuard guard_;
  QWidget window_;
};

// A message box with its install button and a flag set when the box is finished.
struct Offer {
  std::unique_ptr<QMessageBox> box;
  QPushButton* install;
  bool finished = false;
};

std::unique_ptr<Offer> openOffer(QWidget& window) {
  auto offer = std::make_unique<Offer>();
  offer->box = std::make_unique<QMessageBox>(&window);
  offer->box->setText(QStringLiteral("Install?"));
  offer->install = offer->box->addButton(QStringLiteral("Install"), QMessageBox::ActionRole);
  offer->box->addButton(QStringLiteral("Not now"), QMessageBox::ActionRole);
  offer->box->setDefaultButton(offer->install);
  // The lambda keeps the Offer's address, which stays the same when the unique_ptr is returned to
  // the caller.
  QObject::connect(offer->box.get(), &QMessageBox::finished, [raw = offer.get()] { raw->finished = true; });
  // Shows the box as a window-modal sheet, which is what the guard looks for, and returns at once
  // so that the test can send keys.
  offer->box->open();
  return offer;
}

TEST_F(SheetKeyGuardTest, KeysTypedAsTheSheetCameUpNeverAnswerIt) {
  const std::unique_ptr<Offer> offer = openOffer(window_);
  QWidget& focus = focusOf(*offer->box);
  // The tail of "echo hi" and its Return, typed on the way to the shell.
  QTest::keyClicks(&focus, QStringLiteral("o hi"));
  QTest::keyClick(&focus, Qt::Key_Return);
  // Space presses the focused button, a second way to answer the box besides Return.
  QTest::keyClick(&focus, Qt::Key_Space);
  EXPECT_FALSE(offer->finished);
  EXPECT_TRUE(offer->box->isVisible());

  // A key after a pause is the user's answer.
  QTest::qWait(interval_ms + 50);
  QTest::keyClick(&focusOf(*offer->box), Qt::Key_Return);
  EXPECT_TRUE(offer->finished);
  EXPECT_EQ(offer->box->clickedButton(), offer->install);
}

TEST_F(SheetKeyGuardTest, TypingThatGoesOnKeepsTheSheetShut) {
  const std::unique_ptr<Offer> offer = openOffer(window_);
  // The keys come about 75 ms apart, the last some 300 ms after the showing. A wait counted from
  // the showing alone would be over by then, so the box stays shut only if refused keys prolong
  // it.
  for (int step = 0; step < 4; ++step) {
    QTest::qWait(interval_ms / 2);
    QTest::keyClick(&focusOf(*offer->box), Qt::Key_Return);
  }
  EXPECT_FALSE(offer->finished);
}

TEST_F(SheetKeyGuardTest, AFieldTakesItsTextAtOnceButNotTheReturn) {
  QDialog dialog(&window_);
  auto* const layout = new QVBoxLayout(&dialog);
  auto* const field = new QLineEdit(&dialog);
  auto* const ok = new QPushButton(QStringLiteral("Rename"), &dialog);
  ok->setDefault(true);
  layout->addWidget(field);
  layout->addWidget(ok);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  bool accepted = false;
  QObject::connect(&dialog, &QDialog::accepted, [&] { accepted = true; });
  dialog.open();
  field->setFocus();
  QWidget& focus = focusOf(dialog);
  ASSERT_EQ(&focus, field);
  // Plain characters in an editable field do not answer the sheet and pass at once; Return would
  // press the default button and is held back.
  QTest::keyClicks(field, QStringLiteral("logs"));
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(field->text(), QStringLiteral("logs"));
  EXPECT_FALSE(accepted);
  QTest::qWait(interval_ms + 50);
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_TRUE(accepted);
}

// The window is not modal, so the guard keeps no gate for it, and Space right after the showing
// presses the button.
TEST_F(SheetKeyGuardTest, AWindowThatIsNoSheetTakesKeysAtOnce) {
  QWidget other;
  auto* const layout = new QVBoxLayout(&other);
  auto* const button = new QPushButton(QStringLiteral("Go"), &other);
  layout->addWidget(button);
  bool clicked = false;
  QObject::connect(button, &QPushButton::clicked, [&] { clicked = true; });
  other.show();
  button->setFocus();
  QTest::keyClick(&focusOf(other), Qt::Key_Space);
  EXPECT_TRUE(clicked);
}

}  // namespace
