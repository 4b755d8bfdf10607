/*
 * Drives the link sheet with key and mouse events and checks its widgets and the folder it hands
 * over. The fixture opens the sheet over a local mirror, and its model clones from there with git.
 * Work for the main thread waits in a ManualMainQueue, so a test has to call waitForTheClone() or
 * runUntilIdle() before it looks at a result. The window and sheet pointers do not own the sheet
 * and turn null once it has gone, which is how the tests see it close.
 */
#include "ui/projects/LinkGitHubView.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFileDialog>

#include "base/testing/ManualMainQueue.h"
#include "projects/testing/GitHubMirror.h"
#include "ui/kit/LabeledFormSection.h"
#include "ui/kit/ModalSheet.h"

namespace vorlix::ui {
namespace {

namespace fs = std::filesystem;
using Linked = std::pair<std::string, std::string>;

// The sheet on a shown host, over a local mirror of GitHub whose work
// folder is the home.
struct LinkGitHubViewTest : ::testing::Test {
  LinkGitHubViewTest() {
    mirror.addRepository("owner/repo");
    host.show();
    sheet = presentLinkGitHubSheet(
        &host, [this](std::string folder, std::string name) { linked.emplace_back(folder, name); }, model);
    window = sheet.lock()->window();
  }
  // A test may leave the sheet open. It is dismissed and the queue drained here, while the model,
  // the host and the queue still exist.
  ~LinkGitHubViewTest() override {
    if (const std::shared_ptr<ModalSheet> open = sheet.lock()) open->dismiss();
    queue.runUntilIdle();
  }

  template <class Widget>
  Widget* child(const char* name) const {
    Widget* const found = window->findChild<Widget*>(QString::fromLatin1(name));
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  QPushButton* confirm() const { return child<QPushButton>("confirm"); }
  // Replaces the field's text through key events. setText would not do, since it does not emit
  // textEdited and the model would never hear of the text.
  void type(const char* field, const QString& text) const {
    QLineEdit* const edit = child<QLineEdit>(field);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    // Typing an empty text sends no keys and leaves the selection in place, so Backspace has to
    // delete it.
    if (text.isEmpty()) QTest::keyClick(edit, Qt::Key_Backspace);
  }
  // Finds the label through the field's parent, the form section, because the sections each have a
  // note of that name.
  QString repositoryNote() const {
    return child<QLineEdit>("repository")->parentWidget()->findChild<QLabel*>(QStringLiteral("note"))->text();
  }
  // Waits for a real git process, hence the generous limit. The second run lets work queued behind
  // the end of the clone finish, such as closing the sheet.
  void waitForTheClone() {
    ASSERT_TRUE(queue.runUntil([&] { return !model->isCloning.get(); }, std::chrono::seconds(60)));
    queue.runUntilIdle();
  }

  // The order of the members matters: the environment reads the mirror's folder, and the model is
  // made from the environment and the queue. Destruction runs backwards, so the queue goes last.
  testing::ManualMainQueue queue;
  testing::GitHubMirror mirror;
  Environment environment{.variables = {{"HOME", mirror.workFolder().string()}}};
  std::shared_ptr<LinkGitHubModel> model = LinkGitHubModel::make(environment, queue);
  QWidget host;
  std::vector<Linked> linked;
  std::weak_ptr<ModalSheet> sheet;
  QPointer<QDialog> window;
};

// What the repository's note says while there is no error; the tests compare with it to tell the
// two apart.
const QString help = QString::fromUtf8(
    "owner/repo, or any github.com link \u2014 the clone URL, an SSH address, or a link to a file or pull request.");

TEST_F(LinkGitHubViewTest, IsTheTitledSheetWhoseConfirmWaitsForARepositoryAndAParent) {
  ASSERT_TRUE(window);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Link GitHub Repository"));
  EXPECT_EQ(window->size(), QSize(460, 340));
  EXPECT_EQ(window->windowModality(), Qt::WindowModal);
  EXPECT_EQ(confirm()->text(), QStringLiteral("Clone && Add")) << "shown as Clone & Add";
  EXPECT_TRUE(QKeySequence::mnemonic(confirm()->text()).isEmpty());
  EXPECT_EQ(child<QLineEdit>("parentFolder")->text(), QString::fromStdString(mirror.workFolder().string()));
  EXPECT_FALSE(confirm()->isEnabled());
  type("repository", QStringLiteral("not a repository!"));
  // Any text that is not blank enables the button; whether it names a repository is not judged
  // until it is pressed.
  EXPECT_TRUE(confirm()->isEnabled());
  EXPECT_EQ(repositoryNote(), help) << "no error before pressing";
  type("parentFolder", QStringLiteral("   "));
  EXPECT_FALSE(confirm()->isEnabled());
  // Gives the parent a usable value again, so that only the blank repository can be what disables
  // the button below.
  type("parentFolder", QStringLiteral("/p"));
  type("repository", QStringLiteral(" "));
  EXPECT_FALSE(confirm()->isEnabled());
}

TEST_F(LinkGitHubViewTest, TheFolderNamePlaceholderFollowsTheRepository) {
  QLineEdit* const folderName = child<QLineEdit>("folderName");
  EXPECT_EQ(folderName->placeholderText(), QStringLiteral("repo-name"));
  type("repository", QStringLiteral("https://github.com/acme/Widgets"));
  EXPECT_EQ(folderName->placeholderText(), QStringLiteral("Widgets"));
  type("repository", QStringLiteral("acme"));
  EXPECT_EQ(folderName->placeholderText(), QStringLiteral("repo-name"));
}

TEST_F(LinkGitHubViewTest, ClonesIntoTheExpandedParentThenClosesAndHandsTheFolderOver) {
  type("repository", QStringLiteral("owner/repo"));
  type("parentFolder", QStringLiteral("~"));
  QWidget* const progress = child<QWidget>("cloningProgress");
  EXPECT_FALSE(progress->isVisibleTo(window));
  QTest::mouseClick(confirm(), Qt::LeftButton);
  // isVisibleTo asks about the row relative to the sheet, so the answer does not depend on the
  // window itself being on screen.
  EXPECT_TRUE(progress->isVisibleTo(window));
  EXPECT_FALSE(child<QLineEdit>("repository")->isEnabled());
  EXPECT_FALSE(child<QPushButton>("choose")->isEnabled());
  EXPECT_FALSE(confirm()->isEnabled());
  waitForTheClone();
  // The typed "~" became the HOME of the fixture's environment, the mirror's work folder, and the
  // repository's name was added to it.
  EXPECT_EQ(linked, (std::vector<Linked>{{(mirror.workFolder() / "repo").string(), "repo"}}));
  EXPECT_TRUE(sheet.expired());
  EXPECT_TRUE(fs::is_directory(mirror.workFolder() / "repo" / ".git"));
}

TEST_F(LinkGitHubViewTest, CancellingWhileGitRunsClosesTheSheetAndStillHandsTheCloneOverOnce) {
  type("repository", QStringLiteral("owner/repo"));
  QTest::mouseClick(confirm(), Qt::LeftButton);
  QTest::mouseClick(child<QPushButton>("cancel"), Qt::LeftButton);
  queue.runUntilIdle();
  EXPECT_FALSE(window);
  waitForTheClone();
  // Comparing the whole vector also shows that the completion ran once, not twice.
  EXPECT_EQ(linked, (std::vector<Linked>{{(mirror.workFolder() / "repo").string(), "repo"}}));
}

TEST_F(LinkGitHubViewTest, AFailureStaysUnderTheRepositoryUntilItIsEdited) {
  // The mirror was given only owner/repo, so git fails on this one.
  type("repository", QStringLiteral("owner/missing"));
  QTest::mouseClick(confirm(), Qt::LeftButton);
  waitForTheClone();
  EXPECT_TRUE(linked.empty());
  ASSERT_TRUE(window) << "the sheet stays open";
  EXPECT_NE(repositoryNote().indexOf(QStringLiteral("fatal:")), -1) << repositoryNote().toStdString();
  EXPECT_TRUE(child<QLineEdit>("repository")->isEnabled());
  // An edit of another field leaves the error where it is; only the edit of the repository below
  // clears it.
  type("folderName", QStringLiteral("other"));
  EXPECT_NE(repositoryNote(), help);
  QTest::keyClick(child<QLineEdit>("repository"), Qt::Key_Backspace);
  EXPECT_EQ(repositoryNote(), help);
}

TEST_F(LinkGitHubViewTest, ChooseOpensTheFolderPanelOnTheSheetAndTakesItsFolder) {
  QTest::mouseClick(child<QPushButton>("choose"), Qt::LeftButton);
  QFileDialog* const panel = window->findChild<QFileDialog*>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->windowTitle(), QStringLiteral("Where should the repository go?"));
  EXPECT_EQ(panel->labelText(QFileDialog::Accept), QStringLiteral("Clone Here"));
  EXPECT_EQ(panel->fileMode(), QFileDialog::Directory);
  EXPECT_FALSE(panel->testOption(QFileDialog::ReadOnly)) << "new folders allowed";
  EXPECT_EQ(panel->windowModality(), Qt::WindowModal);
  // Emitted by hand in place of a choice in the panel. The panel stays open after it, so reject()
  // closes it at the end.
  Q_EMIT panel->fileSelected(QStringLiteral("/srv/code"));
  EXPECT_EQ(child<QLineEdit>("parentFolder")->text(), QStringLiteral("/srv/code"));
  panel->reject();
}

}  // namespace
}  // namespace vorlix::ui
