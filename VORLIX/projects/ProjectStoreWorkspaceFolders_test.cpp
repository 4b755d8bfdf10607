/*
 * Pins down three static questions of ProjectStore that decide where worktrees live: which folder
 * is a project's primary checkout, where new worktrees go by default, and whether the chosen place
 * deserves a warning. Each test builds projects in memory and compares the answer with a table
 * row, where nullopt means that there is no folder or no warning. Only the test of the
 * "-workspaces" sibling touches the disk, because there the answer depends on what exists.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Environment.h"
#include "base/testing/TemporaryFolder.h"
#include "projects/ProjectStore.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;

// With HOME fixed and no account home to fall back to, "~/wt" comes out as "/home/u/wt" whoever
// runs the tests.
const Environment home_u{.variables = {{"HOME", "/home/u"}},
                         .user = ::getuid(),
                         .accountHome = [](uid_t) { return std::optional<std::string>(); }};

ProjectWorkspace workspace(std::string folder, bool primary) {
  return ProjectWorkspace{.id = UUID(), .name = "w", .folderPath = std::move(folder), .isPrimary = primary};
}

// An empty {} for `workspaces` means no list at all (nullopt), not a list of length zero.
TerminalProject project(std::optional<std::string> folder, std::optional<std::vector<ProjectWorkspace>> workspaces = {},
                        std::optional<std::string> workspacesFolder = {}) {
  TerminalProject made;
  made.folderPath = std::move(folder);
  made.workspaces = std::move(workspaces);
  made.workspacesFolder = std::move(workspacesFolder);
  return made;
}

// Folders are trimmed before they are judged, so " /src/app \n" gives "/src/app", and one of
// blanks alone counts as missing.
TEST(PrimaryCheckoutFolder, TheFirstPrimaryWorkspaceWithAFolderElseTheProjectsOwn) {
  using Workspaces = std::vector<ProjectWorkspace>;
  const struct {
    const char* name;
    TerminalProject project;
    std::optional<std::string> folder;
  } cases[] = {
      {"no workspaces", project(" /src/app \n"), "/src/app"},
      {"no folder at all", project(std::nullopt), std::nullopt},
      {"a blank folder", project("  "), std::nullopt},
      {"the primary's, trimmed",
       project("/src/app-fix", Workspaces{workspace("/w/fix", false), workspace(" /src/app ", true)}), "/src/app"},
      {"a blank primary falls back to the project's", project("/src/app", Workspaces{workspace(" ", true)}),
       "/src/app"},
      // Later primaries are not looked at once the first is blank.
      {"only the first primary counts", project("/p", Workspaces{workspace("", true), workspace("/q", true)}), "/p"},
      {"worktrees only", project("/src/app-fix", Workspaces{workspace("/w/fix", false)}), "/src/app-fix"},
  };
  for (const auto& test : cases) {
    // Names the table row in a failure message, since every row shares the same expectation.
    SCOPED_TRACE(test.name);
    EXPECT_EQ(ProjectStore::primaryCheckoutFolder(test.project), test.folder);
  }
}

// A chosen folder wins once trimmed and with its tilde expanded. Otherwise "/a/shop" splits into
// parent "/a" and name "shop", giving "/a/shop-worktrees"; a checkout that lacks either part gives
// nullopt.
TEST(DefaultWorkspacesFolder, TheChosenFolderElseASiblingOfTheCheckout) {
  const struct {
    const char* name;
    TerminalProject project;
    std::optional<std::string> folder;
  } cases[] = {
      {"chosen, with its tilde", project("/a/shop", {}, " ~/wt "), "/home/u/wt"},
      {"chosen, blank", project("/a/shop", {}, " \t"), "/a/shop-worktrees"},
      {"beside the checkout", project("/a/shop"), "/a/shop-worktrees"},
      {"beside a checkout with a trailing slash", project("/a/shop/"), "/a/shop-worktrees"},
      {"beside a checkout in the home folder", project("~/shop"), "/home/u/shop-worktrees"},
      {"beside a checkout at the root", project("/shop"), "/shop-worktrees"},
      {"no checkout", project(std::nullopt), std::nullopt},
      {"a relative checkout has no parent", project("shop"), std::nullopt},
      {"the root has no name", project("/"), std::nullopt},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(ProjectStore::defaultWorkspacesFolder(test.project, home_u), test.folder);
  }
}

// The three expectations follow one path through its states: absent, a plain file, a directory.
// Their order matters, as each step builds on what the last left on disk.
TEST(DefaultWorkspacesFolder, TakesTheWorkspacesSiblingOnlyWhenItIsADirectory) {
  const testing::TemporaryFolder folder;
  const fs::path checkout = folder.path() / "shop";
  fs::create_directories(checkout);
  const TerminalProject shop = project(checkout.string());
  const std::string worktrees = (folder.path() / "shop-worktrees").string();
  const fs::path workspaces = folder.path() / "shop-workspaces";
  EXPECT_EQ(ProjectStore::defaultWorkspacesFolder(shop, home_u), worktrees) << "none exists yet";
  // The unnamed stream closes at the end of this statement, so the file is there before the next
  // check.
  std::ofstream(workspaces) << "a file";
  EXPECT_EQ(ProjectStore::defaultWorkspacesFolder(shop, home_u), worktrees) << "a file does not count";
  // The file has to go first, because a directory cannot be created under a name that a file
  // holds.
  fs::remove(workspaces);
  fs::create_directory(workspaces);
  EXPECT_EQ(ProjectStore::defaultWorkspacesFolder(shop, home_u), workspaces.string());
}

// Both paths are normalized and compared by whole components. "/a/shop/x/../wt" becomes
// "/a/shop/wt", which is inside, while "/a/shop2" merely starts with the same letters and is
// outside.
TEST(WorkspacesFolderWarning, WarnsOnlyForTheCheckoutItselfOrAFolderInsideIt) {
  const std::optional<std::string> warning =
      "This folder sits inside the primary checkout. Tools that scan the primary (ripgrep, eslint, watchers) will "
      "recurse into every worktree's files. Consider moving it to a sibling directory.";
  const struct {
    const char* workspacesFolder;
    const char* checkout;
    std::optional<std::string> expected;
  } cases[] = {
      {"/a/shop", "/a/shop", warning},
      {"/a/shop/", "/a/shop", warning},
      {"/a/shop/.worktrees", "/a/shop", warning},
      {"/a/shop/x/../wt", "/a/shop", warning},
      {"~/shop/wt", "/home/u/shop", warning},
      {"/home/u/shop/wt/", "~/shop/", warning},
      {"/a//shop/./wt", "/a/shop", warning},
      {"/a/shop-worktrees", "/a/shop", std::nullopt},
      {"/a/shop2", "/a/shop", std::nullopt},
      {"/a", "/a/shop", std::nullopt},
      {"/a/shop/../other", "/a/shop", std::nullopt},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(std::string(test.workspacesFolder) + " for " + test.checkout);
    EXPECT_EQ(ProjectStore::workspacesFolderWarning(project(test.checkout, {}, test.workspacesFolder), home_u),
              test.expected);
  }
  // Without a chosen folder there is nothing to warn about: the default, "/a/shop-worktrees", lies
  // beside the checkout.
  EXPECT_EQ(ProjectStore::workspacesFolderWarning(project("/a/shop"), home_u), std::nullopt) << "the default sibling";
  EXPECT_EQ(ProjectStore::workspacesFolderWarning(project(std::nullopt, {}, "/wt"), home_u), std::nullopt)
      << "no checkout";
}

}  // namespace
}  // namespace vorlix
