/*
 * Runs each kind of dialog for real and plays the user's part against it. A test spawns the task
 * of one question, waits for the dialog to show, checks its texts, buttons and modality, presses
 * something, and compares what the task then answers. Waiting is done by running the Qt event loop
 * under one shared time limit, so a dialog that doesn't show fails its test rather than hanging
 * it. Questions put on a window use a fake desktop whose window is a real widget, which lets a
 * test also destroy that window under an open sheet.
 */
#include "ui/kit/QtInteraction.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <algorithm>
#include <fstream>
#include <memory>

#include "base/testing/TemporaryFolder.h"
#include "platform/testing/FakeWindowSystem.h"
#include "ui/kit/QtMainQueue.h"

namespace {

using vorlix::ChooserOptions;
using vorlix::ui::QtInteraction;

constexpr int wait_ms = 10'000;

// The dialog of type D the task has opened, once it shows.
template <class D>
D* shownDialog() {
  D* shown = nullptr;
  const bool showing = QTest::qWaitFor(
      [&] {
        // A dialog counts as top-level even when it has a parent, so window-modal ones are found
        // here too. The cast accepts subclasses: asking for QDialog also matches a message box or
        // a file dialog. With several visible matches the last one listed wins, so a test should
        // have one open at a time.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
          if (auto* const dialog = qobject_cast<D*>(widget); dialog != nullptr && dialog->isVisible()) shown = dialog;
        }
        return shown != nullptr;
      },
      wait_ms);
  return showing ? shown : nullptr;
}

// Runs the event loop until the task is done and only then reads its result, so a test need not
// assume that the answer is ready as soon as the click returns.
template <class T>
T answered(vorlix::TaskHandle<T>& handle) {
  EXPECT_TRUE(QTest::qWaitFor([&] { return handle.isDone(); }, wait_ms));
  return handle.result();
}

TEST(QtInteraction, ConfirmAnswersWithTheIndexOfTheButtonClicked) {
  // Constructing the queue installs it as the main queue, and destroying it puts the previous one
  // back. It's declared first so that it outlives the interaction and the task handle.
  vorlix::ui::QtMainQueue queue;
  QtInteraction interaction;
  std::vector<std::string> buttons{"Close", "Keep", "Cancel"};
  auto handle = vorlix::spawn(interaction.confirm("Close the tab?", "Its pane still runs.", std::move(buttons)));

  QMessageBox* const box = shownDialog<QMessageBox>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), QStringLiteral("Close the tab?"));
  EXPECT_EQ(box->informativeText(), QStringLiteral("Its pane still runs."));
  EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("Close"));
  // Searches by text because the box may list its buttons in another order than they were given.
  // The answer must still be the position in the given list: "Keep" is the second of three, hence
  // 1.
  for (QAbstractButton* const button : box->buttons()) {
    if (button->text() == QStringLiteral("Keep")) button->click();
  }
  EXPECT_EQ(answered(handle), 1);
}

TEST(QtInteraction, AQuestionWithOptionsAnswersTheButtonAndEveryBoxInOrderEscapeTheLast) {
  vorlix::ui::QtMainQueue queue;
  QtInteraction interaction;
  struct Case {
    const char* what;
    const char* press;
    std::vector<bool> ticked;
    int button;
  };
  // The boxes start as {false, true}: the first case leaves them so, the second ticks the first
  // box, and the third flips both. The ticks are expected back even when the question is
  // cancelled, and Escape must answer 1, the last of the two buttons.
  const std::vector<Case> cases{
      {"Delete with the second box ticked", "Delete", {false, true}, 0},
      {"Cancel with both ticked", "Cancel", {true, true}, 1},
      {"Escape", nullptr, {true, false}, 1},
  };
  for (const Case& c : cases) {
    std::vector<vorlix::CheckOption> boxes{{"Also delete worktrees", false}, {"Also delete history", true}};
    auto handle = vorlix::spawn(interaction.confirmWithOptions("Delete \"Shop\"?", "Open windows move.", boxes,
                                                               {"Delete", "Cancel"}, std::nullopt));
    QDialog* const dialog = shownDialog<QDialog>();
    ASSERT_NE(dialog, nullptr) << c.what;
    // No window was named, so the dialog blocks the whole application.
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal) << c.what;
    const QList<QCheckBox*> checks = dialog->findChildren<QCheckBox*>();
    ASSERT_EQ(checks.size(), 2) << c.what;
    EXPECT_EQ(checks[0]->text(), QStringLiteral("Also delete worktrees"));
    EXPECT_FALSE(checks[0]->isChecked());
    EXPECT_TRUE(checks[1]->isChecked());
    for (int index = 0; index < 2; ++index) checks[index]->setChecked(c.ticked[static_cast<std::size_t>(index)]);
    // A null name stands for pressing Escape instead of a button.
    if (c.press == nullptr) {
      QTest::keyClick(dialog, Qt::Key_Escape);
    } else {
      for (QPushButton* const button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == QString::fromUtf8(c.press)) button->click();
      }
    }
    EXPECT_EQ(answered(handle), vorlix::OptionsAnswer(c.button, c.ticked)) << c.what;
  }
}

// The dialog's field, once it has the keyboard focus.
QLineEdit* focusedField(QDialog& dialog) {
  auto* const field = dialog.findChild<QLineEdit*>();
  // Null covers both a dialog without a field and a field that doesn't get the focus in time, so
  // callers need a single check.
  if (field == nullptr || !QTest::qWaitFor([field] { return field->hasFocus(); }, wait_ms)) return nullptr;
  return field;
}

TEST(QtInteraction, APromptAnswersWithTheButtonAndTheTextTypedReturnChoosingTheFirstAndEscapeTheLast) {
  vorlix::ui::QtMainQueue queue;
  QtInteraction interaction;
  std::vector<std::string> buttons{"OK", "Cancel"};
  auto typed = vorlix::spawn(interaction.prompt("Change Terminal Title", "Leave blank to restore the default.", "zsh",
                                                "Title", buttons));
  QDialog* dialog = shownDialog<QDialog>();
  ASSERT_NE(dialog, nullptr);
  QLineEdit* field = focusedField(*dialog);
  ASSERT_NE(field, nullptr);
  // The size a prompt has when no look is passed; the styled prompt below asks for another width.
  EXPECT_EQ(field->size(), QSize(250, 24));
  EXPECT_EQ(field->placeholderText(), QStringLiteral("Title"));
  // Selected, so that typing replaces it.
  EXPECT_EQ(field->selectedText(), QStringLiteral("zsh"));
  const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
  // Just the message and the informative text: without a style there is no label for an icon.
  ASSERT_EQ(labels.size(), 2);
  EXPECT_EQ(labels[0]->text(), QStringLiteral("Change Terminal Title"));
  EXPECT_EQ(labels[1]->text(), QStringLiteral("Leave blank to restore the default."));
  QTest::keyClicks(field, QStringLiteral("build"));
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(answered(typed), vorlix::PromptAnswer(0, "build"));

  auto cancelled = vorlix::spawn(interaction.prompt("Rename", "", "zsh", "", buttons));
  dialog = shownDialog<QDialog>();
  ASSERT_NE(dialog, nullptr);
  field = focusedField(*dialog);
  ASSERT_NE(field, nullptr);
  // The typed letter replaces the selected "zsh", and Escape hands back that edited text with the
  // last button's index, so the answer is (1, "x") and not the initial text.
  QTest::keyClicks(field, QStringLiteral("x"));
  QTest::keyClick(field, Qt::Key_Escape);
  EXPECT_EQ(answered(cancelled), vorlix::PromptAnswer(1, "x"));
}

TEST(QtInteraction, AStyledPromptShowsItsIconBesideTheTextsAndItsFieldAtTheSizeAsked) {
  vorlix::ui::QtMainQueue queue;
  QtInteraction interaction;
  std::vector<std::string> buttons{"Save", "Cancel"};
  vorlix::PromptLook look;
  look.style = vorlix::SheetStyle::informational;
  look.fieldWidth = 260;
  auto typed = vorlix::spawn(interaction.prompt("Save Session", "Capture every open window.", "Session 1", "Session name",
                                                buttons, std::nullopt, look));
  QDialog* const dialog = shownDialog<QDialog>();
  ASSERT_NE(dialog, nullptr);
  QLineEdit* const field = focusedField(*dialog);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->size(), QSize(260, 24));
  const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
  // The two texts and the icon. The icon's label is told apart by its pixmap, which is null on a
  // label that holds text.
  ASSERT_EQ(labels.size(), 3);
  const auto icons = std::ranges::count_if(labels, [](const QLabel* label) { return !label->pixmap().isNull(); });
  EXPECT_EQ(icons, 1);
  for (const QLabel* label : labels) {
    if (!label->pixmap().isNull()) {
      // Geometry is relative to the parent widget, so the comparison means something only while
      // the icon and the field share a parent.
      EXPECT_LT(label->geometry().right(), field->geometry().left());
    }
  }
  // Nothing was typed, so Return answers with the initial text unchanged.
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(answered(typed), vorlix::PromptAnswer(0, "Session 1"));
}

// A desktop window that is a widget, as the interface's tab pages are.
struct WidgetWindowBase : QWidget, vorlix::PlatformWindow {};
using WidgetWindow = vorlix::testing::FakeWindowOf<WidgetWindowBase>;

TEST(QtInteraction, AWarningOnAWindowIsLeftShowingThereAndOneWithoutWaitsForItsDismissal) {
  vorlix::ui::QtMainQueue queue;
  QtInteraction interaction;
  vorlix::testing::FakeWindowSystem desktop;
  WidgetWindow window;
  desktop.add(window);
  window.QWidget::show();

  auto attached = vorlix::spawn(interaction.warning("Docker", "The daemon is not running.", window.id()));
  QMessageBox* box = shownDialog<QMessageBox>();
  ASSERT_NE(box, nullptr);
  // The task finishes while the box is still up: a warning on a window doesn't hold up its caller
  // until someone dismisses it.
  EXPECT_TRUE(QTest::qWaitFor([&] { return attached.isDone(); }, wait_ms));
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->parentWidget(), &window);
  EXPECT_EQ(box->windowModality(), Qt::WindowModal);
  EXPECT_EQ(box->icon(), QMessageBox::Warning);
  EXPECT_EQ(box->text(), QStringLiteral("Docker"));
  EXPECT_EQ(box->informativeText(), QStringLiteral("The daemon is not running."));
  // The box may be deleted once it's dismissed, and a QPointer turns null then, where a plain
  // pointer would dangle. Waiting for it to go also keeps shownDialog from finding this box again
  // in place of the next one.
  const QPointer<QMessageBox> sheet = box;
  box->button(QMessageBox::Ok)->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return sheet == nullptr || !sheet->isVisible(); }, wait_ms));

  auto modal = vorlix::spawn(interaction.warning("Error", "No such image.", std::nullopt));
  box = shownDialog<QMessageBox>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
  // That something doesn't happen can't be waited for as a condition, so the loop runs for a short
  // while to give a task that ends too early the chance to show it.
  QTest::qWait(50);
  EXPECT_FALSE(modal.isDone());
  box->button(QMessageBox::Ok)->click();
  EXPECT_TRUE(QTest::qWaitFor([&] { return modal.isDone(); }, wait_ms));
}

// A sheet put up on `window`, once it shows there.
QMessageBox* sheetOf(const QWidget& window) {
  QMessageBox* shown = nullptr;
  const bool showing = QTest::qWaitFor(
      [&] {
        // Only direct children are searched, which also proves that the sheet's parent is the
        // window's own widget.
        shown = window.findChild<QMessageBox*>(QString(), Qt::FindDirectChildrenOnly);
        return shown != nullptr && shown->isVisible();
      },
      wait_ms);
  return showing ? shown : nullptr;
}

// A shown window of the fake desktop, and the interaction that puts sheets on it.
struct QtInteractionSheet : ::testing::Test {
  QtInteractionSheet() {
    desktop.add(*window);
    window->QWidget::show();
  }

  // What a sheet of `question` answers when its window goes while it shows.
  int answerWhenTheWindowGoes(const vorlix::SheetQuestion& question) {
    // The sheet must be showing before the window goes, or the case of a window that was never
    // found would be tested instead. Destroying the widget deletes the sheet, its child, with it.
    // The fixture's window is null afterwards, so a test calls this after its last use of the
    // window.
    auto orphaned = vorlix::spawn(interaction.sheet(question));
    EXPECT_NE(sheetOf(*window), nullptr);
    desktop.remove(*window);
    window.reset();
    return answered(orphaned);
  }

  // Members are destroyed in reverse order: the window goes before the desktop it was added to,
  // and the queue goes last.
  vorlix::ui::QtMainQueue queue;
  QtInteraction interaction;
  vorlix::testing::FakeWindowSystem desktop;
  std::unique_ptr<WidgetWindow> window = std::make_unique<WidgetWindow>();
};

TEST_F(QtInteractionSheet, ASheetSitsOnItsWindowReturnChoosingTheFirstButtonEscapeOrTheWindowGoingTheLast) {
  const std::vector<std::string> buttons{"Close", "Cancel"};
  const vorlix::SheetQuestion question("Close Tab?", "The process will be killed.", buttons, window->id());

  auto confirmed = vorlix::spawn(interaction.sheet(question));
  QMessageBox* box = sheetOf(*window);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->windowModality(), Qt::WindowModal);
  EXPECT_EQ(box->icon(), QMessageBox::Warning);
  EXPECT_EQ(box->text(), QStringLiteral("Close Tab?"));
  EXPECT_EQ(box->informativeText(), QStringLiteral("The process will be killed."));
  ASSERT_EQ(box->buttons().size(), 2);
  EXPECT_EQ(box->buttons()[0]->text(), QStringLiteral("Close"));
  EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("Close"));
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(answered(confirmed), 0);

  auto escaped = vorlix::spawn(interaction.sheet(question));
  box = sheetOf(*window);
  ASSERT_NE(box, nullptr);
  QTest::keyClick(box, Qt::Key_Escape);
  EXPECT_EQ(answered(escaped), 1);

  EXPECT_EQ(answerWhenTheWindowGoes(question), 1);

  // A fresh id that was not added to the desktop: no sheet can be shown, and the task answers the
  // last button, 1, by itself.
  const vorlix::SheetQuestion nowhere("Close Tab?", "", buttons, vorlix::testing::nextFakeWindowId());
  auto unshown = vorlix::spawn(interaction.sheet(nowhere));
  EXPECT_EQ(answered(unshown), 1);
}

TEST_F(QtInteractionSheet, AnInformationalSheetWithoutACancelIgnoresEscapeAndAnswersNoButtonWhenItsWindowGoes) {
  vorlix::SheetQuestion question("Install?", "Two lines.", {"Install", "Not now", "Never"}, window->id());
  question.style = vorlix::SheetStyle::informational;
  // With this off, the last button no longer stands for cancelling, so neither Escape nor the loss
  // of the window may answer 2, the index of "Never".
  question.lastButtonCancels = false;

  auto chosen = vorlix::spawn(interaction.sheet(question));
  QMessageBox* box = sheetOf(*window);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->icon(), QMessageBox::Information);
  QTest::keyClick(box, Qt::Key_Escape);
  QTest::qWait(50);
  EXPECT_FALSE(chosen.isDone()) << "Escape chose a button";
  EXPECT_TRUE(box->isVisible());
  box->buttons()[1]->click();
  EXPECT_EQ(answered(chosen), 1);

  EXPECT_EQ(answerWhenTheWindowGoes(question), vorlix::SheetQuestion::noButton);
}

TEST_F(QtInteractionSheet, ASheetNamingItsEscapeButtonAnswersItOnEscapeAndNoButtonWhenItsWindowGoes) {
  vorlix::SheetQuestion question("Install?", "Two lines.", {"Install", "Not now", "Never"}, window->id());
  question.lastButtonCancels = false;
  // The middle button is named so that the answer 1 can't be mistaken for the last button's 2. The
  // name serves Escape alone: losing the window still answers no button.
  question.escapeButton = 1;

  auto escaped = vorlix::spawn(interaction.sheet(question));
  QMessageBox* box = sheetOf(*window);
  ASSERT_NE(box, nullptr);
  QTest::keyClick(box, Qt::Key_Escape);
  EXPECT_EQ(answered(escaped), 1);

  EXPECT_EQ(answerWhenTheWindowGoes(question), vorlix::SheetQuestion::noButton);
}

TEST(QtInteraction, AFileChooserAnswersWithThePathAcceptedOrNothingWhenCancelled) {
  vorlix::ui::QtMainQueue queue;
  QtInteraction interaction;
  const vorlix::testing::TemporaryFolder folder;
  const std::string path = (folder.path() / "notes.txt").string();
  // The temporary stream closes at the end of this statement, so the file is on disk before the
  // dialog checks for it.
  std::ofstream(path) << "notes\n";
  ChooserOptions options;
  options.title = "Open notes";
  options.directory = folder.path().string();

  auto chosen = vorlix::spawn(interaction.chooseFile(options));
  QFileDialog* dialog = shownDialog<QFileDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Open notes"));
  // Typed as a user would; the dialog's own accept checks that it exists.
  auto* const name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  // The edit is found by the object name it has in Qt's own widget dialog; a native file dialog
  // would have no such child.
  ASSERT_NE(name, nullptr);
  name->setText(QString::fromStdString(path));
  // QFileDialog hides QDialog's accept, which stands for its accepting button.
  static_cast<QDialog*>(dialog)->accept();
  EXPECT_EQ(answered(chosen), path);

  auto cancelled = vorlix::spawn(interaction.chooseFolder(options));
  dialog = shownDialog<QFileDialog>();
  ASSERT_NE(dialog, nullptr);
  dialog->reject();
  EXPECT_EQ(answered(cancelled), std::nullopt);
}

TEST_F(QtInteractionSheet, ASaveChooserOnAWindowOffersItsNamedFiltersFirstAndSuggestsTheName) {
  ChooserOptions options;
  options.title = "Export Scrollback";
  options.suggestedName = "terminal.txt";
  options.nameFilters = {"Plain text (*.txt)", "Log (*.log)"};
  // Naming a window makes it the dialog's parent and the dialog window-modal, as with a sheet.
  options.sheetOn = window->id();
  auto chosen = vorlix::spawn(interaction.chooseSaveLocation(options));
  QFileDialog* const dialog = shownDialog<QFileDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->parentWidget(), window.get());
  EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
  EXPECT_EQ(dialog->nameFilters(), QStringList({QStringLiteral("Plain text (*.txt)"), QStringLiteral("Log (*.log)")}));
  EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(), QStringLiteral("terminal.txt"));
  dialog->reject();
  EXPECT_EQ(answered(chosen), std::nullopt);
}

}  // namespace
