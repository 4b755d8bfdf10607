/*
 * Drives the new project sheet with key and mouse events and checks its widgets and the choices it
 * hands over. The fixture fills a temporary home, gives the model an environment whose HOME is
 * that folder, and opens the sheet; completions are collected in a vector. Closing is finished
 * through the queue, so the tests run it until idle before they expect the sheet to be gone.
 */
#include "ui/projects/NewProjectCreateView.h"

#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFileDialog>

#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "ui/kit/ModalSheet.h"

namespace vorlix::ui {
namespace {

namespace fs = std::filesystem;

// The sheet on a shown host; the home holds the folder "app" and the file
// "notes.txt".
struct NewProjectCreateViewTest : ::testing::Test {
  NewProjectCreateViewTest() {
    fs::create_directory(home.path() / "app");
    testing::writeFile(home.path() / "notes.txt", "x");
    host.show();
    sheet = presentNewProjectSheet(
        &host, [this](NewProjectChoice choice) { created.push_back(std::move(choice)); }, model);
    // The dialog is held by a QPointer, so a test can ask whether it still exists after a close.
    window = sheet.lock()->window();
  }
  // Closes a sheet the test left open and runs what that queued, while the members it may use are
  // still there.
  ~NewProjectCreateViewTest() override {
    if (const std::shared_ptr<ModalSheet> open = sheet.lock()) open->dismiss();
    queue.runUntilIdle();
  }

  template <class Widget>
  Widget* child(const char* name) const {
    Widget* const found = window->findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  QPushButton* create() const { return child<QPushButton>("confirm"); }
  // Select and Backspace first, so an empty text clears the field. The keys arrive one at a time,
  // so the model sees each partial text on the way to the last one.
  void type(const char* field, const QString& text) const {
    QLineEdit* const edit = child<QLineEdit>(field);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
  }
  QString folderNote() const {
    // Two parents up: the field sits in a row with the "Choose…" button, and the row sits in the
    // section that owns the note.
    return child<QLineEdit>("folder")->parentWidget()->parentWidget()->findChild<QLabel*>(QStringLiteral("note"))->text();
  }

  // The home is declared before the environment that reads its path, and the environment before
  // the model made from it.
  testing::ManualMainQueue queue;
  testing::TemporaryFolder home;
  Environment environment{.variables = {{"HOME", home.path().string()}}};
  std::shared_ptr<NewProjectCreateModel> model = std::make_shared<NewProjectCreateModel>(environment);
  QWidget host;
  std::vector<NewProjectChoice> created;
  std::weak_ptr<ModalSheet> sheet;
  QPointer<QDialog> window;
};

TEST_F(NewProjectCreateViewTest, CreateWaitsForAnExistingFolder) {
  ASSERT_TRUE(window);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("New Project"));
  EXPECT_EQ(window->size(), QSize(460, 360));
  EXPECT_EQ(create()->text(), QStringLiteral("Create"));
  // Nothing typed, a missing path and a plain file all keep the button off; "~/app" turns it on,
  // which shows that "~" is resolved through the fixture's HOME.
  const struct {
    QString folder;
    bool enabled;
  } cases[] = {
      {QString(), false},
      {QString::fromStdString((home.path() / "missing").string()), false},
      {QString::fromStdString((home.path() / "notes.txt").string()), false},
      {QStringLiteral("~/app"), true},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.folder.toStdString());
    type("folder", test.folder);
    EXPECT_EQ(create()->isEnabled(), test.enabled);
  }
}

TEST_F(NewProjectCreateViewTest, CreatingClosesTheSheetAndHandsOverTheTypedFolderAndTrimmedTexts) {
  QLineEdit* const name = child<QLineEdit>("name");
  EXPECT_EQ(name->placeholderText(), QStringLiteral("My Project"));
  EXPECT_EQ(child<QLineEdit>("defaultURL")->placeholderText(), QStringLiteral("http://localhost:3000"));
  type("folder", QStringLiteral("~/app"));
  EXPECT_EQ(name->placeholderText(), QStringLiteral("app"));
  type("name", QStringLiteral("  Shop "));
  type("defaultURL", QStringLiteral("  "));
  // Return in a field has to reach "Create", the dialog's default button, and not "Choose…".
  QTest::keyClick(child<QLineEdit>("name"), Qt::Key_Return);
  queue.runUntilIdle();
  ASSERT_EQ(created.size(), 1U);
  // The folder is handed over as typed, with its "~"; the name loses its outer blanks, and an
  // address of blanks alone becomes no address.
  EXPECT_EQ(created[0].folder, "~/app");
  EXPECT_EQ(created[0].name, "Shop");
  EXPECT_EQ(created[0].browserURL, std::nullopt);
  EXPECT_TRUE(sheet.expired());
}

TEST_F(NewProjectCreateViewTest, AFolderGoneBeforeCreateIsShownUnderTheFolderAndTheSheetStays) {
  const fs::path gone = home.path() / "gone";
  fs::create_directory(gone);
  // Typed while the folder exists, so that the button is enabled. The removal below changes
  // nothing in the model, and the click still gets through to create().
  type("folder", QString::fromStdString(gone.string()));
  fs::remove(gone);
  QTest::mouseClick(create(), Qt::LeftButton);
  EXPECT_TRUE(created.empty());
  ASSERT_TRUE(window);
  EXPECT_EQ(folderNote(), QStringLiteral("Folder doesn't exist or isn't a directory."));
  // One edit of the folder is enough to take the error away.
  QTest::keyClick(child<QLineEdit>("folder"), Qt::Key_Backspace);
  EXPECT_NE(folderNote(), QStringLiteral("Folder doesn't exist or isn't a directory."));
}

TEST_F(NewProjectCreateViewTest, APickedFolderFillsTheFieldsTheUserLeftAlone) {
  const fs::path desk = home.path() / "desk";
  fs::create_directory(desk);
  // The marker file for the framework: its presence is what makes the model fill in port 1420
  // below.
  testing::writeFile(desk / "tauri.conf.json", "{}");
  QTest::mouseClick(child<QPushButton>("choose"), Qt::LeftButton);
  QFileDialog* const panel = window->findChild<QFileDialog*>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->windowTitle(), QStringLiteral("Choose Project Folder"));
  EXPECT_EQ(panel->labelText(QFileDialog::Accept), QStringLiteral("Use Folder"));
  // Stands in for the user's choice. Accepting is not simulated, so reject() then closes the
  // panel, which does not undo the pick.
  Q_EMIT panel->fileSelected(QString::fromStdString(desk.string()));
  panel->reject();
  EXPECT_EQ(child<QLineEdit>("folder")->text(), QString::fromStdString(desk.string()));
  EXPECT_EQ(child<QLineEdit>("name")->text(), QStringLiteral("desk"));
  EXPECT_EQ(child<QLineEdit>("defaultURL")->text(), QStringLiteral("http://localhost:1420"));
  EXPECT_TRUE(create()->isEnabled());
}

TEST_F(NewProjectCreateViewTest, CancelAndTheCloseButtonEndTheSheetWithoutCreating) {
  type("folder", QStringLiteral("~/app"));
  // Escape is pressed in the field and not on the window: the line edit has to let it through to
  // the dialog, which closes.
  QTest::keyClick(child<QLineEdit>("folder"), Qt::Key_Escape);
  queue.runUntilIdle();
  EXPECT_TRUE(sheet.expired());
  EXPECT_TRUE(created.empty());

  // A second sheet for the other way out. It gets a default model of its own, so nothing typed
  // above carries over.
  sheet = presentNewProjectSheet(&host, [this](NewProjectChoice choice) { created.push_back(std::move(choice)); });
  window = sheet.lock()->window();
  window->close();
  queue.runUntilIdle();
  EXPECT_TRUE(sheet.expired());
  EXPECT_TRUE(created.empty());
}

}  // namespace
}  // namespace vorlix::ui
