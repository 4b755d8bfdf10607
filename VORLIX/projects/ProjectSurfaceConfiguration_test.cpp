/*
 * Checks how a project's settings become the configuration of a terminal surface: folder, command,
 * first input, environment variables and font size, along with the cached reading of its env file.
 * The larger tests are tables of a project and what it must give, run through configurationOf,
 * which hands over the fixture's environment and cache. HOME is a temporary folder there, so "~/"
 * paths lead to files the tests write themselves. As gtest builds a new fixture for each test,
 * values cached in one test cannot reach another.
 */
#include "projects/ProjectSurfaceConfiguration.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using Variables = std::map<std::string, std::string>;
using namespace std::chrono_literals;

// Parsed from lower-case text, while the tables expect the upper-case form, so the rows also pin
// the letter case in which ids reach the environment.
const UUID projectId = *UUID::fromString("aaaaaaaa-0000-4000-8000-000000000001");
const UUID workspaceId = *UUID::fromString("bbbbbbbb-0000-4000-8000-000000000002");
constexpr const char* projectIdText = "AAAAAAAA-0000-4000-8000-000000000001";

struct ProjectSurfaceConfigurationTest : ::testing::Test {
  // A file of the home folder, by its "~/" path.
  std::string writeHomeFile(const std::string& name, const std::string& text) {
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // path is handed back.
    std::ofstream(home.path() / name) << text;
    return "~/" + name;
  }
  SurfaceConfiguration configurationOf(const TerminalProject& project) {
    return surfaceConfiguration(project, environment, cache);
  }

  // Must stay above the environment: members are initialized in the order they are declared, and
  // the environment's HOME is read from this folder's path.
  testing::TemporaryFolder home;
  Environment environment{.variables = {{"HOME", home.path().string()}}, .user = ::getuid()};
  EnvFileCache cache;
};

TEST_F(ProjectSurfaceConfigurationTest, StartsInTheWorkingFolderWithTheTrimmedShellAndInput) {
  // Both workspaces carry the same id, so a row chooses between them by which one it lists. The
  // one with an empty folder shows that an active workspace decides alone: the result is no
  // folder, not the project's "/src/app".
  const ProjectWorkspace feature{.id = workspaceId, .name = "feature", .folderPath = "/src/app-feature"};
  const ProjectWorkspace unfolded{.id = workspaceId, .name = "empty", .folderPath = ""};
  // An expected nullopt means the setting must be absent, which is not the same as an empty
  // string: a blank start-up command may not come through as "".
  const struct {
    std::string_view what;
    TerminalProject project;
    std::optional<std::string> folder;
    std::optional<std::string> command;
    std::optional<std::string> input;
  } cases[] = {
      {"the project's folder", {.id = projectId, .folderPath = "/src/app"}, "/src/app", std::nullopt, std::nullopt},
      {"the active workspace's folder wins",
       {.id = projectId, .folderPath = "/src/app", .workspaces = std::vector{feature}, .activeWorkspaceId = workspaceId},
       "/src/app-feature", std::nullopt, std::nullopt},
      {"an active workspace without a folder gives none",
       {.id = projectId, .folderPath = "/src/app", .workspaces = std::vector{unfolded}, .activeWorkspaceId = workspaceId},
       std::nullopt, std::nullopt, std::nullopt},
      {"a blank default shell gives way to the last used one",
       {.id = projectId, .defaultShell = "   ", .lastUsedShell = " /bin/zsh "}, std::nullopt, "/bin/zsh",
       std::nullopt},
      {"the default shell first",
       {.id = projectId, .defaultShell = "/bin/fish\n", .lastUsedShell = "/bin/zsh"}, std::nullopt, "/bin/fish",
       std::nullopt},
      {"the start-up command without its line break",
       {.id = projectId, .startupCommand = "npm start\n"}, std::nullopt, std::nullopt, "npm start"},
      {"a blank start-up command", {.id = projectId, .startupCommand = " \n"}, std::nullopt, std::nullopt,
       std::nullopt},
  };
  for (const auto& row : cases) {
    const SurfaceConfiguration configuration = configurationOf(row.project);
    // The row's text goes with each expectation because the loop shares these lines among all
    // rows, and the line of a failure alone would not tell which project caused it.
    EXPECT_EQ(configuration.workingDirectory, row.folder) << row.what;
    EXPECT_EQ(configuration.command, row.command) << row.what;
    EXPECT_EQ(configuration.initialInput, row.input) << row.what;
    // This and the surface context are the same in each row, whatever the project sets.
    EXPECT_FALSE(configuration.waitAfterCommand) << row.what;
    EXPECT_EQ(configuration.context, NIMBREL_SURFACE_CONTEXT_WINDOW) << row.what;
  }
}

TEST_F(ProjectSurfaceConfigurationTest, TheProjectsVariablesWinOverTheFileAndTheOverlay) {
  // Each entry tests one step of precedence. The id also exists as a project variable and must
  // lose to it; the theme stays, as that project sets none; PATH and SHARED lose to the overlay's
  // values; FROM_FILE has no rival and comes through.
  const std::string envFile = writeHomeFile(
      ".env", "VORLIX_PROJECT_ID=forged\nVORLIX_PROJECT_THEME=from-file\nPATH=/evil\nFROM_FILE=1\nSHARED=file\n");
  // Rows list the complete result. The overlay's entry with an empty name and the blank settings
  // are covered by being missing from the expected map, and a project without an active workspace
  // must show no workspace or worktree variable.
  const struct {
    std::string_view what;
    TerminalProject project;
    Variables variables;
  } cases[] = {
      {"file, overlay and project variables",
       {.id = projectId,
        .name = " Web ",
        .envFilePath = envFile,
        .envOverlay = std::map<std::string, std::string>{{"PATH", "/opt/bin"}, {"SHARED", "overlay"}, {"", "skipped"}}},
       {{"FROM_FILE", "1"},
        {"PATH", "/opt/bin"},
        {"SHARED", "overlay"},
        {"VORLIX_PROJECT_ID", projectIdText},
        {"VORLIX_PROJECT_NAME", " Web "},
        {"VORLIX_PROJECT_THEME", "from-file"}}},
      {"the theme and colour lose blanks only, the emoji its line break too",
       {.id = projectId, .name = "", .colorHex = "\t#ff0000 ", .emoji = "🚀\n", .theme = " dark\n"},
       {{"VORLIX_PROJECT_COLOR", "#ff0000"},
        {"VORLIX_PROJECT_EMOJI", "🚀"},
        {"VORLIX_PROJECT_ID", projectIdText},
        {"VORLIX_PROJECT_NAME", ""},
        {"VORLIX_PROJECT_THEME", "dark\n"}}},
      {"blank settings set nothing", {.id = projectId, .name = "A", .colorHex = " ", .emoji = "\n", .theme = "\t"},
       {{"VORLIX_PROJECT_ID", projectIdText}, {"VORLIX_PROJECT_NAME", "A"}}},
      {"a workspace gives both name pairs and both branches",
       {.id = projectId,
        .name = "A",
        .workspaces = std::vector{ProjectWorkspace{.id = workspaceId, .name = "feat ", .folderPath = "/w", .branch = "feat/x"}},
        .activeWorkspaceId = workspaceId},
       {{"VORLIX_PROJECT_ID", projectIdText},
        {"VORLIX_PROJECT_NAME", "A"},
        {"VORLIX_WORKSPACE_BRANCH", "feat/x"},
        {"VORLIX_WORKSPACE_ID", "BBBBBBBB-0000-4000-8000-000000000002"},
        {"VORLIX_WORKSPACE_NAME", "feat "},
        {"VORLIX_WORKTREE_BRANCH", "feat/x"},
        {"VORLIX_WORKTREE_ID", "BBBBBBBB-0000-4000-8000-000000000002"},
        {"VORLIX_WORKTREE_NAME", "feat "}}},
      {"an empty branch sets neither branch variable",
       {.id = projectId,
        .name = "A",
        .workspaces = std::vector{ProjectWorkspace{.id = workspaceId, .name = "w", .folderPath = "/w", .branch = ""}},
        .activeWorkspaceId = workspaceId},
       {{"VORLIX_PROJECT_ID", projectIdText},
        {"VORLIX_PROJECT_NAME", "A"},
        {"VORLIX_WORKSPACE_ID", "BBBBBBBB-0000-4000-8000-000000000002"},
        {"VORLIX_WORKSPACE_NAME", "w"},
        {"VORLIX_WORKTREE_ID", "BBBBBBBB-0000-4000-8000-000000000002"},
        {"VORLIX_WORKTREE_NAME", "w"}}},
  };
  // Whole maps are compared, so a variable too many fails a row just as a missing or wrong one
  // does.
  for (const auto& row : cases) EXPECT_EQ(configurationOf(row.project).environmentVariables, row.variables) << row.what;
}

TEST_F(ProjectSurfaceConfigurationTest, FontSizeIsCarriedWhenSet) {
  // 13.5 has an exact binary form, so it can be compared for equality without a tolerance. A value
  // such as 13.1 would differ between double and float.
  EXPECT_EQ(configurationOf({.id = projectId, .fontSize = 13.5}).fontSize, 13.5F);
  EXPECT_EQ(configurationOf({.id = projectId}).fontSize, std::nullopt);
}

// The steps build on each other through the one cache: the first call fills it, and each later
// call is judged by what the earlier ones left there.
TEST_F(ProjectSurfaceConfigurationTest, TheEnvFileIsReadAgainOnlyWhenItsTimeChanges) {
  const TerminalProject project{.id = projectId, .envFilePath = writeHomeFile("app.env", "A=1\n")};
  const fs::path file = home.path() / "app.env";
  // Taken before the first read and kept, so that the file can be given this very time again after
  // it is rewritten.
  const fs::file_time_type first = fs::last_write_time(file);
  EXPECT_EQ(envFileValues(project, environment, cache), (Variables{{"A", "1"}}));

  std::ofstream(file) << "A=2\n";
  // Rewriting the file moved its time. Putting the old one back leaves the content as the only
  // difference, so getting "1" proves that the cache goes by the time alone.
  fs::last_write_time(file, first);
  EXPECT_EQ(envFileValues(project, environment, cache), (Variables{{"A", "1"}})) << "same time, old values";

  // The content is not touched here, only the time. Two seconds is a step that even file systems
  // with coarse time stamps can store.
  fs::last_write_time(file, first + 2s);
  EXPECT_EQ(envFileValues(project, environment, cache), (Variables{{"A", "2"}})) << "a new time re-reads";

  fs::remove(file);
  // The cache held A=2 until now, so this shows that remembered values do not outlive their file.
  EXPECT_EQ(envFileValues(project, environment, cache), std::nullopt) << "a deleted file gives nothing";
  EXPECT_EQ(configurationOf(project).environmentVariables.count("A"), 0U);
}

TEST_F(ProjectSurfaceConfigurationTest, NoFileNoUnreadableFileNoValues) {
  // The byte E9 followed by a line break is not valid UTF-8. The line is otherwise a well-formed
  // assignment, so the encoding alone can be why this file gives no values.
  std::ofstream(home.path() / "latin1.env") << "A=caf\xe9\n";
  // In order: no path, an empty one, a file that does not exist, one that is not UTF-8, and the
  // home folder itself, which exists but is a directory. Each must give nullopt rather than an
  // empty map.
  for (const std::optional<std::string>& path : {std::optional<std::string>(), std::optional<std::string>(""),
                                                 std::optional<std::string>("~/missing.env"),
                                                 std::optional<std::string>("~/latin1.env"),
                                                 std::optional<std::string>("~")}) {
    EXPECT_EQ(envFileValues({.id = projectId, .envFilePath = path}, environment, cache), std::nullopt)
        << path.value_or("(none)");
  }
}

}  // namespace
}  // namespace vorlix
