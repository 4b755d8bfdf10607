/*
 * Checks the parser with tables of input and expected text, and the clone by running git against a
 * local mirror that stands in for GitHub. The parsing tests turn both outcomes into a string, so
 * slugs and refusals share one table. The clone tests start the coroutine on a manually run queue,
 * drive it to its end, and get back a variant holding either the cloned repository or the
 * LinkError. Files on disk are then read to confirm what git did or did not write.
 */
#include "projects/GitHubProjectLinker.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "projects/testing/GitHubMirror.h"

namespace vorlix::GitHubProjectLinker {

// Failures name the error by what the user would read.
void PrintTo(const LinkError& error, std::ostream* out) { *out << error.description(); }

}  // namespace vorlix::GitHubProjectLinker

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using GitHubProjectLinker::LinkError;
using Kind = LinkError::Kind;

// The slug, or the error's description.
std::string parsed(const std::string& input) {
  // Slug and error text come back through the same type, so one comparison covers success, the
  // kind of failure and the input it carries. Exceptions of other types pass through and fail the
  // test.
  try {
    return GitHubProjectLinker::parse(input);
  } catch (const LinkError& error) {
    return error.description();
  }
}

// Expected texts are built through LinkError itself, so the parsing table does not depend on the
// wording; DescribesEachFailureForTheUser pins that.
std::string unrecognized(const std::string& input) { return LinkError(Kind::unrecognized, input).description(); }
std::string invalid(const std::string& input) { return LinkError(Kind::invalidName, input).description(); }

TEST(GitHubProjectLinkerTest, ReadsEveryFormUsersPasteAsTheOwnerAndRepository) {
  // The refusals differ by how many components remain. "github.com/owner" loses its host and has
  // one left, so it is unrecognized; " own er/repo " and "../repo" have two, so they get as far as
  // the name check and are invalid. The errors keep the outer blanks although parsing trimmed
  // them.
  const struct {
    const char* input;
    std::string expected;
  } cases[] = {
      {"owner/repo", "owner/repo"},
      {"github.com/owner/repo", "owner/repo"},
      {"https://github.com/owner/repo", "owner/repo"},
      {"http://github.com/owner/repo", "owner/repo"},
      {"https://www.github.com/owner/repo", "owner/repo"},
      {"www.github.com/owner/repo.git", "owner/repo"},
      {"https://github.com/owner/repo.git", "owner/repo"},
      {"git+https://github.com/owner/repo.git", "owner/repo"},
      {"git@github.com:owner/repo.git", "owner/repo"},
      {"ssh://git@github.com/owner/repo.git", "owner/repo"},
      {"https://github.com/owner/repo/pull/42", "owner/repo"},
      {"https://github.com/owner/repo/issues/7?q=open", "owner/repo"},
      {"https://github.com/owner/repo/blob/main/src/a.cpp#L10", "owner/repo"},
      {"https://github.com/owner/repo/tree/feature/x", "owner/repo"},
      {"HTTPS://GitHub.COM/Owner/Repo.GIT", "Owner/Repo"},
      {"GIT@GITHUB.COM:MixedCase/Name.git", "MixedCase/Name"},
      {"  \t owner/repo \n", "owner/repo"},
      {"owner/répo-2_x.y", "owner/répo-2_x.y"},
      // Another host's address names no GitHub repository, but reads as one.
      {"https://gitlab.com/owner/repo", "gitlab.com/owner"},
      // ".git" goes only when it ends the whole text.
      {"https://github.com/owner/repo.git#readme", "owner/repo.git"},
      {"", unrecognized("")},
      {"owner", unrecognized("owner")},
      {"github.com/owner", unrecognized("github.com/owner")},
      {" https://github.com/owner/ ", unrecognized(" https://github.com/owner/ ")},
      {" own er/repo ", invalid(" own er/repo ")},
      {"../repo", invalid("../repo")},
      {"owner/re!po", invalid("owner/re!po")},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.input);
    EXPECT_EQ(parsed(test.input), test.expected);
  }
}

TEST(GitHubProjectLinkerTest, TellsNamesApart) {
  // The accented name written with combining marks passes because the first scalar of each user
  // character is judged, here a plain letter. Digits outside ASCII pass as numbers. "a/b" must
  // fail because clone uses the same check to keep its folder directly under the parent.
  const struct {
    const char* name;
    bool valid;
  } cases[] = {
      {"repo", true},      {"a.b-c_d", true}, {"Ünïcödé", true},  {"e\u0301t\u0301e\u0301", true}, {"\u0663\u0664", true},
      {".hidden", true},   {"", false},       {".", false},       {"..", false},                   {"...", false},
      {"a b", false},      {"a/b", false},    {"a!", false},      {"emoji\U0001F600", false},     {"tab\t", false},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(GitHubProjectLinker::isValidName(test.name), test.valid);
  }
  EXPECT_EQ(GitHubProjectLinker::defaultFolderName("owner/repo"), "repo");
}

TEST(GitHubProjectLinkerTest, DescribesEachFailureForTheUser) {
  EXPECT_EQ(unrecognized(" x "), "Couldn't read \" x \" as a GitHub repository. Use owner/repo or a github.com URL.");
  EXPECT_EQ(invalid("a b"), "\"a b\" has characters that aren't valid in a GitHub repository name.");
  EXPECT_EQ(LinkError(Kind::destinationExists, "/p/repo").description(),
            "/p/repo already exists. Choose a different folder name.");
  // git's text passes through unchanged, its closing line break included.
  EXPECT_EQ(LinkError(Kind::cloneFailed, "fatal: no\n").description(), "fatal: no\n");
}

// Clones through a local mirror of GitHub.
struct GitHubCloneTest : ::testing::Test {
  // The mirror holds just this one repository; the tests below read back its file text and commit
  // subject.
  GitHubCloneTest() { mirror.addRepository("owner/repo", "README.md", "hello\n", "Fixture commit"); }

  // The clone's result, or its error.
  std::variant<GitHubProjectLinker::ClonedRepository, LinkError> clone(
      const std::string& input, std::optional<std::string> folderName = std::nullopt,
      std::optional<fs::path> into = std::nullopt) {
    // Without a folder of its own the clone goes into the mirror's work folder.
    TaskHandle<GitHubProjectLinker::ClonedRepository> handle =
        spawn(GitHubProjectLinker::clone(input, into.value_or(parent()), std::move(folderName)), TaskContext(queue));
    // Runs the queue until the coroutine ends, waiting at most 60 seconds, well below the 600 the
    // clone allows git.
    EXPECT_TRUE(queue.runUntil([&] { return handle.isDone(); }, std::chrono::seconds(60)));
    try {
      // An error thrown inside the coroutine comes out here, where a LinkError becomes a value the
      // tests can compare.
      return handle.result();
    } catch (const LinkError& error) {
      return error;
    }
  }
  fs::path parent() const { return mirror.workFolder(); }

  testing::ManualMainQueue queue;
  testing::GitHubMirror mirror;
};

TEST_F(GitHubCloneTest, ClonesIntoAFolderNamedAfterTheRepository) {
  // A link to a pull request checks in one go that the extra path is ignored for the slug, the
  // folder name and the clone address.
  const auto cloned = clone("https://github.com/owner/repo/pull/3");
  ASSERT_TRUE(std::holds_alternative<GitHubProjectLinker::ClonedRepository>(cloned));
  const auto& repository = std::get<GitHubProjectLinker::ClonedRepository>(cloned);
  EXPECT_EQ(repository, (GitHubProjectLinker::ClonedRepository{(parent() / "repo").string(), "owner/repo"}));
  EXPECT_EQ(testing::lastCommitSubject(repository.folderPath), "Fixture commit");
  // Reading the file shows that the working tree was checked out, beyond the history having
  // arrived.
  EXPECT_EQ(testing::readFile(parent() / "repo" / "README.md"), "hello\n");
}

TEST_F(GitHubCloneTest, TakesAGivenFolderNameAndFallsBackFromABlankOne) {
  const auto named = clone("owner/repo", " mine ");
  ASSERT_TRUE(std::holds_alternative<GitHubProjectLinker::ClonedRepository>(named));
  EXPECT_EQ(std::get<0>(named).folderPath, (parent() / "mine").string());
  // The same repository can be cloned again into the same parent because the first clone went to
  // "mine" and left "repo" free.
  const auto blank = clone("owner/repo", "   ");
  ASSERT_TRUE(std::holds_alternative<GitHubProjectLinker::ClonedRepository>(blank));
  EXPECT_EQ(std::get<0>(blank).folderPath, (parent() / "repo").string());
}

TEST_F(GitHubCloneTest, RefusesBadFolderNamesAndTakenDestinationsBeforeGitRuns) {
  // A folder with content and a plain file are both set up, since either kind of entry must block
  // the clone.
  fs::create_directory(parent() / "taken");
  testing::writeFile(parent() / "taken" / "keep", "mine");
  testing::writeFile(parent() / "file", "mine");
  // A refused name is carried alone, a taken destination with its full path; LinkError's equality
  // compares both the kind and that text.
  const struct {
    const char* folder;
    LinkError error;
  } cases[] = {
      {"a/b", LinkError(Kind::invalidName, "a/b")},
      {"a b", LinkError(Kind::invalidName, "a b")},
      {"..", LinkError(Kind::invalidName, "..")},
      {"taken", LinkError(Kind::destinationExists, (parent() / "taken").string())},
      {"file", LinkError(Kind::destinationExists, (parent() / "file").string())},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.folder);
    // The slug is good in each case, so the refusal can only come from the folder name or the
    // destination.
    const auto outcome = clone("owner/repo", test.folder);
    ASSERT_TRUE(std::holds_alternative<LinkError>(outcome));
    EXPECT_EQ(std::get<LinkError>(outcome), test.error);
  }
  // Unchanged contents and the absence of a .git folder show that git wrote nothing into the taken
  // places.
  EXPECT_EQ(testing::readFile(parent() / "taken" / "keep"), "mine");
  EXPECT_EQ(testing::readFile(parent() / "file"), "mine");
  EXPECT_FALSE(fs::exists(parent() / "taken" / ".git"));
}

TEST_F(GitHubCloneTest, PassesGitsMergedMessageOnWhenTheRepositoryIsMissing) {
  // The mirror was never given this repository, so git starts, reports and exits with an error.
  const auto outcome = clone("owner/missing");
  ASSERT_TRUE(std::holds_alternative<LinkError>(outcome));
  const LinkError& error = std::get<LinkError>(outcome);
  EXPECT_EQ(error.kind(), Kind::cloneFailed);
  // git writes both phrases to stderr, so finding them shows the streams were merged. They are
  // searched for because the text around them includes paths.
  EXPECT_NE(error.description().find("Cloning into"), std::string::npos) << error.description();
  EXPECT_NE(error.description().find("fatal:"), std::string::npos) << error.description();
}

TEST_F(GitHubCloneTest, SaysGitCloneFailedWhenTheFailedRunPrintedNothing) {
  // git cannot even start in a parent folder that is not there.
  const auto outcome = clone("owner/repo", std::nullopt, parent() / "missing");
  ASSERT_TRUE(std::holds_alternative<LinkError>(outcome));
  // Nothing exists at missing/repo, so the destination check lets the request through and the
  // launch is what fails. The fixed sentence appears because a run that never started contributes
  // no text of its own.
  EXPECT_EQ(std::get<LinkError>(outcome), LinkError(Kind::cloneFailed, "git clone failed."));
}

}  // namespace
}  // namespace vorlix
