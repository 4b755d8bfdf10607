#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "agent/core/ClaudeCodeIntegration.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix::ClaudeCodeIntegration {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using testing::readFile;
using ::testing::UnorderedElementsAre;
using testing::writeFile;

// The file with the folders it needs.
void plant(const fs::path& path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  testing::writeFile(path, bytes);
}

std::vector<std::string> entriesOf(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::ranges::sort(names);
  return names;
}

std::vector<std::string> allNames() { return {skillNames.begin(), skillNames.end()}; }

struct ClaudeCodeSkillsTest : ::testing::Test {
  ClaudeCodeSkillsTest() {
    for (const std::string_view name : skillNames) {
      plant(source / name / "SKILL.md", "# " + std::string(name) + "\nCall mcp__vorlix__read_terminal.\n");
    }
    plant(source / "VORLIX.md", "guide of mcp__vorlix__list_panes\n");
  }

  testing::TemporaryFolder folder;
  const fs::path root = fs::canonical(folder.path());
  const fs::path source = root / "source" / "claude-skill";
  const fs::path skills = root / "home" / ".claude" / "skills";
};

TEST(ClaudeCodeRewriteToolPrefix, RenamesOnlyTheWholePrefixForAnotherServer) {
  const std::string text = "use mcp__vorlix__read_terminal and mcp__vorlix__bash; not mcp__vorlix_x or MCP__VORLIX__";
  for (const std::string_view unchanged : {"vorlix", "", "   ", "\n vorlix \t"}) {
    EXPECT_EQ(rewriteToolPrefix(text, unchanged), text) << unchanged;
  }
  EXPECT_EQ(rewriteToolPrefix(text, " work "),
            "use mcp__work__read_terminal and mcp__work__bash; not mcp__vorlix_x or MCP__VORLIX__");
  EXPECT_EQ(rewriteToolPrefix("mcp__vorlix__mcp__vorlix__", "a"), "mcp__a__mcp__a__");
}

TEST_F(ClaudeCodeSkillsTest, TheGuideIsReadForTheServerName) {
  EXPECT_EQ(guideText(source, "work"), "guide of mcp__work__list_panes\n");
  plant(root / "latin1" / "VORLIX.md", "caf\xe9");
  EXPECT_EQ(guideText(root / "latin1", "work"), std::nullopt);
  EXPECT_EQ(guideText(root / "nowhere", "work"), std::nullopt);
}

TEST(ClaudeCodeSkillNames, TheDesktopSkillIsTheOnlyDesktopOne) {
  EXPECT_THAT(desktopOnlySkillNames(), ElementsAre("vorlix-desktop"));
  EXPECT_THAT(skillNamesWithoutDesktop(), ElementsAre("vorlix-terminal", "vorlix-browser", "vorlix-connections",
                                                      "vorlix-automation", "vorlix-worktrees"));
}

TEST_F(ClaudeCodeSkillsTest, InstallingMakesOneMarkedFolderPerSkill) {
  installSkills(loadSkills(source, allNames(), "work"), skills);
  std::vector<std::string> sorted = allNames();
  std::ranges::sort(sorted);
  EXPECT_EQ(entriesOf(skills), sorted);
  for (const std::string_view name : skillNames) {
    EXPECT_THAT(entriesOf(skills / name), ElementsAre(".vorlix-managed", "SKILL.md")) << name;
    EXPECT_EQ(readFile(skills / name / "SKILL.md"), "# " + std::string(name) + "\nCall mcp__work__read_terminal.\n");
    EXPECT_EQ(
        readFile(skills / name / ".vorlix-managed"),
        "# Managed by VORLIX.\n# Delete this file to detach the skill dir from VORLIX \xe2\x80\x94 install/uninstall\n"
        "# will then leave it alone.");
  }
}

TEST_F(ClaudeCodeSkillsTest, TheUsersOwnAndDetachedSkillsAreLeftAlone) {
  plant(skills / "vorlix-terminal" / "SKILL.md", "the user's own");
  installSkills(loadSkills(source, allNames(), "vorlix"), skills);
  fs::remove(skills / "vorlix-browser" / ".vorlix-managed");
  plant(skills / "vorlix-browser" / "SKILL.md", "detached and edited");
  // A marked folder the user added a file to.
  plant(skills / "vorlix-desktop" / "notes.txt", "mine");

  installSkills(loadSkills(source, allNames(), "other"), skills);
  EXPECT_EQ(readFile(skills / "vorlix-terminal" / "SKILL.md"), "the user's own");
  EXPECT_EQ(readFile(skills / "vorlix-browser" / "SKILL.md"), "detached and edited");
  EXPECT_EQ(readFile(skills / "vorlix-worktrees" / "SKILL.md"),
            "# vorlix-worktrees\nCall mcp__other__read_terminal.\n");

  uninstallSkills(allNames(), skills);
  EXPECT_THAT(entriesOf(skills), UnorderedElementsAre("vorlix-terminal", "vorlix-browser", "vorlix-desktop"));
  EXPECT_THAT(entriesOf(skills / "vorlix-terminal"), ElementsAre("SKILL.md"));
  EXPECT_THAT(entriesOf(skills / "vorlix-browser"), ElementsAre("SKILL.md"));
  EXPECT_THAT(entriesOf(skills / "vorlix-desktop"), ElementsAre("notes.txt"));
}

TEST_F(ClaudeCodeSkillsTest, AMissingOrUnsafeSkillIsSkipped) {
  fs::remove(source / "vorlix-connections" / "SKILL.md");
  plant(root / "source" / "SKILL.md", "outside the source folder");
  std::vector<std::string> names = allNames();
  names.insert(names.begin() + 2, "..");
  std::vector<std::string> loaded;
  for (const Skill& skill : loadSkills(source, names, "vorlix")) loaded.push_back(skill.name);
  EXPECT_THAT(loaded, ElementsAre("vorlix-terminal", "vorlix-browser", "vorlix-automation", "vorlix-worktrees",
                                  "vorlix-desktop"));

  // A name that would reach the skills folder's parent touches nothing there.
  plant(skills.parent_path() / "SKILL.md", "the user's");
  plant(skills.parent_path() / ".vorlix-managed", "");
  installSkills({{"..", "replaced"}}, skills);
  uninstallSkills({"..", "../.."}, skills);
  EXPECT_EQ(readFile(skills.parent_path() / "SKILL.md"), "the user's");
  EXPECT_TRUE(fs::exists(skills.parent_path() / ".vorlix-managed"));
}

TEST_F(ClaudeCodeSkillsTest, TheSourceIsTheFirstCandidateHoldingTheGuide) {
  Environment environment;
  const fs::path executable = root / "prefix" / "bin" / "vorlix";
  const fs::path installed = root / "prefix" / "share" / "vorlix" / "docs" / "claude-skill";
  const fs::path resources = root / "resources";
  plant(installed / "VORLIX.md", "installed");
  plant(resources / "docs" / "claude-skill" / "VORLIX.md", "resources");

  EXPECT_EQ(skillsSourceDirectory(environment, executable, resources), installed);
  EXPECT_EQ(skillsSourceDirectory(environment, std::nullopt, resources), resources / "docs" / "claude-skill");
  EXPECT_EQ(skillsSourceDirectory(environment, std::nullopt, std::nullopt), std::nullopt);

  environment.variables["VORLIX_DOCS_DIR"] = (root / "source").string();
  EXPECT_EQ(skillsSourceDirectory(environment, executable, resources), source);
  // Without the guide in claude-skill the folder itself is tried next.
  environment.variables["VORLIX_DOCS_DIR"] = source.string();
  EXPECT_EQ(skillsSourceDirectory(environment, executable, resources), source);
  environment.variables["VORLIX_DOCS_DIR"] = "";
  EXPECT_EQ(skillsSourceDirectory(environment, executable, resources), installed);
}

TEST(ClaudeCodeSkillsSource, TheWalkUpwardsStopsAtSevenFoldersOrTheRoot) {
  const Environment environment;
  EXPECT_THAT(skillsSourceCandidates(environment, fs::path("/vorlix"), std::nullopt),
              ElementsAre("/share/vorlix/docs/claude-skill", "/docs/claude-skill"));
  EXPECT_THAT(skillsSourceCandidates(environment, fs::path("/a/b/c/d/e/f/g/h/bin/./vorlix"), fs::path("/res")),
              ElementsAre("/a/b/c/d/e/f/g/h/share/vorlix/docs/claude-skill", "/a/b/c/d/e/f/g/h/bin/docs/claude-skill",
                          "/a/b/c/d/e/f/g/h/docs/claude-skill", "/a/b/c/d/e/f/g/docs/claude-skill",
                          "/a/b/c/d/e/f/docs/claude-skill", "/a/b/c/d/e/docs/claude-skill",
                          "/a/b/c/d/docs/claude-skill", "/a/b/c/docs/claude-skill", "/res/docs/claude-skill"));
}

TEST(ClaudeCodeSkillsFolder, IsUnderTheEnvironmentsHome) {
  Environment environment;
  environment.variables["HOME"] = "/home/u";
  EXPECT_EQ(userSkillsDirectory(environment), fs::path("/home/u/.claude/skills"));
  EXPECT_EQ(userSkillsDirectory(Environment{}), std::nullopt);
}

}  // namespace
}  // namespace vorlix::ClaudeCodeIntegration
