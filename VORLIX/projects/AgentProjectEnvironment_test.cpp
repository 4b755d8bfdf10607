/*
 * Checks the dotenv grammar, the protected names and the variables built for a project. The first
 * two tests work on plain strings. The last writes a real env file into a temporary home and goes
 * through the shared cache, so it covers path trimming, tilde expansion and the order in which
 * values override each other.
 */
#include "projects/AgentProjectEnvironment.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "base/AtomicWrite.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using Values = std::map<std::string, std::string>;

// Each row gives a text and the whole map expected from it, so an extra entry fails as surely as a
// missing one. The NUL row passes its length, 9, because a string_view made from a plain literal
// would stop at the NUL and never reach "B=1".
TEST(AgentProjectEnvironment, ParsesTheEnvFileGrammar) {
  const struct {
    std::string_view what;
    std::string_view text;
    Values values;
  } cases[] = {
      {"export and one space", "export FOO=bar", {{"FOO", "bar"}}},
      {"export and two spaces", "export  FOO=bar", {{"FOO", "bar"}}},
      {"export and a tab is part of the key", "export\tFOO=bar", {{"export\tFOO", "bar"}}},
      {"blanks around = and single quotes", "FOO = 'bar baz'", {{"FOO", "bar baz"}}},
      {"an unmatched quote stays", "A=\"abc", {{"A", "\"abc"}}},
      {"only the outer quotes go", "A=\"a\"b\"", {{"A", "a\"b"}}},
      {"one quote stays", "A=\"", {{"A", "\""}}},
      {"an empty value", "FOO=", {{"FOO", ""}}},
      {"no key, no equals", "=bar\nJUSTWORDS\n", {}},
      {"no trailing comments", "FOO=bar # note\n \t# note", {{"FOO", "bar # note"}}},
      {"the later line wins", "A=1\nA=2", {{"A", "2"}}},
      {"carriage returns", "A=1\rB=2\r\nC=3", {{"A", "1"}, {"B", "2"}, {"C", "3"}}},
      {"Unicode line breaks and blanks", "A=1\u2028\u00a0B=2\u3000\u0085C=3", {{"A", "1"}, {"B", "2"}, {"C", "3"}}},
      {"a NUL in the value", std::string_view("A=x\0y\nB=1", 9), {{"B", "1"}}},
      {"protected names in any case and the prefixes",
       "PATH=/x\npath=/x\nDYLD_X=1\nld_preload=/x.so\nBASH_FUNC_f%%=() {}\nNSUNBUFFEREDIO=1\nMallocLogFile=1\n"
       "SSH_AUTH_SOCK=/s\nKEEP=1",
       {{"KEEP", "1"}}},
  };
  for (const auto& row : cases) EXPECT_EQ(AgentProjectEnvironment::parseDotEnv(row.text), row.values) << row.what;
}

TEST(AgentProjectEnvironment, ProtectsLoaderShellAndToolVariablesOnly) {
  // LD_ANYTHING, dyld_x and BASH_FUNCx are not in the list and match by prefix alone.
  for (const char* name : {"PATH", "Shell", "GIT_SSH_COMMAND", "node_options", "LD_ANYTHING", "dyld_x", "BASH_FUNCx",
                           "_JAVA_OPTIONS", "LESSCLOSE"}) {
    EXPECT_TRUE(AgentProjectEnvironment::isProtectedName(name)) << name;
  }
  // Near misses: PATHS only begins with a listed name, XLD_PRELOAD holds LD_ but not at its start,
  // and GIT_AUTHOR_NAME shows that GIT_ is no prefix.
  for (const char* name : {"FOO", "PATHS", "XLD_PRELOAD", "GIT_AUTHOR_NAME", "HOME", "VORLIX_PROJECT_ID"}) {
    EXPECT_FALSE(AgentProjectEnvironment::isProtectedName(name)) << name;
  }
}

TEST(AgentProjectEnvironment, AProjectsCommandsGetItsNamesUnderItsEnvFile) {
  testing::TemporaryFolder home;
  // One line of each sort: TOKEN is new, VORLIX_PROJECT_NAME replaces a built-in value, and PATH
  // must be dropped.
  ASSERT_TRUE(writeFileAtomically(home.path() / "app.env", "TOKEN=abc\nVORLIX_PROJECT_NAME=from file\nPATH=/evil\n"));
  // HOME points at the temporary folder, so "~" never reaches the real home.
  const Environment environment{.variables = {{"HOME", home.path().string()}}};
  TerminalProject withFile{.id = UUID(), .name = "App"};
  // The blanks around the path must go before the tilde is expanded, as "~" has to come first.
  withFile.envFilePath = " ~/app.env\t";
  const TerminalProject withoutFile{.id = UUID(), .name = "Docs"};
  const TerminalProject missingFile{.id = UUID(), .name = "Old", .envFilePath = "~/gone.env"};
  const std::vector<TerminalProject> projects{withFile, withoutFile, missingFile};
  const auto named = [](const TerminalProject& project, std::string name) {
    return Values{{"VORLIX_PROJECT_ID", project.id.string()}, {"VORLIX_PROJECT_NAME", std::move(name)}};
  };
  Values fromFile = named(withFile, "from file");
  fromFile.emplace("TOKEN", "abc");
  EXPECT_EQ(AgentProjectEnvironment::environment(withFile.id, projects, environment), fromFile);
  EXPECT_EQ(AgentProjectEnvironment::environment(withoutFile.id, projects, environment), named(withoutFile, "Docs"));
  EXPECT_EQ(AgentProjectEnvironment::environment(missingFile.id, projects, environment), named(missingFile, "Old"));
  // Relies on each UUID() being distinct; an equal id would find a project.
  EXPECT_EQ(AgentProjectEnvironment::environment(UUID(), projects, environment), Values{}) << "no such project";
  EXPECT_EQ(AgentProjectEnvironment::environment(std::nullopt, projects, environment), Values{}) << "no project";
}

}  // namespace
}  // namespace vorlix
