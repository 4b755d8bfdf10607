/*
 * Checks how approval rules for tool calls are chosen, stored and cleared, and how a call's path
 * is brought into the form the rules are compared with. The matching table calls the static
 * bestApprovalRule with no store at all. The store tests save and clear rules through a real
 * AgentSessionStore and open a second one to see what reached the disk, so they call
 * waitForPendingWrites before they look there. The path tests build real folders and links, and
 * the last one feeds a resolved path back into bestApprovalRule.
 */
#include <unistd.h>

#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "agent/store/AgentSessionStore.h"
#include "agent/testing/SessionStoreFolder.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::Optional;
using testing::SessionStoreFolder;

namespace fs = std::filesystem;

// The parsed result is dereferenced during static initialization, so a literal that does not parse
// would fail before any test starts.
const UUID projectA = *UUID::fromString("AAAAAAAA-0000-4000-8000-000000000001");

// The parts of a rule that a table row cares about. Left at its defaults it is an allow rule for
// read_file with no path or host limit.
struct RuleScope {
  const char* tool = "read_file";
  std::optional<std::string> pathPrefix = std::nullopt;
  std::optional<std::string> originHost = std::nullopt;
  bool allow = true;
};

// Each call draws a fresh id, so two rules built from the same scope are still separate rules.
AgentApprovalRule rule(const RuleScope& scope) {
  return {.id = UUID(),
          .tool = scope.tool,
          .pathPrefix = scope.pathPrefix,
          .originHost = scope.originHost,
          .allow = scope.allow};
}

// One call of a tool, given by its path and host, set against rules in their stored order.
struct MatchCase {
  const char* name;
  std::vector<RuleScope> rules;
  std::optional<std::string> path;
  std::optional<std::string> host;
  // The position of the deciding rule; -1 for none.
  int decides;
  // Kept last and given a default so that rows can leave it out; only the two legacy-name rows set
  // it.
  const char* tool = "read_file";
};

// Among the rules that apply, the highest score decides and the earlier rule wins a tie. A longer
// prefix scores more, so "/p/a.c" with 6 characters beats "/p" with 2; a host scores less than a
// single prefix character, and a rule with neither scores nothing. Allow or deny plays no part in
// the score. In the rows, {} is an empty rule list while {{}} is a list of one default rule.
const MatchCase match_cases[] = {
    {"no rules", {}, "/a", std::nullopt, -1},
    {"no rule for the tool", {{.tool = "write_file"}}, "/a", std::nullopt, -1},
    {"a tool-wide rule with a path", {{}}, "/a", std::nullopt, 0},
    {"a tool-wide rule without a path", {{}}, std::nullopt, std::nullopt, 0},
    {"a tool-wide rule scores nothing", {{}, {.originHost = "h.io"}}, std::nullopt, "h.io", 1},
    {"the prefix itself", {{.pathPrefix = "/Users/me/proj"}}, "/Users/me/proj", std::nullopt, 0},
    {"below the prefix", {{.pathPrefix = "/Users/me/proj"}}, "/Users/me/proj/src/x.c", std::nullopt, 0},
    {"a longer name is not below it", {{.pathPrefix = "/Users/me/proj"}}, "/Users/me/project", std::nullopt, -1},
    {"a folder's contents", {{.pathPrefix = "/Users/me/proj/"}}, "/Users/me/proj/x", std::nullopt, 0},
    {"not the folder itself", {{.pathPrefix = "/Users/me/proj/"}}, "/Users/me/proj", std::nullopt, -1},
    {"letter case counts in paths", {{.pathPrefix = "/Users/me/proj"}}, "/users/me/proj", std::nullopt, -1},
    {"a relative prefix never applies", {{.pathPrefix = "proj"}}, "proj", std::nullopt, -1},
    {"an empty prefix never applies", {{.pathPrefix = ""}}, "/a", std::nullopt, -1},
    {"a call without a path", {{.pathPrefix = "/a"}, {.allow = false}}, std::nullopt, std::nullopt, 1},
    {"hosts fold case", {{.originHost = "Example.COM"}}, std::nullopt, "example.com", 0},
    {"an empty host applies to every host", {{.originHost = ""}}, std::nullopt, "x.org", 0},
    {"an empty host applies without one", {{.originHost = ""}}, std::nullopt, std::nullopt, 0},
    {"a subdomain", {{.originHost = "example.com"}}, std::nullopt, "docs.EXAMPLE.com", 0},
    {"a longer name without the dot", {{.originHost = "example.com"}}, std::nullopt, "notexample.com", -1},
    {"a call without a host", {{.originHost = "example.com"}}, std::nullopt, std::nullopt, -1},
    {"a call with an empty host", {{.originHost = "example.com"}}, std::nullopt, "", -1},
    {"the host counts only by being there",
     {{.originHost = "example.com"}, {.originHost = "docs.example.com", .allow = false}},
     std::nullopt,
     "docs.example.com",
     0},
    {"a deny folder beats an allow tool", {{}, {.pathPrefix = "/p", .allow = false}}, "/p/a.c", std::nullopt, 1},
    {"an allow file beats a deny folder",
     {{}, {.pathPrefix = "/p", .allow = false}, {.pathPrefix = "/p/a.c"}},
     "/p/a.c",
     std::nullopt,
     2},
    {"one character of prefix beats a host", {{.originHost = "h.io"}, {.pathPrefix = "/"}}, "/x", "h.io", 1},
    {"equal scores: the earlier deny",
     {{.pathPrefix = "/p", .allow = false}, {.pathPrefix = "/p"}},
     "/p",
     std::nullopt,
     0},
    {"equal scores: the earlier allow",
     {{.pathPrefix = "/p"}, {.pathPrefix = "/p", .allow = false}},
     "/p",
     std::nullopt,
     0},
    // The combining accent joins the "/" before it: the second prefix has
    // more bytes but no more characters than the first.
    {"characters, not bytes",
     {{.pathPrefix = "/r\u00e9sum\u00e9/"}, {.pathPrefix = "/r\u00e9sum\u00e9/\u0301", .allow = false}},
     "/r\u00e9sum\u00e9/\u0301",
     std::nullopt,
     0},
    {"a legacy name on the rule", {{.tool = "workspace_create"}}, "/a", std::nullopt, 0, "worktree_create"},
    {"a legacy name on the call", {{.tool = "worktree_create"}}, "/a", std::nullopt, 0, "workspace_create"},
    {"tool names keep their case", {{.tool = "Read_File"}}, "/a", std::nullopt, -1},
};

// The expected rule is looked up by position in the very list handed over, so the comparison also
// shows which of two equally scored rules was returned. A failing row is named by the trace and
// the rows after it still run.
TEST(ApprovalRuleMatching, TheDecidingRule) {
  for (const MatchCase& given : match_cases) {
    SCOPED_TRACE(given.name);
    std::vector<AgentApprovalRule> rules;
    for (const RuleScope& scope : given.rules) rules.push_back(rule(scope));
    const std::optional<AgentApprovalRule> decided =
        AgentSessionStore::bestApprovalRule(rules, given.tool, given.path, given.host);
    // The -1 must be caught before the cast below: as a size_t it would become a huge index and
    // at() would throw.
    if (given.decides < 0) {
      EXPECT_EQ(decided, std::nullopt);
    } else {
      EXPECT_THAT(decided, Optional(rules.at(static_cast<std::size_t>(given.decides))));
    }
  }
}

// Members are destroyed in reverse order, the store first and then the folder and the queue. The
// destructor body runs before that and waits, so no write is still under way when the folder goes.
struct ApprovalRuleStore : ::testing::Test {
  testing::ManualMainQueue queue;
  SessionStoreFolder folder;
  AgentSessionStore store = folder.makeStore();
  ~ApprovalRuleStore() override { store.waitForPendingWrites(); }

  fs::path projectsFile() const { return folder.dataFolder() / "agent" / "projects.json"; }
  // Reads the settings the open store holds, without waiting for the disk; std::nullopt stands for
  // the global rules.
  std::vector<AgentApprovalRule> rulesOf(const std::optional<UUID>& project) const {
    return store.projectSettings(project).approvalRules;
  }
};

// A scope is the tool, path prefix and host, without the allow flag, so the deny replaces the
// allow for "a.com". Hosts are compared exactly here, though matching folds their case: "A.com" is
// a scope of its own and stays. The new rule goes to the end and not into the old slot, which
// matters because ties go to the earlier rule.
TEST_F(ApprovalRuleStore, ANewAnswerReplacesTheOldOneOfItsScopeAtTheEnd) {
  const AgentApprovalRule allowHost = rule({.tool = "browser_click", .originHost = "a.com"});
  const AgentApprovalRule otherHost = rule({.tool = "browser_click", .originHost = "A.com"});
  const AgentApprovalRule toolWide = rule({.tool = "browser_click"});
  for (const AgentApprovalRule& saved : {allowHost, otherHost, toolWide}) store.saveApprovalRule(saved, projectA);
  const AgentApprovalRule denyHost = rule({.tool = "browser_click", .originHost = "a.com", .allow = false});
  store.saveApprovalRule(denyHost, projectA);
  EXPECT_THAT(rulesOf(projectA), ElementsAre(otherHost, toolWide, denyHost));

  // Saved in a second process's view: the file holds them in that order.
  store.waitForPendingWrites();
  EXPECT_THAT(folder.makeStore().projectSettings(projectA).approvalRules, ElementsAre(otherHost, toolWide, denyHost));
}

// Both spellings count as one tool when scopes are compared, so the list never grows past one
// rule. The rule is stored with the name it came with, which is why each check expects the last
// saved rule as it was and not a renamed one.
TEST_F(ApprovalRuleStore, LegacyAndCurrentNamesReplaceEachOther) {
  const AgentApprovalRule legacy = rule({.tool = "workspace_create", .pathPrefix = "/w"});
  const AgentApprovalRule current = rule({.tool = "worktree_create", .pathPrefix = "/w", .allow = false});
  store.saveApprovalRule(legacy, std::nullopt);
  store.saveApprovalRule(current, std::nullopt);
  EXPECT_THAT(rulesOf(std::nullopt), ElementsAre(current));
  store.saveApprovalRule(legacy, std::nullopt);
  EXPECT_THAT(rulesOf(std::nullopt), ElementsAre(legacy));
}

// The global deny decides a call without a project, but is no fallback for a call inside one:
// projectA gets no rule at all. Clearing under projectA likewise counts 0 and leaves the global
// list alone.
TEST_F(ApprovalRuleStore, AProjectNeverSeesTheGlobalRules) {
  const AgentApprovalRule deny = rule({.allow = false});
  store.saveApprovalRule(deny, std::nullopt);
  EXPECT_THAT(store.matchingApprovalRule("read_file", "/a", std::nullopt, std::nullopt), Optional(deny));
  EXPECT_EQ(store.matchingApprovalRule("read_file", "/a", std::nullopt, projectA), std::nullopt);
  EXPECT_EQ(store.clearApprovalRules("read_file", projectA), 0);
  EXPECT_THAT(rulesOf(std::nullopt), ElementsAre(deny));
}

// The legacy name clears its own tool-wide rule and the two saved under the current name, whatever
// their path, host or allow flag, which makes 3. The rule for "bash" stays, in memory and on disk.
TEST_F(ApprovalRuleStore, ClearingDropsEveryRuleOfTheToolUnderEitherName) {
  const AgentApprovalRule kept = rule({.tool = "bash"});
  for (const AgentApprovalRule& saved :
       {rule({.tool = "workspace_merge_cleanup"}), kept, rule({.tool = "worktree_merge_cleanup", .pathPrefix = "/p"}),
        rule({.tool = "worktree_merge_cleanup", .originHost = "h.io", .allow = false})}) {
    store.saveApprovalRule(saved, projectA);
  }
  EXPECT_EQ(store.clearApprovalRules("workspace_merge_cleanup", projectA), 3);
  EXPECT_THAT(rulesOf(projectA), ElementsAre(kept));
  store.waitForPendingWrites();
  EXPECT_THAT(folder.makeStore().projectSettings(projectA).approvalRules, ElementsAre(kept));
}

// Covers both ways of finding nothing: a project that has rules, but none for the tool, and a
// project with no settings at all.
TEST_F(ApprovalRuleStore, ClearingNothingStoresNothing) {
  store.saveApprovalRule(rule({.tool = "bash"}), projectA);
  store.waitForPendingWrites();
  const std::optional<std::string> before = testing::readFile(projectsFile());
  // Without this check two failed reads would compare equal below and the test would pass on a
  // missing file.
  ASSERT_TRUE(before);
  EXPECT_EQ(store.clearApprovalRules("read_file", projectA), 0);
  // A fresh id under which nothing was saved. Clearing must not leave an empty settings entry
  // behind for it, which the last line looks for in memory.
  const UUID bare;
  EXPECT_EQ(store.clearApprovalRules("bash", bare), 0);
  store.waitForPendingWrites();
  EXPECT_EQ(testing::readFile(projectsFile()), before);
  EXPECT_FALSE(store.storedProjectSettings.get().contains(bare));
}

// Real folders and links, all inside the test's own temporary folder.
struct ApprovalPaths : ::testing::Test {
  // Must stay the first member: the paths below are built from it, and members are initialized in
  // the order they are declared.
  testing::TemporaryFolder root;
  const fs::path home = root.path() / "home";
  const fs::path work = root.path() / "w";
  const fs::path outside = root.path() / "elsewhere";
  // HOME points into the temporary folder and the account lookup gives nothing, so "~" cannot lead
  // to the real home of whoever runs the tests.
  const Environment environment{.variables = {{"HOME", home.string()}},
                                .user = ::getuid(),
                                .accountHome = [](uid_t) { return std::optional<std::string>(); }};

  // "out" leads from the work folder to a place outside it, "inner" leads to a folder still within
  // it, and "work-link" reaches the work folder itself by another name. Creating "w/sub" creates
  // "w" as well.
  ApprovalPaths() {
    for (const fs::path& folder : {home, work / "sub", outside}) fs::create_directories(folder);
    fs::create_directory_symlink(outside, work / "out");
    fs::create_directory_symlink(work / "sub", work / "inner");
    fs::create_directory_symlink(work, root.path() / "work-link");
  }

  std::optional<std::string> resolved(std::optional<std::string> path, std::optional<std::string> cwd) const {
    return AgentSessionStore::resolveApprovalPath(path, cwd, environment);
  }
};

// A relative path needs an absolute working folder; without one, or with an empty or absent path,
// there is no result and so nothing a path rule could match. Only "~" alone or before a slash
// means home, so "~nobody/x" is an ordinary name. Dots are folded: in "/a/./b/../c" the "." goes
// and "b/.." cancels out, leaving "/a/c". Expected values for links leading out are canonical
// because the temporary folder may itself lie behind a link.
TEST_F(ApprovalPaths, WhatACallsPathIsMatchedAs) {
  const std::string w = work.string();
  const struct {
    std::optional<std::string> path;
    std::optional<std::string> cwd;
    std::optional<std::string> expected;
  } cases[] = {
      {"~", std::nullopt, home.string()},
      {"~/x", w, (home / "x").string()},
      {"~nobody/x", w, w + "/~nobody/x"},
      {"notes.txt", w, w + "/notes.txt"},
      {"notes.txt", std::nullopt, std::nullopt},
      {"notes.txt", "w", std::nullopt},
      {"/a/./b/../c", std::nullopt, "/a/c"},
      {"/a/./b/../c", w, "/a/c"},
      {"sub//./x/../y.txt", w + "/", w + "/sub/y.txt"},
      {"", w, std::nullopt},
      {std::nullopt, w, std::nullopt},
      // Inside through a link, inside in truth: the path as written.
      {"inner/a.txt", w, w + "/inner/a.txt"},
      {"a.txt", (root.path() / "work-link").string(), (root.path() / "work-link" / "a.txt").string()},
      // Out through a link: where it really leads, also when it does not
      // exist yet.
      {"out/secret.txt", w, (fs::canonical(outside) / "secret.txt").string()},
      {w + "/out", w, fs::canonical(outside).string()},
  };
  for (const auto& given : cases) {
    SCOPED_TRACE(given.path.value_or("(none)") + " in " + given.cwd.value_or("(none)"));
    EXPECT_EQ(resolved(given.path, given.cwd), given.expected);
  }
}

TEST_F(ApprovalPaths, ARuleForTheFolderDoesNotDecideWhatALinkTakesOutOfIt) {
  const std::vector<AgentApprovalRule> rules = {rule({.pathPrefix = work.string()})};
  // Resolves first and matches second, as the order matters: "out/secret.txt" merely joined to the
  // work folder would lie below the rule's prefix, while its resolved form lies in "elsewhere" and
  // matches nothing.
  const auto decides = [&](const char* path) {
    return AgentSessionStore::bestApprovalRule(rules, "read_file", resolved(path, work.string()), std::nullopt);
  };
  EXPECT_EQ(decides("out/secret.txt"), std::nullopt);
  EXPECT_THAT(decides("inner/a.txt"), Optional(rules.front()));
}

}  // namespace
}  // namespace vorlix
