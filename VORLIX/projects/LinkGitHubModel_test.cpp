/*
 * Exercises `LinkGitHubModel` against a `GitHubMirror` that stands in for the remote, with a queue
 * the tests pump themselves. A test sets the published `repo`, `parentPath` and `folderName`,
 * starts a clone, pumps the queue until `isCloning` falls, then looks at what the callback
 * received and at `error`. Pumping by hand also lets a test check the state between the start of a
 * clone and its end.
 */
#include "projects/LinkGitHubModel.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "projects/testing/GitHubMirror.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;

// The home is the mirror's work folder, so "~" names where clones go.
struct LinkGitHubModelTest : ::testing::Test {
  LinkGitHubModelTest() { mirror.addRepository("owner/repo"); }

  // Runs a clone to its end; what it reported as linked.
  std::vector<std::pair<std::string, std::string>> cloneToTheEnd(LinkGitHubModel& model) {
    std::vector<std::pair<std::string, std::string>> linked;
    model.clone([&linked](const std::string& folder, const std::string& name) { linked.emplace_back(folder, name); });
    // The clone goes on after `clone` returns, so the queue is pumped until `isCloning` falls; one
    // still running after 60 seconds fails the test. A failed clone leaves the list empty.
    EXPECT_TRUE(queue.runUntil([&] { return !model.isCloning.get(); }, std::chrono::seconds(60)));
    return linked;
  }

  // Members are built in this order: the environment reads the mirror's work folder, and the model
  // takes the environment and the queue, so those must come before it.
  testing::ManualMainQueue queue;
  testing::GitHubMirror mirror;
  Environment environment{.variables = {{"HOME", mirror.workFolder().string()}}};
  std::shared_ptr<LinkGitHubModel> model = LinkGitHubModel::make(environment, queue);
};

TEST_F(LinkGitHubModelTest, ClonesOnlyWithARepositoryAndAParentAndNeverTwiceAtOnce) {
  const struct {
    const char* repo;
    const char* parent;
    bool canClone;
  } cases[] = {
      {"", "/p", false}, {" \n", "/p", false}, {"owner/repo", "", false}, {"owner/repo", " \t", false},
      // The repository is read only when the clone runs.
      {"not a repository!", "/p", true}, {"owner/repo", "/p", true},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(std::string(test.repo) + " in " + test.parent);
    model->repo.set(test.repo);
    model->parentPath.set(test.parent);
    EXPECT_EQ(model->canClone(), test.canClone);
  }
  // The last row left both fields filled, so only the running clone can turn the answer to false.
  model->isCloning.set(true);
  EXPECT_FALSE(model->canClone());
}

TEST_F(LinkGitHubModelTest, NamesTheFolderAfterTheRepositoryOnceItReadsAsOne) {
  // An empty field and an owner alone give no name. The URL gives its last part without ".git" and
  // with its capital kept, and a typed name then wins, trimmed.
  EXPECT_EQ(model->effectiveFolderName(), "");
  model->repo.set("owner");
  EXPECT_EQ(model->effectiveFolderName(), "");
  model->repo.set("https://github.com/owner/Tool.git");
  EXPECT_EQ(model->effectiveFolderName(), "Tool");
  model->folderName.set("  mine ");
  EXPECT_EQ(model->effectiveFolderName(), "mine");
}

TEST_F(LinkGitHubModelTest, StartsInDeveloperWhenTheHomeHasOneElseInTheHome) {
  EXPECT_EQ(model->parentPath.get(), mirror.workFolder().string());
  // The fixture's model was made before this folder existed, so a second model is needed to see
  // the other starting parent.
  fs::create_directory(mirror.workFolder() / "Developer");
  EXPECT_EQ(LinkGitHubModel::make(environment, queue)->parentPath.get(), (mirror.workFolder() / "Developer").string());
}

TEST_F(LinkGitHubModelTest, ExpandsTheHomeInTheParentAndHandsTheRepositoryNameOver) {
  model->repo.set("git@github.com:owner/repo.git");
  model->parentPath.set(" ~ ");
  const auto linked = cloneToTheEnd(*model);
  ASSERT_EQ(linked.size(), 1U);
  EXPECT_EQ(linked[0], std::make_pair((mirror.workFolder() / "repo").string(), std::string("repo")));
  // Reading the commit back shows that the history arrived, not just a folder of the right name.
  EXPECT_EQ(testing::lastCommitSubject(linked[0].first), "First commit");
  EXPECT_EQ(model->error.get(), std::nullopt);
}

TEST_F(LinkGitHubModelTest, KeepsAFailureUntilTheRepositoryChangesOrTheNextAttempt) {
  model->repo.set("owner");
  EXPECT_TRUE(cloneToTheEnd(*model).empty());
  const std::string unreadable = "Couldn't read \"owner\" as a GitHub repository. Use owner/repo or a github.com URL.";
  EXPECT_EQ(model->error.get(), unreadable);
  // Edits of the other fields keep the message. An edit of `repo` removes it, even to "owner/",
  // which names no repository either.
  model->folderName.set("other");
  model->parentPath.set("/elsewhere");
  EXPECT_EQ(model->error.get(), unreadable);
  model->repo.set("owner/");
  EXPECT_EQ(model->error.get(), std::nullopt);

  model->repo.set("owner/missing");
  model->parentPath.set(mirror.workFolder().string());
  // "owner/missing" has the right form but was not added to the mirror, so this attempt fails
  // later than the unreadable one did.
  EXPECT_TRUE(cloneToTheEnd(*model).empty());
  ASSERT_TRUE(model->error.get());
  // The queue is not pumped before the two checks below, so they see the old error already gone
  // while the new attempt runs.
  model->clone([](const std::string&, const std::string&) {});
  EXPECT_TRUE(model->isCloning.get());
  EXPECT_EQ(model->error.get(), std::nullopt);
  ASSERT_TRUE(queue.runUntil([&] { return !model->isCloning.get(); }, std::chrono::seconds(60)));
}

TEST_F(LinkGitHubModelTest, AClonePressedWhileItCannotCloneDoesNothing) {
  model->repo.set("owner/repo");
  model->parentPath.set(" ");
  // The callback fails the test if it is called at all.
  model->clone([](const std::string&, const std::string&) { ADD_FAILURE() << "linked"; });
  EXPECT_FALSE(model->isCloning.get());
  // Anything the press had queued would run here, before the folder is looked for.
  queue.runUntilIdle();
  EXPECT_FALSE(fs::exists(mirror.workFolder() / "repo"));
}

}  // namespace
}  // namespace vorlix
