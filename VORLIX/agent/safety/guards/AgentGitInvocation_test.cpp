/*
 * Two table-driven tests run whole command lines through the reader. The first compares the calls
 * field by field, the second checks the labels that AgentBranchGuard derives from those calls and
 * from the raw line. Each failure prints its line, so a new case needs only a new row.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agent/safety/guards/AgentBranchGuard.h"
#include "agent/safety/guards/AgentGitInvocation.h"

namespace vorlix {
namespace {

using Calls = std::vector<AgentGitInvocation>;

TEST(AgentGitInvocation, CallsAreReadWithTheirOptionsAndTheLinesOwnAliases) {
  struct Case {
    std::string line;
    // Fields left out of a row keep their defaults and so must come out empty or false.
    Calls calls;
  };
  // In the chain from a to d the last alias is defined but not followed, which pins the depth
  // limit. The "!git reset --hard" row expects two calls: the alias call itself, then the one its
  // shell text makes.
  const std::vector<Case> cases{
      {"git", {{}}},
      {"git -C", {{.directories = {""}}}},
      {"git -C repo -c user.name=x commit -m 'fix it'",
       {{.subcommand = "commit", .args = {"-m", "fix it"}, .directories = {"repo"}, .configs = {"user.name=x"}}}},
      {"git --git-dir=/x/.git status", {{.subcommand = "status", .setsRepository = true}}},
      {"git --work-tree /w status", {{.subcommand = "status", .setsRepository = true}}},
      {"git --namespace ns push", {{.subcommand = "push"}}},
      {"git -- push", {{.subcommand = "push"}}},
      {"git - push", {{.subcommand = "-", .args = {"push"}}}},
      {"(git push origin main)", {{.subcommand = "push", .args = {"origin", "main"}}}},
      {"git -c alias.p=push p --force", {{.subcommand = "push", .args = {"--force"}, .configs = {"alias.p=push"}}}},
      {"git -c alias.x=status -c alias.x=push x",
       {{.subcommand = "push", .configs = {"alias.x=status", "alias.x=push"}}}},
      {"git -c 'alias.s=!git reset --hard' s",
       {{.subcommand = "s", .configs = {"alias.s=!git reset --hard"}}, {.subcommand = "reset", .args = {"--hard"}}}},
      {"git -c alias.a=b -c alias.b=c -c alias.c=d -c alias.d=push a",
       {{.subcommand = "d", .configs = {"alias.a=b", "alias.b=c", "alias.c=d", "alias.d=push"}}}},
      {"git push; git push", {{.subcommand = "push"}}},
      {"git help git", {{.subcommand = "help", .args = {"git"}}, {}}},
      {"/usr/local/bin/git status; GIT log; gitk", {{.subcommand = "status"}, {.subcommand = "log"}}},
  };
  // The vectors are compared in order, so a call found too early or too late fails as well.
  for (const Case& c : cases) EXPECT_EQ(AgentGitInvocation::invocations(c.line), c.calls) << c.line;
}

TEST(AgentBranchGuardLabels, DestructiveCallsAndLinesGetTheirLabel) {
  struct Case {
    std::string line;
    // Judged from the git calls alone, so it is empty for the psql line.
    std::optional<std::string> classified;
    // Judged from the whole line, so it can name a command other than git: with "rm -rf build; git
    // push" the label is "rm -rf", while the calls give "git push".
    std::optional<std::string> label;
  };
  // Position does not decide between two calls: a later hard reset wins over "git push upstream"
  // but not over "git push origin".
  const std::vector<Case> cases{
      {"git push --force-with-lease origin feature", "git push --force", "git push --force"},
      {"git push -f", "git push --force", "git push --force"},
      {"git push origin +feature", "git push --force", "git push --force"},
      {"git -c push.forceIfIncludes=true push", "git push --force", "git push --force"},
      {"git push origin main", "git push origin", "git push origin"},
      {"git push upstream main", "git push", "git push"},
      {"git push -u origin main", "git push origin", "git push origin"},
      {"git reset --HARD HEAD~1", "git reset --hard", "git reset --hard"},
      {"git reset --soft HEAD~1", std::nullopt, std::nullopt},
      {"git clean -n", std::nullopt, std::nullopt},
      {"git clean -xdf", "git clean -fd", "git clean -fd"},
      {"git -c clean.requireForce=false clean -d", "git clean -fd", "git clean -fd"},
      {"git push upstream; git reset --hard", "git reset --hard", "git reset --hard"},
      {"git push origin; git reset --hard", "git push origin", "git push origin"},
      {"echo hi; rm -rf build; git push", "git push", "rm -rf"},
      {"git -c alias.p=push p --force", "git push --force", "git push --force"},
      {"psql -c 'DROP TABLE users'", std::nullopt, "drop database"},
      {"ls -la", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AgentBranchGuard::classifyGitInvocations(AgentGitInvocation::invocations(c.line)), c.classified)
        << c.line;
    EXPECT_EQ(AgentBranchGuard::irreversibleLabel(c.line), c.label) << c.line;
  }
  // Adding or removing a pattern has to change this count too.
  EXPECT_EQ(AgentBranchGuard::irreversiblePatterns().size(), 8u);
}

}  // namespace
}  // namespace vorlix
