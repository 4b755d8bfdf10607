/*
 * Tests the settings editor model against a real ProjectStore, with a scripted inspector and the
 * fixture's main queue. The usual path is to add a project to the store, open a model on it,
 * change the published fields, save, and compare the stored project. The pure parsers are checked
 * with tables of cases. Tests of inspection and icon picking run the queue by hand, because their
 * results arrive only when the spawned tasks finish.
 */
#include "projects/ProjectSettingsEditorModel.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/testing/ListedImageFileProbe.h"
#include "platform/testing/RecordedSystemSound.h"
#include "projects/ProjectModel.h"
#include "projects/ProjectStore.h"
#include "projects/testing/ProjectStoreFixture.h"

namespace vorlix {
namespace {

using nlohmann::json;

const UUID webId = *UUID::fromString("AAAAAAAA-0000-4000-8000-000000000001");
const UUID primaryId = *UUID::fromString("DDDDDDDD-0000-4000-8000-000000000001");
const UUID featureId = *UUID::fromString("DDDDDDDD-0000-4000-8000-000000000002");

// Answers each folder with one scheme named after it, the earlier asked
// the later answered (from four main turns down to one).
class ScriptedInspector final : public XcodeProjectInspector {
 public:
  Task<XcodeInspectOutcome> inspect(std::string folder) override {
    inspected.push_back(folder);
    // The count already includes this request, so the first waits four turns, the second three and
    // the third two. Requests started together therefore finish newest first, and a stale answer
    // comes last, where it would overwrite the right one if it were not dropped.
    for (std::size_t turn = inspected.size(); turn <= 4; ++turn) co_await onMain();
    XcodeInspectResult result;
    // Carries the folder, so that a test can tell which request's answer is shown.
    result.schemes = {"scheme of " + folder};
    result.configurations = {"Debug", "Release"};
    co_return result;
  }

  std::vector<std::string> inspected;
};

struct ProjectSettingsEditorModelTest : testing::ProjectStoreFixture {
  ProjectSettingsEditorModelTest() {
    // Planted before the store is constructed, so that the store starts with the default project,
    // which several tests fetch back by its id.
    plant(json::array({testing::projectJSON(defaultProjectId(), "Terminal", {{"isDefault", true}})}));
    settle(store.emplace(services()));
  }

  // Adds the project to the store and opens a model on it.
  ProjectSettingsEditorModel& open(TerminalProject project) {
    std::vector<TerminalProject> list = store->projects.get();
    list.push_back(project);
    store->setProjects(std::move(list));
    // Reads the project back from the store rather than using the argument, as the window would.
    // Emplacing destroys the model of an earlier call, so references from that call must no longer
    // be used.
    return model.emplace(*store->project(project.id), inspector, windows.queue);
  }

  // Sets the emoji and the environment overlay, which the form has no fields for, so that a save
  // that lost them would show.
  TerminalProject web() const {
    return {.id = webId,
            .name = "Web",
            .folderPath = "/src/web",
            .iconPath = "/icons/web.png",
            .emoji = "🕸",
            .envOverlay = std::map<std::string, std::string>{{"PORT", "3000"}},
            .fontSize = 12.5,
            .browserAdditionalURLs = std::vector<std::string>{"http://a", "http://b"}};
  }

  // The primary workspace stands second on purpose: finding it must depend on its flag, not on its
  // position. The project's folder starts as the feature workspace's, so a test can see whether it
  // moved.
  TerminalProject withWorkspaces(std::optional<UUID> active) const {
    TerminalProject project = web();
    project.folderPath = "/src/feature";
    project.workspaces = std::vector<ProjectWorkspace>{
        {.id = featureId, .name = "feature", .folderPath = "/src/feature"},
        {.id = primaryId, .name = "web", .folderPath = "/src/web", .isPrimary = true}};
    project.activeWorkspaceId = active;
    return project;
  }

  TerminalProject stored() const { return *store->project(webId); }

  // Declared before the model, which keeps a reference to it, so that the model is destroyed
  // first.
  ScriptedInspector inspector;
  std::optional<ProjectStore> store;
  std::optional<ProjectSettingsEditorModel> model;
};

TEST_F(ProjectSettingsEditorModelTest, FieldsAreReadFromTheProjectAsText) {
  TerminalProject project = web();
  project.xcodeScheme = "App";
  const ProjectSettingsEditorModel& fields = open(project);
  EXPECT_EQ(fields.name.get(), "Web");
  EXPECT_EQ(fields.folderPath.get(), "/src/web");
  EXPECT_EQ(fields.fontSizeText.get(), "12.5");
  EXPECT_EQ(fields.browserAdditionalURLsText.get(), "http://a\nhttp://b");
  EXPECT_EQ(fields.colorHex.get(), "") << "absent shows as empty";
  EXPECT_EQ(fields.xcodeScheme.get(), "App");
  EXPECT_FALSE(fields.isXcodeKind);

  project.id = UUID();
  project.fontSize = 13;
  project.browserAdditionalURLs = std::nullopt;
  project.detectedKind = ProjectKind::xcode;
  // Built straight from the edited copy, without the store, as reading the fields needs only a
  // project.
  const ProjectSettingsEditorModel whole(project, inspector, windows.queue);
  EXPECT_EQ(whole.fontSizeText.get(), "13");
  EXPECT_EQ(whole.browserAdditionalURLsText.get(), "");
  EXPECT_TRUE(whole.isXcodeKind);
}

TEST_F(ProjectSettingsEditorModelTest, SaveWritesEveryFieldBackTrimmedAndKeepsWhatTheWindowDoesNotShow) {
  ProjectSettingsEditorModel& fields = open(web());
  // Changed after the model took its copy, so the save must overwrite it with the name the window
  // still shows.
  store->setProjectName(webId, "Renamed elsewhere");
  fields.colorHex.set(" #FF8800\n");
  fields.defaultShell.set("/bin/fish ");
  fields.startupCommand.set("  ");
  fields.envFilePath.set(" ~/.env");
  fields.theme.set("Dracula");
  fields.fontSizeText.set(" 14 ");
  fields.browserDefaultURL.set(" http://localhost:5173 ");
  // Splits into five lines, of which the first, third and last are blank, leaving the two
  // addresses once trimmed.
  fields.browserAdditionalURLsText.set("\r\nhttp://c  \r\n\r\n\thttp://d\r\n");
  fields.xcodeScheme.set(" App ");
  fields.xcodeConfiguration.set("Release");
  fields.xcodeDestination.set(" ");
  fields.save(*store);

  const TerminalProject saved = stored();
  EXPECT_EQ(saved.name, "Web") << "the window's name is put back";
  EXPECT_EQ(saved.colorHex, "#FF8800");
  EXPECT_EQ(saved.defaultShell, "/bin/fish");
  EXPECT_EQ(saved.startupCommand, std::nullopt);
  EXPECT_EQ(saved.envFilePath, "~/.env");
  EXPECT_EQ(saved.theme, "Dracula");
  EXPECT_EQ(saved.fontSize, 14.0);
  EXPECT_EQ(saved.browserDefaultURL, "http://localhost:5173");
  EXPECT_EQ(saved.browserAdditionalURLs, (std::vector<std::string>{"http://c", "http://d"}));
  EXPECT_EQ(saved.xcodeScheme, "App");
  EXPECT_EQ(saved.xcodeConfiguration, "Release");
  EXPECT_EQ(saved.xcodeDestination, std::nullopt);
  EXPECT_EQ(saved.iconPath, "/icons/web.png");
  EXPECT_EQ(saved.emoji, "🕸");
  EXPECT_EQ(saved.envOverlay, web().envOverlay);
  // The changes are in the store's memory at once, while writing them out is still to come.
  EXPECT_TRUE(store->savePending());
}

TEST_F(ProjectSettingsEditorModelTest, SavingUnchangedFieldsChangesNothing) {
  const ProjectSettingsEditorModel& fields = open(web());
  // Adding the project has itself left something to save. Settling first makes the final check
  // speak only of the save under test.
  settle(*store);
  const std::vector<TerminalProject> before = store->projects.get();
  // Every field must survive the trip through text: 12.5 becomes "12.5" and then 12.5 again, and
  // absent values become empty text and then absent.
  fields.save(*store);
  EXPECT_EQ(store->projects.get(), before);
  EXPECT_FALSE(store->savePending());
}

TEST_F(ProjectSettingsEditorModelTest, FontSizeIsOnePositiveNumber) {
  // The rows show each way to fail: no text, a unit after the number, two numbers, a comma as
  // decimal sign, a leading line break, and values that parse but are not positive and finite.
  // Tabs and no-break spaces count as blanks to trim.
  const struct {
    const char* text;
    std::optional<double> size;
  } cases[] = {
      {" 14 ", 14.0},   {"12.5", 12.5},      {"\t9\u00a0", 9.0}, {"1e1", 10.0},     {"0", std::nullopt},
      {"-1", std::nullopt}, {"abc", std::nullopt}, {"12pt", std::nullopt}, {"", std::nullopt},
      {"   ", std::nullopt}, {"12 5", std::nullopt}, {"\n12", std::nullopt}, {"12,5", std::nullopt},
      {"inf", std::nullopt}, {"nan", std::nullopt},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(ProjectSettingsEditorModel::parseFontSize(test.text), test.size) << '"' << test.text << '"';
  }
}

TEST_F(ProjectSettingsEditorModelTest, AdditionalURLsAreTheNonBlankLinesInOrder) {
  using Lines = std::optional<std::vector<std::string>>;
  // CR LF must act as one break, and each of the other breaks must split on its own. A blank
  // inside a line is kept, and text of blank lines alone gives none, as empty text does.
  const struct {
    const char* text;
    Lines urls;
  } cases[] = {
      {"http://a\n\nhttp://b  \n", Lines{{"http://a", "http://b"}}},
      {"http://a\r\nhttp://b\r\n", Lines{{"http://a", "http://b"}}},
      {"http://a\rhttp://b\vhttp://c\fhttp://d", Lines{{"http://a", "http://b", "http://c", "http://d"}}},
      {"http://a\u2028http://b\u2029http://c\u0085http://d", Lines{{"http://a", "http://b", "http://c", "http://d"}}},
      {"  http://a b  ", Lines{{"http://a b"}}},
      {"\n \r\n\t\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(ProjectSettingsEditorModel::parseAdditionalURLs(test.text), test.urls) << '"' << test.text << '"';
  }
}

TEST_F(ProjectSettingsEditorModelTest, ABlankNameKeepsTheNameAndABlankFolderClearsAFolderWithoutWorkspaces) {
  ProjectSettingsEditorModel& fields = open(web());
  // A line break counts as blank here too, so this name is dropped as a whole rather than stored
  // as white space.
  fields.name.set(" \n ");
  fields.folderPath.set("   ");
  fields.save(*store);
  EXPECT_EQ(stored().name, "Web");
  EXPECT_EQ(stored().folderPath, std::nullopt);
}

TEST_F(ProjectSettingsEditorModelTest, TheFolderMovesThePrimaryWorkspaceAndFollowsItOnlyWhileItIsActive) {
  // Each row gives the active workspace, the typed folder, and the folders then expected for the
  // project and for its primary workspace. In the fifth row the two part: a blank folder clears
  // the project's folder, while the primary workspace keeps its path.
  const struct {
    const char* what;
    std::optional<UUID> active;
    const char* typed;
    std::optional<std::string> projectFolder;
    std::string primaryFolder;
  } cases[] = {
      {"no workspace active", std::nullopt, " /new ", "/new", "/new"},
      {"the primary active", primaryId, "/new", "/new", "/new"},
      {"another workspace active", featureId, "/new", "/src/feature", "/new"},
      {"an unknown workspace active", UUID(), "/new", "/src/feature", "/new"},
      {"a blank folder, the primary active", primaryId, " ", std::nullopt, "/src/web"},
      {"a blank folder, another active", featureId, " ", "/src/feature", "/src/web"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    // Back to the default project alone, so that each pass adds the web project once and no state
    // carries over from the last case.
    store->setProjects({*store->project(defaultProjectId())});
    ProjectSettingsEditorModel& fields = open(withWorkspaces(test.active));
    fields.folderPath.set(test.typed);
    fields.save(*store);
    const TerminalProject saved = stored();
    EXPECT_EQ(saved.folderPath, test.projectFolder);
    EXPECT_EQ((*saved.workspaces)[1].folderPath, test.primaryFolder);
    // The feature workspace must not move in any case, not even while it is the active one.
    EXPECT_EQ((*saved.workspaces)[0].folderPath, "/src/feature");
  }
}

TEST_F(ProjectSettingsEditorModelTest, ClearingTheIconRemovesItOnlyOnSave) {
  ProjectSettingsEditorModel& fields = open(web());
  fields.clearIcon();
  EXPECT_EQ(fields.iconPath.get(), "");
  EXPECT_EQ(stored().iconPath, "/icons/web.png") << "until Save, as after Cancel";
  // The empty text becomes an absent path, not an empty one.
  fields.save(*store);
  EXPECT_EQ(stored().iconPath, std::nullopt);
}

TEST_F(ProjectSettingsEditorModelTest, APickedIconMustBeAnImage) {
  // Neither double is handed to the model, which finds its probe through
  // ImageFileProbe::installed(), so both must stay in scope until the tasks are done.
  const testing::ListedImageFileProbe images({"/icons/new.png"});
  const testing::RecordedSystemSound sound;
  ProjectSettingsEditorModel& fields = open(web());

  // The name ends like an image's, yet the file is refused, since the probe decides and not the
  // extension.
  const TaskHandle<void> text = fields.applyPickedIcon("/notes/text.png");
  // The decoding happens off the main thread, so the queue is run until the task itself is done.
  ASSERT_TRUE(windows.queue.runUntil([&] { return text.isDone(); }));
  EXPECT_EQ(sound.beeps, 1);
  EXPECT_EQ(fields.iconPath.get(), "/icons/web.png");

  const TaskHandle<void> image = fields.applyPickedIcon("/icons/new.png");
  ASSERT_TRUE(windows.queue.runUntil([&] { return image.isDone(); }));
  // Still one, from the refused file before; a good image makes no sound.
  EXPECT_EQ(sound.beeps, 1);
  EXPECT_EQ(fields.iconPath.get(), "/icons/new.png");
  EXPECT_EQ(stored().iconPath, "/icons/web.png") << "the store waits for Save";
}

TEST_F(ProjectSettingsEditorModelTest, SavingAProjectRemovedMeanwhileWritesNothing) {
  ProjectSettingsEditorModel& fields = open(web());
  // Removes the project while the model stays open. Saving must then neither fail nor add it
  // again, so only the default project is left.
  store->setProjects({*store->project(defaultProjectId())});
  fields.name.set("Back");
  fields.save(*store);
  EXPECT_EQ(store->projects.get().size(), 1U);
}

TEST_F(ProjectSettingsEditorModelTest, OnlyXcodeProjectsWithAFolderAreInspected) {
  TerminalProject project = web();
  ProjectSettingsEditorModel& other = open(project);
  other.startXcodeInspection();
  // Restarting goes through the same check of the kind, so it must not start anything either.
  other.restartXcodeInspection();
  EXPECT_FALSE(other.currentInspect());

  project.detectedKind = ProjectKind::xcode;
  project.folderPath = std::nullopt;
  // Built from the edited copy, because opening it would add a second project with the same id to
  // the store. This replaces the model that `other` refers to.
  ProjectSettingsEditorModel& folderless = model.emplace(project, inspector, windows.queue);
  folderless.startXcodeInspection();
  EXPECT_FALSE(folderless.currentInspect());
  EXPECT_FALSE(folderless.isInspectingXcode.get());
  EXPECT_TRUE(inspector.inspected.empty());
}

TEST_F(ProjectSettingsEditorModelTest, OnlyTheLastStartedInspectionIsShown) {
  TerminalProject project = web();
  project.detectedKind = ProjectKind::xcode;
  project.folderPath = "/s";
  ProjectSettingsEditorModel& fields = open(project);
  fields.startXcodeInspection();
  // Three inspections are now under way before the queue has run, as when a folder is typed letter
  // by letter. The two older ones are cancelled but would answer after the newest.
  for (const char* typed : {"/sr", "/src"}) {
    fields.folderPath.set(typed);
    fields.restartXcodeInspection();
  }
  EXPECT_TRUE(fields.isInspectingXcode.get());
  // Run until idle, not just until the last task is done, so that the late answers also get their
  // chance to overwrite the result.
  windows.queue.runUntilIdle();
  ASSERT_TRUE(fields.currentInspect()->isDone());
  // The cancelled requests did reach the inspector; cancelling only keeps their answers from being
  // shown.
  EXPECT_EQ(inspector.inspected, (std::vector<std::string>{"/s", "/sr", "/src"}));
  EXPECT_EQ(fields.availableSchemes.get(), std::vector<std::string>{"scheme of /src"});
  EXPECT_EQ(fields.availableConfigurations.get(), (std::vector<std::string>{"Debug", "Release"}));
  EXPECT_FALSE(fields.isInspectingXcode.get());
  EXPECT_EQ(fields.xcodeInspectError.get(), std::nullopt);
}

TEST_F(ProjectSettingsEditorModelTest, ThisPlatformReportsInspectionUnavailableAndKeepsTheStoredValues) {
  TerminalProject project = web();
  project.detectedKind = ProjectKind::xcode;
  project.xcodeScheme = "App";
  project.xcodeConfiguration = "Beta";
  ProjectSettingsEditorModel& fields =
      model.emplace(project, XcodeProjectInspector::platform(), windows.queue);
  fields.startXcodeInspection();
  ASSERT_TRUE(windows.queue.runUntil([&] { return fields.currentInspect()->isDone(); }));
  // The failure is shown as text through the same path as any other inspection error.
  EXPECT_EQ(fields.xcodeInspectError.get(), "Xcode project inspection is not available on Linux.");
  EXPECT_FALSE(fields.isInspectingXcode.get());
  EXPECT_TRUE(fields.availableSchemes.get().empty());
  // The stored choices are kept though the lists of available ones are empty, so a save here would
  // not lose them.
  EXPECT_EQ(fields.xcodeScheme.get(), "App");
  EXPECT_EQ(fields.xcodeConfiguration.get(), "Beta");
}

TEST_F(ProjectSettingsEditorModelTest, AnInspectionEndingAfterTheWindowClosedLeavesNoTrace) {
  TerminalProject project = web();
  project.detectedKind = ProjectKind::xcode;
  open(project).startXcodeInspection();
  // The handle is copied first, because the model that holds it is destroyed on the next line.
  const TaskHandle<void> running = *model->currentInspect();
  model.reset();
  // The task must still come to its end, finding no model to write into, and the inspector must
  // have been asked just once.
  ASSERT_TRUE(windows.queue.runUntil([&] { return running.isDone(); }));
  EXPECT_EQ(inspector.inspected.size(), 1U);
}

}  // namespace
}  // namespace vorlix
