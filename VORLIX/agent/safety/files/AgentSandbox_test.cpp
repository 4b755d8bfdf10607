/*
 * Checks which paths the sandbox resolves, where writes land, which roots count and which refusals
 * are recorded. Each test lays out real folders and symbolic links below a temporary root, then
 * asks the sandbox for a path and compares the spelling it returns, or none for a refusal. The
 * sandbox is made on first use, so a test can prepare the defaults before the stored roots are
 * loaded. The home and the current project are read through the fixture and may change between
 * calls.
 */
#include "agent/safety/files/AgentSandbox.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Task.h"
#include "base/testing/BlockingWait.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::writeFile;

struct AgentSandboxTest : ::testing::Test {
  AgentSandboxTest() {
    fs::create_directories(home);
    environment.variables["HOME"] = home.string();
  }

  AgentSandbox& sandbox() {
    // The constructor loads the stored roots, so making the sandbox late lets a test fill the
    // defaults first, and resetting made forces a fresh load. The project folder is passed as a
    // function over currentProject, so a later assignment takes effect without a new sandbox.
    if (!made) {
      made.emplace(AgentSandbox::Services{.defaults = &defaults,
                                          .environment = &environment,
                                          .currentProjectFolder = [this] { return currentProject; }});
    }
    return *made;
  }
  std::optional<std::string> resolve(std::string_view argument, const fs::path& cwd) {
    return sandbox().resolvePath(argument, cwd.string());
  }

  testing::ManualMainQueue queue;
  testing::TemporaryFolder folder;
  // Made canonical because the system's temporary folder may itself lie behind a link, while write
  // targets are compared in canonical form.
  const fs::path root = fs::canonical(folder.path());
  const fs::path home = root / "home";
  Environment environment;
  std::optional<std::string> currentProject;
  Defaults defaults{root / "config", queue};
  // Declared last, so the sandbox is destroyed before the defaults, environment and project value
  // it refers to.
  std::optional<AgentSandbox> made;
};

TEST_F(AgentSandboxTest, AnEmptyWorkingDirectoryRefusesEveryPath) {
  // An absolute path and "~" are refused as well, though neither needs a working directory to be
  // understood.
  for (const std::string& argument : {(root / "p").string(), std::string("x"), std::string("~"), std::string()}) {
    EXPECT_EQ(sandbox().resolvePath(argument, ""), std::nullopt) << argument;
  }
}

TEST_F(AgentSandboxTest, ResolvesArgumentsInsideTheWorkingDirectoryOnly) {
  const fs::path p = root / "p";
  fs::create_directories(p / "sub");
  fs::create_directories(root / "q");
  // "p2" starts with the text of "p", so comparing plain prefixes instead of whole path components
  // would let "p2/x" in.
  fs::create_directories(root / "p2");
  fs::create_directories(root / "etc");
  writeFile(root / "etc" / "hosts", "127.0.0.1 localhost\n");
  fs::create_symlink(root / "etc", p / "out");
  fs::create_symlink(p / "sub", p / "inner");
  // "nowhere" is never created, so this link has no target to follow, and paths through it must
  // still be refused.
  fs::create_symlink(root / "nowhere", p / "dangling");
  fs::create_symlink(root / "etc" / "hosts", p / "hosts-link");
  struct Case {
    std::string argument;
    std::optional<fs::path> expected;
    const char* why;
  };
  // An expected path is the standardised spelling, not the link's target: "inner/file" stays under
  // "inner" although the file would really lie in "sub". No expected path means a refusal.
  const std::vector<Case> cases{
      {"sub/../x", p / "x", "dots inside the root"},
      {"../q/x", std::nullopt, "dots climb out"},
      {"out/hosts", std::nullopt, "a link inside leads out"},
      {"out/new.txt", std::nullopt, "a new file under a link that leads out"},
      {"hosts-link", std::nullopt, "a link to a file outside"},
      {"dangling", std::nullopt, "a dangling link"},
      {"dangling/new.txt", std::nullopt, "a new file under a dangling link"},
      {(root / "p2" / "x").string(), std::nullopt, "a sibling whose name extends the root's"},
      {"inner/file", p / "inner" / "file", "a link that stays inside, kept as written"},
      {(p / "sub" / "abs").string(), p / "sub" / "abs", "an absolute path inside"},
      {"", p, "the working directory itself"},
      {"~bob/x", p / "~bob" / "x", "only ~ and ~/ are expanded"},
      {"./a//b/", p / "a" / "b", "standardised"},
  };
  for (const Case& row : cases) {
    const std::optional<std::string> expected = row.expected ? std::optional(row.expected->string()) : std::nullopt;
    EXPECT_EQ(resolve(row.argument, p), expected) << row.argument << ": " << row.why;
  }
}

TEST_F(AgentSandboxTest, TheTildeIsTheHomeFolder) {
  EXPECT_EQ(resolve("~", home), home.string());
  EXPECT_EQ(resolve("~/notes", home), (home / "notes").string());
  // Expanding "~" grants nothing by itself: here the home is not among the roots, so the expanded
  // path is refused.
  EXPECT_EQ(resolve("~/notes", root / "elsewhere"), std::nullopt);
}

TEST_F(AgentSandboxTest, ARootSpelledThroughALinkCoversPathsSpelledEitherWay) {
  fs::create_directories(root / "real" / "dir");
  fs::create_symlink(root / "real", root / "linked");
  fs::create_directories(root / "cwd");
  // The working directory is an unrelated folder, so only this root can allow the two paths below.
  // It is given as the link, yet must cover the real spelling too, and each result keeps the
  // spelling it was asked with.
  sandbox().persistentRoots.set({(root / "linked").string()});
  EXPECT_EQ(resolve((root / "linked" / "dir" / "a").string(), root / "cwd"), (root / "linked" / "dir" / "a").string());
  EXPECT_EQ(resolve((root / "real" / "dir" / "a").string(), root / "cwd"), (root / "real" / "dir" / "a").string());
  EXPECT_EQ(resolve((root / "a").string(), root / "cwd"), std::nullopt);
}

TEST_F(AgentSandboxTest, AWriteGoesToTheRealFolder) {
  fs::create_directories(root / "real");
  fs::create_symlink(root / "real", root / "linked");
  const fs::path cwd = root / "linked";
  // The file does not exist yet, so the canonical target has to be found from its parent:
  // "linked/new.txt" resolves as written, and the write goes to "real/new.txt".
  const std::optional<std::string> resolved = resolve("new.txt", cwd);
  ASSERT_EQ(resolved, (cwd / "new.txt").string());
  EXPECT_EQ(sandbox().resolvedWriteURL(*resolved, cwd.string()), (root / "real" / "new.txt").string());
}

TEST_F(AgentSandboxTest, TheHomeFolderAsARootLeavesItsDotEntriesOut) {
  fs::create_directories(home / ".ssh");
  EXPECT_EQ(resolve("notes.txt", home), (home / "notes.txt").string());
  // Only the first component below the home counts for the dot rule, so ".git" inside "src" is
  // allowed.
  EXPECT_EQ(resolve("src/.git/config", home), (home / "src" / ".git" / "config").string());
  // Of these entries only ".ssh" exists on disk; the others are refused just the same, as is the
  // spelling through "~".
  for (const char* argument : {".ssh/authorized_keys", ".ssh", "~/.bashrc", ".config/autostart/x.desktop"}) {
    EXPECT_EQ(resolve(argument, home), std::nullopt) << argument;
  }

  // A root of its own opens ".ssh" and what lies below it, while ".bashrc" stays refused because
  // the home root still leaves it out.
  ASSERT_TRUE(sandbox().addSessionRoot("~/.ssh/"));
  EXPECT_EQ(resolve(".ssh/authorized_keys", home), (home / ".ssh" / "authorized_keys").string());
  EXPECT_EQ(sandbox().resolvedWriteURL((home / ".ssh" / "authorized_keys").string(), home.string()),
            (home / ".ssh" / "authorized_keys").string());
  EXPECT_EQ(resolve(".bashrc", home), std::nullopt);
}

TEST_F(AgentSandboxTest, TheDotEntryRuleFollowsTheHomeFolderThroughItsLinkAndAsTheProjectFolder) {
  fs::create_symlink(home, root / "home-link");
  // HOME now names the link while the first check works in the real folder and the second in the
  // link, so the dot rule has to recognise the home under either spelling.
  environment.variables["HOME"] = (root / "home-link").string();
  EXPECT_EQ(resolve(".profile", home), std::nullopt);
  EXPECT_EQ(resolve(".profile", root / "home-link"), std::nullopt);
  EXPECT_EQ(resolve("work", root / "home-link"), (root / "home-link" / "work").string());

  fs::create_directories(root / "cwd");
  // The working directory is elsewhere, so the home becomes a root only through the project
  // folder, and "~" there must be expanded before it can match.
  currentProject = "~";
  EXPECT_EQ(resolve("~/notes", root / "cwd"), (root / "home-link" / "notes").string());
  EXPECT_EQ(resolve("~/.ssh/id_ed25519", root / "cwd"), std::nullopt);
}

TEST_F(AgentSandboxTest, TheProjectRootsJoinTheWorkingDirectory) {
  fs::create_directories(root / "cwd");
  fs::create_directories(root / "bound");
  fs::create_directories(root / "current");
  currentProject = (root / "current" / ".").string();
  // The working directory is repeated as a persistent root to show that the first occurrence wins:
  // it is listed once, in front. Without a working directory, below, the same folder appears at
  // its persistent place.
  sandbox().persistentRoots.set({(root / "cwd").string(), "/persistent"});
  sandbox().sessionRoots.set({"/session"});
  EXPECT_THAT(sandbox().allowedRoots((root / "cwd").string()),
              ElementsAre((root / "cwd").string(), (root / "current").string(), "/persistent", "/session"));

  const auto roots = [this]() -> Task<std::vector<std::string>> { co_return sandbox().allowedRoots(std::nullopt); };
  // Reads the roots one awaited task further in, to show that the bound value reaches it. Both
  // lambdas are named because a coroutine lambda's captures live in the closure, which has to
  // outlast the task.
  const auto inChild = [&roots]() -> Task<std::vector<std::string>> { co_return co_await roots(); };
  EXPECT_THAT(
      testing::blockingWait(AgentSandbox::boundProjectRoot.withValue((root / "bound").string(), inChild()), queue),
      ElementsAre((root / "bound").string(), (root / "current").string(), (root / "cwd").string(), "/persistent",
                  "/session"));
  // An empty bound value adds no root, so the list starts with the current project's folder.
  EXPECT_THAT(testing::blockingWait(AgentSandbox::boundProjectRoot.withValue(std::string(), inChild()), queue),
              ElementsAre((root / "current").string(), (root / "cwd").string(), "/persistent", "/session"));
}

TEST_F(AgentSandboxTest, TheToolContractRecordsOnlyRefusedPaths) {
  fs::create_directories(root / "p");
  AgentSandbox& checks = sandbox();

  const AgentSandbox::ToolAccess no_directory = checks.checkToolPath("x", "", "read_file", false);
  EXPECT_EQ(no_directory.resolved, std::nullopt);
  EXPECT_EQ(no_directory.refusal, AgentSandbox::blockedMessage("x", environment));
  EXPECT_THAT(checks.recentViolations.get(), IsEmpty());

  // From "p" the argument means the sibling "q", outside the only root, so this call leaves the
  // one record that the allowed write below must not add to.
  const AgentSandbox::ToolAccess outside = checks.checkToolPath("../q", (root / "p").string(), "write_file", true);
  EXPECT_EQ(outside.writePath, std::nullopt);
  EXPECT_TRUE(outside.refusal);
  ASSERT_EQ(checks.recentViolations.get().size(), 1U);
  EXPECT_EQ(checks.recentViolations.get()[0].tool, "write_file");

  const AgentSandbox::ToolAccess inside = checks.checkToolPath("a.txt", (root / "p").string(), "write_file", true);
  EXPECT_EQ(inside.writePath, (root / "p" / "a.txt").string());
  EXPECT_EQ(inside.refusal, std::nullopt);
  EXPECT_EQ(checks.recentViolations.get().size(), 1U);
}

TEST_F(AgentSandboxTest, KeepsTheTwentyNewestViolationsNewestFirst) {
  int published = 0;
  const Connection connection = sandbox().recentViolations.changed.connect([&](const auto&) { ++published; });
  // Records 21 violations, "tool0" to "tool20", one above the capacity, so "tool0" is the one
  // dropped.
  for (int index = 0; index <= 20; ++index) sandbox().recordViolation("~/x", "tool" + std::to_string(index));
  const std::vector<AgentSandbox::Violation>& violations = sandbox().recentViolations.get();
  ASSERT_EQ(violations.size(), 20U);
  EXPECT_EQ(violations.front().tool, "tool20");
  EXPECT_EQ(violations.back().tool, "tool1");
  EXPECT_EQ(violations.front().path, (home / "x").string());
  // The same path is recorded each time, yet the entries are not merged and each has its own id.
  EXPECT_NE(violations[0].id, violations[1].id);
  EXPECT_EQ(published, 21);
}

TEST_F(AgentSandboxTest, TheRefusalNamesTheNormalisedPath) {
  EXPECT_EQ(AgentSandbox::blockedMessage("~/x/../y", environment),
            "Sandbox blocked: " + (home / "y").string() +
                " is outside the allowed roots. Ask the user to add it via the Agent gear menu → Allowed folders…, "
                "or work within the project root.");
}

TEST_F(AgentSandboxTest, StoredRootsLoadNormalisedAndAnythingButStringsLoadsNone) {
  struct Case {
    std::optional<DefaultsValue> stored;
    std::vector<std::string> expected;
  };
  // One element that is not a string discards the whole list, so the array of "/a" and 3 loads
  // nothing, not even "/a"; a lone string is no array and loads nothing either.
  const std::vector<Case> cases{
      {DefaultsValue::Array{"~/src", "/a/./b/", "/c/../d"}, {(home / "src").string(), "/a/b", "/d"}},
      {std::nullopt, {}},
      {DefaultsValue("~/src"), {}},
      {DefaultsValue::Array{"/a", 3}, {}},
  };
  for (const Case& row : cases) {
    if (row.stored)
      defaults.set(std::string(AgentSandbox::persistentRootsKey), *row.stored);
    else
      defaults.remove(AgentSandbox::persistentRootsKey);
    made.reset();
    EXPECT_EQ(sandbox().persistentRoots.get(), row.expected);
    // Loading rewrites nothing.
    EXPECT_EQ(defaults.object(AgentSandbox::persistentRootsKey), row.stored);
  }
}

}  // namespace
}  // namespace vorlix
