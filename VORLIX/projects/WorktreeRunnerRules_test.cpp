/*
 * Tables of inputs and expected answers pin the text rules that WorktreeRunner offers as static
 * functions: branch names, globs, the worktree listing and the wording of pull-request errors. The
 * tests install no runner and make no files, so they share no state and can run in any order. Each
 * table loop names its row with SCOPED_TRACE and checks it with EXPECT, so one wrong row is
 * reported by name and the rows after it still run.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "projects/WorktreeRunner.h"

namespace vorlix {
namespace {

using Info = WorktreeRunner::WorktreeInfo;

// Where a name breaks several rules, the expected text fixes which one is told. ".lock" is refused
// for its leading dot, not for its ending, and "a^b~c" names '^' because that comes first in the
// name, although '~' comes first in the forbidden set. Trimming happens before the rules: the
// newline after "feature/login" is no control character, while the tab inside "feature\tlogin" is
// one.
TEST(WorktreeRunnerRulesTest, ABranchNameIsRefusedByTheFirstRuleItBreaks) {
  // No text means that the name is accepted. Reserved names are compared with their case, so
  // "HEAD" is refused and "head" passes. Byte 0x7f counts as a control character, but the UTF-8
  // bytes above it do not.
  const struct {
    const char* name;
    std::optional<std::string> text;
  } cases[] = {
      {"  feature/login \n", std::nullopt},
      {"feature\tlogin", "Cannot contain control characters"},
      {"", "Branch name is required"},
      {" \n ", "Branch name is required"},
      {"-", "Cannot start with '-' (git treats it as a flag)"},
      {"/x", "Cannot start or end with '/'"},
      {"x/", "Cannot start or end with '/'"},
      {".lock", "Cannot start or end with '.'"},
      {"x.", "Cannot start or end with '.'"},
      {"topic.lock", "Cannot end with '.lock'"},
      {"@", "'@' is not a valid branch name"},
      {"HEAD", "'HEAD' is a reserved git ref name"},
      {"FETCH_HEAD", "'FETCH_HEAD' is a reserved git ref name"},
      {"BISECT_HEAD", "'BISECT_HEAD' is a reserved git ref name"},
      {"head", std::nullopt},
      {"Head", std::nullopt},
      {"a b", "Cannot contain spaces"},
      {"a..b", "Cannot contain '..'"},
      {"feature//x", "Cannot contain '//' (consecutive slashes)"},
      {"x@{1}", "Cannot contain '@{'"},
      {"x@y", std::nullopt},
      {"a^b~c", "Cannot contain '^'"},
      {"a:b", "Cannot contain ':'"},
      {"a\\b", "Cannot contain '\\'"},
      {"why?", "Cannot contain '?'"},
      {"a[1]", "Cannot contain '['"},
      {"bell\x7f", "Cannot contain control characters"},
      {"caf\xc3\xa9", std::nullopt},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(WorktreeRunner::brokenBranchRule(test.name), test.text);
  }
  // The table tries only three of the reserved names and not every forbidden character, so the
  // sizes catch an entry added or dropped elsewhere. An entry swapped for another would keep the
  // size and go unnoticed.
  EXPECT_EQ(WorktreeRunner::reservedRefNames().size(), 7U);
  EXPECT_EQ(WorktreeRunner::forbiddenBranchCharacters.size(), 7U);
}

TEST(WorktreeRunnerRulesTest, AGlobMatchesWholeTextsWithStarsAndQuestionMarks) {
  const struct {
    const char* pattern;
    const char* text;
    bool matches;
  } cases[] = {
      {".env", ".env", true},          {".env", ".env.local", false}, {".env*", ".env.local", true},
      {"*", "", true},                 {"*", "a/b/c", true},          {"a*c", "a/b/c", true},
      {"?", "", false},                {"?", "x", true},              {"??", "x", false},
      {"a?c", "abc", true},            {"a?c", "ac", false},          {"", "", true},
      {"", "x", false},                {"ENV", "env", false},         {"*.json", "app.json", true},
      {"[ab]", "a", false},            {"[ab]", "[ab]", true},        {"**/x", "a/b/x", true},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(std::string(test.pattern) + " ~ " + test.text);
    EXPECT_EQ(WorktreeRunner::globMatches(test.pattern, test.text), test.matches);
  }
}

// The trailing "b" can never match, so a matcher that retries every split for each of the 200
// stars would practically never finish on 5000 characters. No time limit is set here: such a
// regression shows as a hanging test, not as a failed expectation.
TEST(WorktreeRunnerRulesTest, ManyStarsAgainstALongTextAreDecidedWithoutBacktracking) {
  const std::string stars(200, '*');
  const std::string text(5000, 'a');
  EXPECT_TRUE(WorktreeRunner::globMatches(stars, text));
  EXPECT_FALSE(WorktreeRunner::globMatches(stars + "b", text));
}

TEST(WorktreeRunnerRulesTest, APathMatchesByItsComponentsOrWholeWhenTheGlobHasASlash) {
  const std::vector<std::string> defaults = {".env", "node_modules", "config/*.json"};
  const struct {
    const char* path;
    std::vector<std::string> globs;
    bool matches;
  } cases[] = {
      {".env", defaults, true},
      {"apps/web/.env", defaults, true},
      {"node_modules/", defaults, true},
      {"a/node_modules/", defaults, true},
      {"node_modules/left-pad/index.js", defaults, true},
      {"config/app.json", defaults, true},
      {"app.json", defaults, false},
      {"deep/config/app.json", defaults, false},
      {"src/main.cpp", defaults, false},
      {".env", {}, false},
      {"/", defaults, false},
      {"", defaults, false},
      {"a/b.txt", {"*"}, true},
      {"x1", {"x?"}, true},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.path);
    EXPECT_EQ(WorktreeRunner::pathMatchesAnyGlob(test.path, test.globs), test.matches);
  }
}

// Only the "refs/heads/" prefix is cut from a branch, so "refs/heads/fix/login" keeps its own
// slash. The main mark goes to the first record kept, not to the first block: after the dropped
// "lost" block, "/a" is the main one. The end of the text closes a record as a blank line does.
TEST(WorktreeRunnerRulesTest, TheWorktreeListingReadsOneRecordPerBlankLineEndedBlock) {
  const struct {
    const char* name;
    const char* porcelain;
    std::vector<Info> records;
  } cases[] = {
      {"main, a branch and a detached one",
       "worktree /src/app\nHEAD 1111\nbranch refs/heads/main\n\n"
       "worktree /src/app-fix\nHEAD 2222\nbranch refs/heads/fix/login\n\n"
       "worktree /src/app-probe\nHEAD 3333\ndetached\n\n",
       {{"/src/app", "main", true}, {"/src/app-fix", "fix/login", false}, {"/src/app-probe", std::nullopt, false}}},
      {"no final blank line", "worktree /a\nbranch refs/heads/main\n\nworktree /b\nbranch refs/heads/x",
       {{"/a", "main", true}, {"/b", "x", false}}},
      {"bare main first", "worktree /srv/app.git\nbare\n\nworktree /srv/w\nHEAD 1\nbranch refs/heads/w\n",
       {{"/srv/app.git", std::nullopt, true}, {"/srv/w", "w", false}}},
      {"a second path replaces the first", "worktree /old\nworktree /new\nbranch refs/heads/b\n\n",
       {{"/new", "b", true}}},
      {"a branch without a path is dropped", "branch refs/heads/lost\n\nworktree /a\n\n", {{"/a", std::nullopt, true}}},
      {"a path with a blank", "worktree /my src/app\nlocked\nprunable gone\n", {{"/my src/app", std::nullopt, true}}},
      {"nothing", "", {}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(WorktreeRunner::parseWorktreeList(test.porcelain), test.records);
  }
}

TEST(WorktreeRunnerRulesTest, APullRequestErrorDescribesItselfByItsCase) {
  using PRError = WorktreeRunner::PRError;
  // The comparison is by characters, since what() returns a pointer. That pointer leads into the
  // temporary error, which lives until the comparison is done.
  EXPECT_STREQ(PRError(PRError::Kind::folderMissing, "/w").what(), "Worktree folder does not exist: /w");
  EXPECT_STREQ(PRError(PRError::Kind::noBranch).what(), "Worktree is in detached HEAD — open a branch first.");
  EXPECT_STREQ(PRError(PRError::Kind::pushFailed, "x").what(), "git push failed: x");
}

}  // namespace
}  // namespace vorlix
