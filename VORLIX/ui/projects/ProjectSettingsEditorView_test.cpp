/*
 * Opens real settings windows through ProjectSettingsEditor::present over a store planted with
 * four projects, then types, clicks and presses keys in them. Each test compares the widgets or
 * the model with the store, to tell edits that wait for Save from moves that apply at once. Work
 * passes through both the fixture's queue and Qt's event loop, so the helpers run the two before a
 * result is read. The windows are remembered as weak pointers and dismissed in TearDown.
 */
#include "ui/projects/ProjectSettingsEditorView.h"

#include <optional>
#include <string>
#include <vector>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

#include <QtGui/QFontMetrics>
#include <QtWidgets/QPlainTextEdit>
#include <nlohmann/json.hpp>

#include "projects/ProjectModel.h"
#include "projects/testing/ProjectStoreFixture.h"
#include "ui/kit/SheetFooter.h"
#include "ui/kit/SheetTitle.h"
#include "ui/projects/ProjectPositionControls.h"
#include "ui/projects/ProjectSettingsEditor.h"

namespace vorlix::ui {
namespace {

using nlohmann::json;
using testing::aId;
using testing::bId;
using testing::cId;
using testing::defaultProjectJSON;
using testing::idsOf;
using testing::projectJSON;
using Ids = std::vector<UUID>;

// The default project, A (with an icon), B and C (an Xcode project).
struct ProjectSettingsEditorViewTest : testing::ProjectStoreFixture {
  // The planted order gives the places the tests count on: default 1, A 2, B 3, C 4. A alone has
  // an icon, and C alone is an Xcode project.
  void SetUp() override {
    plant(json::array({defaultProjectJSON(),
                       projectJSON(aId, "A", {{"folderPath", "/src/a"}, {"iconPath", "/icons/a.png"},
                                              {"detectedKind", "node"}}),
                       projectJSON(bId, "B", {{"folderPath", "/src/b"}, {"detectedKind", "node"}}),
                       projectJSON(cId, "C", {{"folderPath", "/src/c"}, {"detectedKind", "xcode"},
                                              {"xcodeScheme", "App"}})}));
    // Built here rather than with the fixture, because the planted projects must be in place
    // before the store loads them.
    store.emplace(services());
    settle(*store);
    host.show();
    otherHost.show();
  }
  // Dismisses what is still open while the store, the icons and the host widgets that the windows
  // refer to still exist. Sheets a test has already closed may have expired and are then skipped.
  void TearDown() override {
    for (const std::weak_ptr<ModalSheet>& sheet : opened) {
      if (const std::shared_ptr<ModalSheet> open = sheet.lock()) open->dismiss();
    }
    windows.queue.runUntilIdle();
    QApplication::processEvents();
  }
  // Passes the fixture's own store, icons and queue in place of the shared defaults, so tests do
  // not affect each other. Returns null when present opened nothing.
  std::shared_ptr<ModalSheet> show(const UUID& id, QWidget* on) {
    opened.push_back(ProjectSettingsEditor::present(id, on, *store, icons, XcodeProjectInspector::platform(),
                                                    windows.queue));
    windows.queue.runUntilIdle();
    QApplication::processEvents();
    return opened.back().lock();
  }
  // Expects an open sheet. The reference stays good after a temporary shared pointer is gone, as
  // long as the window stays open.
  ProjectSettingsEditorView& viewOf(const std::shared_ptr<ModalSheet>& sheet) {
    EXPECT_NE(sheet, nullptr);
    auto* const view = sheet->window()->findChild<ProjectSettingsEditorView*>();
    EXPECT_NE(view, nullptr);
    return *view;
  }
  // Finds a field by the object name settingsField gave it; null when the view has no such line
  // edit.
  static QLineEdit* field(ProjectSettingsEditorView& view, const char* name) {
    return view.findChild<QLineEdit*>(QString::fromUtf8(name));
  }
  static std::vector<std::string> choices(QComboBox& picker) {
    std::vector<std::string> texts;
    for (int index = 0; index < picker.count(); ++index) texts.push_back(picker.itemText(index).toStdString());
    return texts;
  }
  Ids order() const { return idsOf(store->projects.get()); }

  // Optional so that SetUp can create it after planting.
  std::optional<ProjectStore> store;
  ProjectIconCache icons{windows.queue};
  QWidget host;
  QWidget otherHost;
  std::vector<std::weak_ptr<ModalSheet>> opened;
};

TEST_F(ProjectSettingsEditorViewTest, OneWindowPerHostAndProjectReadingTheStoreWhenItOpens) {
  const std::shared_ptr<ModalSheet> first = show(aId, &host);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->window()->windowTitle(), QStringLiteral("Project Settings"));
  EXPECT_EQ(first->window()->size(), QSize(480, 620));
  // Same host and same project, so the same sheet comes back; changing either one below gives
  // another.
  EXPECT_EQ(show(aId, &host), first) << "brought forward";
  const std::shared_ptr<ModalSheet> second = show(aId, &otherHost);
  EXPECT_NE(second, first);
  EXPECT_NE(show(bId, &host), first);
  EXPECT_EQ(show(UUID(), &host), nullptr) << "an unknown project opens nothing";

  QTest::keyClicks(field(viewOf(first), "name"), QStringLiteral("Typed"));
  // The keys are added after the stored "A", and the model has them before anything is saved.
  ASSERT_EQ(viewOf(first).model().name.get(), "ATyped");
  first->window()->close();
  QApplication::processEvents();
  windows.queue.runUntilIdle();
  EXPECT_EQ(store->project(aId)->name, "A") << "the close button saves nothing";
  // The test still holds the sheet through first, so an expired result means that the key itself
  // no longer leads to it.
  EXPECT_TRUE(ProjectSettingsEditor::presented({.hostPointer = std::uintptr_t(&host), .projectId = aId}).expired());

  // Changed after the window closed: the next one must show this name, neither the old "A" nor the
  // dropped "ATyped".
  store->setProjectName(aId, "Renamed");
  const std::shared_ptr<ModalSheet> again = show(aId, &host);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(field(viewOf(again), "name")->text(), QStringLiteral("Renamed"));
}

// The header and the URL list's monospaced text stand at their own sizes
// in logical pixels, no larger than the fields beside them.
TEST_F(ProjectSettingsEditorViewTest, TheHeaderAndTheURLListAreSetAtTheirSizesInPixels) {
  ProjectSettingsEditorView& view = viewOf(show(aId, &host));
  const auto* const header = view.findChild<SheetTitle*>();
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->font().pixelSize(), 14);
  EXPECT_EQ(header->font().weight(), QFont::DemiBold);
  const auto* const editor = view.findChild<QPlainTextEdit*>(QStringLiteral("browserAdditionalURLsText"));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->font().pixelSize(), 12);
  // Two pixels of slack allow for the different line heights of the two typefaces.
  EXPECT_LE(QFontMetrics(editor->font()).height(), QFontMetrics(field(view, "name")->font()).height() + 2);
}

TEST_F(ProjectSettingsEditorViewTest, TheDefaultProjectIsPinnedFirstWithoutControls) {
  ProjectPositionControls& controls = viewOf(show(defaultProjectId(), &host)).positionControls();
  // With no picker to show the place, the count has to name it as well; other projects get just
  // "of 4".
  EXPECT_EQ(controls.count()->text(), QStringLiteral("1 of 4"));
  EXPECT_EQ(controls.picker(), nullptr);
  EXPECT_NE(controls.findChild<QLabel*>(QStringLiteral("pinned")), nullptr);
  EXPECT_EQ(controls.findChildren<QToolButton*>().size(), 0);
}

TEST_F(ProjectSettingsEditorViewTest, ThePickerOffersThePlacesAProjectCanTake) {
  ProjectPositionControls& withDefault = viewOf(show(bId, &host)).positionControls();
  ASSERT_NE(withDefault.picker(), nullptr);
  // Place 1 belongs to the default project, so it is not offered. B is third in the list, hence
  // the "3" below.
  EXPECT_EQ(choices(*withDefault.picker()), (std::vector<std::string>{"2", "3", "4"}));
  EXPECT_EQ(withDefault.picker()->currentText(), QStringLiteral("3"));
  EXPECT_EQ(withDefault.count()->text(), QStringLiteral("of 4"));

  // With the default project gone, three projects are left and place 1 becomes free: B moves from
  // 3 to 2. The window stays open throughout, so the controls must follow the store by themselves.
  std::vector<TerminalProject> list = store->projects.get();
  list.erase(list.begin());
  store->setProjects(list);
  EXPECT_EQ(choices(*withDefault.picker()), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(withDefault.picker()->currentText(), QStringLiteral("2"));
  EXPECT_EQ(withDefault.count()->text(), QStringLiteral("of 3"));
}

TEST_F(ProjectSettingsEditorViewTest, ArrowsAndPickerMoveTheProjectAtOnceAndCancelKeepsTheMove) {
  // A cannot go up because the pinned default project is above it, and C cannot go down because it
  // is last; B, between them, can do both.
  const struct {
    UUID id;
    bool up;
    bool down;
  } ends[] = {{aId, false, true}, {bId, true, true}, {cId, true, false}};
  for (const auto& end : ends) {
    ProjectPositionControls& controls = viewOf(show(end.id, &host)).positionControls();
    EXPECT_EQ(controls.upButton()->isEnabled(), end.up);
    EXPECT_EQ(controls.downButton()->isEnabled(), end.down);
  }

  const std::shared_ptr<ModalSheet> sheet = show(aId, &host);
  ProjectSettingsEditorView& view = viewOf(sheet);
  QComboBox& picker = *view.positionControls().picker();
  // Setting the index in code does not emit activated, which stands for a choice by the user, so
  // the test emits it itself. Index 2 of the places 2, 3, 4 is place 4, which puts A last.
  picker.setCurrentIndex(2);
  Q_EMIT picker.activated(2);
  EXPECT_EQ(order(), (Ids{defaultProjectId(), bId, cId, aId}));
  EXPECT_FALSE(view.positionControls().downButton()->isEnabled());
  EXPECT_TRUE(view.positionControls().upButton()->isEnabled());

  // One step up takes A from place 4 to 3, ahead of C, and the picker has to show the new place
  // too.
  view.positionControls().upButton()->click();
  EXPECT_EQ(order(), (Ids{defaultProjectId(), bId, aId, cId}));
  EXPECT_EQ(picker.currentText(), QStringLiteral("3"));

  view.footer().cancelButton()->click();
  windows.queue.runUntilIdle();
  // Cancel drops the model's edits, but the order was already in the store.
  EXPECT_EQ(order(), (Ids{defaultProjectId(), bId, aId, cId}));
}

TEST_F(ProjectSettingsEditorViewTest, ClearIsOfferedOnlyWithAnIconAndTakesEffectOnSave) {
  const std::shared_ptr<ModalSheet> sheet = show(aId, &host);
  ProjectSettingsEditorView& view = viewOf(sheet);
  EXPECT_TRUE(view.clearIconButton().isVisible());
  // Empties the path in the model only, which hides the button; the store keeps its icon until
  // Save.
  view.clearIconButton().click();
  EXPECT_FALSE(view.clearIconButton().isVisible());
  EXPECT_EQ(store->project(aId)->iconPath, "/icons/a.png");
  view.footer().confirmButton()->click();
  windows.queue.runUntilIdle();
  // A cleared icon is stored as no value, not as an empty string.
  EXPECT_EQ(store->project(aId)->iconPath, std::nullopt);

  // B never had an icon, so the button must be hidden from the start, without any change to
  // trigger it.
  EXPECT_FALSE(viewOf(show(bId, &host)).clearIconButton().isVisible());
}

TEST_F(ProjectSettingsEditorViewTest, OnlyXcodeProjectsShowTheXcodeSectionBeforeTheTracker) {
  const auto names = [](const ProjectSettingsEditorView& view) {
    std::vector<std::string> found;
    for (const QGroupBox* section : view.sections()) found.push_back(section->objectName().toStdString());
    return found;
  };
  EXPECT_EQ(names(viewOf(show(aId, &host))),
            (std::vector<std::string>{"identity", "terminal", "appearance", "browser", "tracker"}));

  ProjectSettingsEditorView& xcode = viewOf(show(cId, &host));
  EXPECT_EQ(names(xcode),
            (std::vector<std::string>{"identity", "terminal", "appearance", "browser", "xcode", "tracker"}));
  // The inspection finishes through the queue, so the status text can be read only once it is
  // done.
  ASSERT_TRUE(windows.queue.runUntil([&] { return xcode.model().currentInspect()->isDone(); }));
  auto* const status = xcode.findChild<QLabel*>(QStringLiteral("xcodeStatus"));
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->text(), QStringLiteral("Xcode project inspection is not available on Linux."));
  EXPECT_TRUE(status->isVisible());
  // The planted scheme equals the placeholder, so text and placeholder are checked separately to
  // show that the field really holds the value.
  EXPECT_EQ(field(xcode, "xcodeScheme")->text(), QStringLiteral("App"));
  EXPECT_EQ(field(xcode, "xcodeScheme")->placeholderText(), QStringLiteral("App"));
  EXPECT_EQ(field(xcode, "xcodeConfiguration")->placeholderText(), QStringLiteral("Release"));
  EXPECT_NE(field(xcode, "xcodeDestination"), nullptr);
  EXPECT_EQ(xcode.findChildren<QComboBox*>().size(), 1) << "only the position picker";
}

// Uses C because its form also has the Xcode rows. The labels differ in length, so equal left
// edges depend on the shared label width.
TEST_F(ProjectSettingsEditorViewTest, TheFieldsOfEverySectionStartInOneColumn) {
  ProjectSettingsEditorView& view = viewOf(show(cId, &host));
  // Mapped to the view, since positions relative to each group box could not be compared.
  const auto left = [&view](const char* name) { return field(view, name)->mapTo(&view, QPoint(0, 0)).x(); };
  for (const char* name : {"defaultShell", "theme", "fontSizeText", "browserDefaultURL", "xcodeScheme"}) {
    EXPECT_EQ(left(name), left("name")) << name;
  }
}

TEST_F(ProjectSettingsEditorViewTest, ReturnSavesAndEscapeCancels) {
  const struct {
    Qt::Key key;
    // Escape has to come first: it leaves the name "B" in the store, while Return changes it to
    // "Typed" for good.
    std::string name;
  } cases[] = {{Qt::Key_Escape, "B"}, {Qt::Key_Return, "Typed"}};
  for (const auto& test : cases) {
    const std::shared_ptr<ModalSheet> sheet = show(bId, &host);
    QLineEdit* const name = field(viewOf(sheet), "name");
    sheet->window()->activateWindow();
    name->setFocus();
    // Selecting the old name makes the keys replace it; otherwise the result would be "BTyped".
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Typed"));
    QTest::keyClick(name, test.key);
    QApplication::processEvents();
    windows.queue.runUntilIdle();
    EXPECT_EQ(store->project(bId)->name, test.name);
    // A window that is hidden but not yet destroyed counts as closed.
    EXPECT_TRUE(opened.back().expired() || !sheet->window() || !sheet->window()->isVisible());
  }
}

}  // namespace
}  // namespace vorlix::ui
