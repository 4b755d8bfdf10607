/*
 * Checks the folder dialog's options and texts and, once it is shown, where its message stands; a
 * dialog given nothing is compared with a plain one set up the same way. The last case is about
 * window moves: which widgets let a press start one.
 */
#include "ui/kit/FolderChooser.h"

#include <gtest/gtest.h>

#include <QtWidgets/QFileDialog>
#include <QtWidgets/QListView>
#include <QtTest/QTest>

#include "base/testing/TemporaryFolder.h"
#include "ui/kit/WindowDrag.h"

namespace {

using vorlix::ui::chooseFolderPanel;

TEST(FolderChooser, PicksOneFolderWithThePromptTheMessageAboveTheFoldersAndTheStartFolder) {
  const vorlix::testing::TemporaryFolder folder;
  const QString start = QString::fromStdString(folder.path().string());
  const auto dialog = chooseFolderPanel(QStringLiteral("Use Folder"), QStringLiteral("Pick the project's folder."),
                                        start);
  EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
  EXPECT_TRUE(dialog->testOption(QFileDialog::ShowDirsOnly));
  EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
  EXPECT_EQ(dialog->labelText(QFileDialog::Accept), QStringLiteral("Use Folder"));
  EXPECT_EQ(dialog->directory().absolutePath(), start);
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  const auto* const message = dialog->findChild<QLabel*>(QStringLiteral("message"));
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text(), QStringLiteral("Pick the project's folder."));
  EXPECT_TRUE(message->isVisible());
  // `listView` is the object name Qt gives the list inside its own dialog, so this lookup depends
  // on Qt's naming.
  const auto* const folders = dialog->findChild<QListView*>(QStringLiteral("listView"));
  ASSERT_NE(folders, nullptr);
  // Both corners are mapped to the dialog, because positions counted from different parents cannot
  // be compared.
  EXPECT_LT(message->mapTo(dialog.get(), QPoint()).y(), folders->mapTo(dialog.get(), QPoint()).y());
}

TEST(FolderChooser, GivenNothingItKeepsTheDialogsOwnPromptAndFolder) {
  const auto dialog = chooseFolderPanel(std::nullopt, std::nullopt, std::nullopt);
  // Qt's own prompt and starting folder can differ with the language and the working directory, so
  // they are read from a plain dialog and not written out here.
  QFileDialog plain;
  plain.setOption(QFileDialog::DontUseNativeDialog);
  plain.setFileMode(QFileDialog::Directory);
  plain.setOption(QFileDialog::ShowDirsOnly);
  EXPECT_EQ(dialog->labelText(QFileDialog::Accept), plain.labelText(QFileDialog::Accept));
  EXPECT_EQ(dialog->directory(), plain.directory());
  EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("message")), nullptr);
}

TEST(WindowDrag, APressInsideABlockedWidgetNeverStartsAMove) {
  QWidget window;
  auto* const header = new QWidget(&window);
  auto* const chip = new QWidget(header);
  auto* const blocked = new QWidget(header);
  auto* const inside = new QWidget(blocked);
  // Only `blocked` is marked. `inside` must be refused through its parent, while `chip`, which
  // shares a header with the marked widget, still starts a move.
  vorlix::ui::blockWindowDrag(blocked);
  EXPECT_TRUE(vorlix::ui::startsWindowDrag(&window));
  EXPECT_TRUE(vorlix::ui::startsWindowDrag(chip));
  EXPECT_FALSE(vorlix::ui::startsWindowDrag(blocked));
  EXPECT_FALSE(vorlix::ui::startsWindowDrag(inside));
}

}  // namespace
