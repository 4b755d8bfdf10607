/*
 * Runs the installer on real folders and real git repositories below a temporary root, where a
 * made-up home folder gives "~" its meaning. One table covers the results of an install with the
 * files it leaves behind and what git then reports. The other tests take the special cases: a
 * repository whose git folder lies elsewhere, a blank project folder, a template that cannot be
 * used and a target that cannot hold the guide.
 */
#include "agent/tools/guide/AgentVorlixMdInstaller.h"

#include <filesystem>
#include <functional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "agent/testing/IsolatedGit.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using Result = VorlixMdInstaller::InstallResult;
using Kind = ClaudeCodeIntegration::StepOutcome::Kind;
using testing::quoted;
using testing::readFile;
using testing::runIsolated;
using testing::writeFile;

// Without a final line feed, naming the server twice over.
constexpr std::string_view template_text = "Tools: `mcp__vorlix__read_terminal`, `mcp__vorlix__bash`.\nServer {{SERVER}}.";

// The template with both tool prefixes and the placeholder filled in, plus the final line feed
// that the template lacks and the written guide has.
std::string guideFor(std::string_view server) {
  return "Tools: `mcp__" + std::string(server) + "__read_terminal`, `mcp__" + std::string(server) +
         "__bash`.\nServer " + std::string(server) + ".\n";
}

struct GuideInstallerTest : ::testing::Test {
  testing::TemporaryFolder folder;
  // Resolved through links first, because the tests compare whole paths. The members below are
  // initialized in this order, each from those above it, and the installer keeps a reference to
  // `environment`.
  const fs::path root = fs::canonical(folder.path());
  const fs::path templates = root / "templates";
  const fs::path project = root / "home" / "project";
  const Environment environment{.variables = {{"HOME", (root / "home").string()}}};
  AgentVorlixMdInstaller installer{templates, environment};

  GuideInstallerTest() {
    fs::create_directories(project);
    fs::create_directories(templates);
    // Written after the installer was constructed, which works because the template is read on
    // each call and not in the constructor.
    writeFile(templates / "VORLIX.md", template_text);
  }

  void gitInit() const { runIsolated("git init -q -b main " + quoted(project)); }
  // The porcelain format prints a line for each changed or untracked file and nothing for excluded
  // ones, so an empty answer means that git overlooks the installed files.
  std::string gitStatus() const { return runIsolated("git -C " + quoted(project) + " status --porcelain"); }
};

TEST_F(GuideInstallerTest, WritesKeepsOrReplacesTheGuideAndBringsTheOtherTwoUpToDate) {
  struct Case {
    const char* what;
    std::optional<std::string> existingGuide;
    std::string folder;
    std::string server;
    bool overwrite;
    Result result;
    std::string guide;
  };
  const std::string home_project = "~/project";
  const Case cases[] = {
      {"a fresh repository", std::nullopt, project.string(), "vorlix", false, Result::written, guideFor("vorlix")},
      {"a guide of the user's kept", "mine\n", project.string(), "vorlix", false, Result::alreadyExists, "mine\n"},
      {"a guide replaced", "mine\n", project.string(), "vorlix", true, Result::written, guideFor("vorlix")},
      {"another server", std::nullopt, project.string(), " work\n", false, Result::written, guideFor("work")},
      {"a blank server", std::nullopt, project.string(), "  \t", false, Result::written, guideFor("vorlix")},
      {"a home-relative folder", std::nullopt, home_project, "vorlix", false, Result::written, guideFor("vorlix")},
      {"dots in the folder", std::nullopt, (project / ".." / "project" / ".").string(), "vorlix", false,
       Result::written, guideFor("vorlix")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Guards the recursive removal below: the project must lie under the temporary root before
    // anything is deleted.
    ASSERT_TRUE(project.string().starts_with(root.string() + "/"));
    // Each case starts from an empty folder and a new repository, so no guide or exclude entry
    // carries over from the one before.
    fs::remove_all(project);
    fs::create_directories(project);
    gitInit();
    if (c.existingGuide) writeFile(project / "VORLIX.md", *c.existingGuide);

    const AgentVorlixMdInstaller::Outcome outcome = installer.installGuide(c.folder, c.server, c.overwrite);

    // The path is the plain project folder in the "~" and dotted cases too, so the outcome reports
    // the normalized folder and not the text passed in.
    EXPECT_EQ(outcome, (AgentVorlixMdInstaller::Outcome{c.result, project / "VORLIX.md", {}}));
    EXPECT_EQ(readFile(project / "VORLIX.md"), c.guide);
    // The line feeds on both sides make this match a whole line; a missing file counts as empty
    // text and fails.
    EXPECT_THAT(readFile(project / "CLAUDE.local.md").value_or(""), ::testing::HasSubstr("\n@VORLIX.md\n"));
    EXPECT_EQ(gitStatus(), "") << "git lists the guide or its import";
  }
}

TEST_F(GuideInstallerTest, ALinkedGitFolderGetsTheExcludeEntries) {
  const fs::path git_folder = root / "elsewhere.git";
  // Git leaves a file named ".git" in the project that points to the real folder, so the exclude
  // file is reached only by following that pointer.
  runIsolated("git init -q -b main --separate-git-dir=" + quoted(git_folder) + " " + quoted(project));
  ASSERT_THAT(readFile(project / ".git").value_or(""), ::testing::StartsWith("gitdir:"));

  const std::optional<ClaudeCodeIntegration::ProjectSetupReport> report =
      installer.setUpProject(project.string(), "vorlix", false);

  ASSERT_TRUE(report);
  EXPECT_EQ(report->summary(), "VORLIX.md added; @VORLIX.md in CLAUDE.local.md added; git exclude updated");
  EXPECT_THAT(readFile(git_folder / "info" / "exclude").value_or(""), ::testing::HasSubstr("\nVORLIX.md\n"));
  EXPECT_EQ(gitStatus(), "");
}

TEST_F(GuideInstallerTest, ABlankFolderWritesNothing) {
  // No folder at all and one of nothing but whitespace. Overwriting is allowed here, so the
  // untouched project is not owed to an existing guide being kept.
  for (const std::optional<std::string>& blank : {std::optional<std::string>(), std::optional<std::string>(" \n\t ")}) {
    EXPECT_EQ(installer.installGuide(blank, "vorlix", true).result, Result::noProjectFolder);
    EXPECT_EQ(installer.install(blank, "vorlix", true), Result::noProjectFolder);
    EXPECT_EQ(installer.setUpProject(blank, "vorlix", true), std::nullopt);
  }
  EXPECT_TRUE(fs::is_empty(project));
}

TEST_F(GuideInstallerTest, AMissingOrUnreadableTemplateWritesTheFallback) {
  const fs::path unreadable = root / "unreadable";
  fs::create_directories(unreadable);
  // The byte 0xff occurs nowhere in valid UTF-8, so the file exists but cannot be read as text.
  writeFile(unreadable / "VORLIX.md", "\xff\xfe not text");
  // No folder given, a folder that was never created, and one whose template is not text.
  const std::optional<fs::path> folders[] = {std::nullopt, root / "empty", unreadable};
  for (const std::optional<fs::path>& templates_folder : folders) {
    const AgentVorlixMdInstaller without(templates_folder, environment);
    EXPECT_EQ(without.templateText(), AgentVorlixMdInstaller::fallbackTemplate);
    // Overwriting is needed from the second round on, as the guide of the round before is still
    // there and would otherwise be kept.
    EXPECT_EQ(without.installGuide(project.string(), "vorlix", true).result, Result::written);
    EXPECT_EQ(readFile(project / "VORLIX.md"), AgentVorlixMdInstaller::fallbackTemplate);
  }
  // The two prefixes became placeholders and the template's own one stayed; the text has no final
  // line feed at this stage.
  EXPECT_EQ(installer.templateText(), "Tools: `mcp__{{SERVER}}__read_terminal`, `mcp__{{SERVER}}__bash`.\nServer {{SERVER}}.");
}

TEST_F(GuideInstallerTest, AFolderThatCannotTakeTheGuideFailsWithTheReason) {
  writeFile(root / "a-file", "x");
  const fs::path missing = root / "missing";
  // A regular file in the folder's place and a folder that does not exist. The checks after the
  // loop show that the file keeps its contents and that the folder is not created.
  for (const fs::path& target : {root / "a-file", missing}) {
    SCOPED_TRACE(target.string());
    const AgentVorlixMdInstaller::Outcome outcome = installer.installGuide(target.string(), "vorlix", false);
    EXPECT_EQ(outcome.result, Result::failed);
    EXPECT_THAT(outcome.message, ::testing::Not(::testing::IsEmpty()));
  }
  EXPECT_EQ(readFile(root / "a-file"), "x");
  EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
}  // namespace vorlix
