/*
 * Checks the static readers of AgentCommandRules with tables of inputs and full expected results.
 * The first test runs segments(), and with it the whole path from decoding through splitting and
 * unwrapping to nested lines. The second looks at the top-level split and the quote decoding
 * alone, and the third at how the command is picked out of a tool call's JSON. The tests share no
 * state, so rows can be added or moved freely.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agent/safety/guards/AgentCommandRules.h"

namespace vorlix {
namespace {

using Texts = std::vector<std::string>;

// The lists are compared in order: a command, its tails if it was wrapped, then its nested lines.
// In the first row "FOO=1" and "sudo" come off, leaving "rm -rf /tmp/x"; the tail at "-rf" is
// skipped and the one at "/tmp/x" is cut to "x". "echo done" had no wrapper and so has no tails.
TEST(AgentCommandSegments, SimpleCommandsComeOutOfWrappersNestedShellsAndSubstitutions) {
  struct Case {
    std::string line;
    Texts segments;
  };
  // Backslashes are C++ escapes first: "a\\\nb" is an "a", a backslash, a line feed and a "b".
  const std::vector<Case> cases{
      {"FOO=1 sudo rm -rf /tmp/x && echo done", {"rm -rf /tmp/x", "x", "echo done"}},
      {"bash -c 'git push --force' ; ls", {"bash -c git push --force", "git push --force", "ls"}},
      {"echo $(rm -rf x) | tee log", {"echo", "rm -rf x", "tee log"}},
      {"x=$(rm -rf /)", {"rm -rf /"}},
      {"echo \"a $(date) b\"", {"echo a", "date", "b"}},
      {"cat <(ls) >(wc)", {"cat", "ls", "wc"}},
      {"echo `date` done", {"echo", "date", "done"}},
      {"cd repo && (make test 2>&1 | tail -5)", {"cd repo", "make test 2>&1", "tail -5"}},
      {"{ ls; }", {"ls"}},
      {"echo ${HOME}", {"echo ${HOME}"}},
      {"echo }", {"echo"}},
      {"timeout 30s npm test", {"npm test", "test"}},
      {"timeout -s KILL 5m make test", {"make test", "test"}},
      {"gtimeout 10 ./run.sh", {"run.sh"}},
      {"sudo -u root -- rm -rf x", {"rm -rf x", "x"}},
      {"nice --adjustment=5 make", {"make"}},
      {"ionice -c 3 -n 7 nice make", {"make"}},
      {"env -i PATH=/bin FOO=1 /usr/bin/make all", {"make all", "all"}},
      {"env -S 'rm -rf a' b", {"b", "rm -rf a b"}},
      {"env -iS'make all' x", {"x", "make all x"}},
      {"xargs -n 1 -I {} rm {}", {"rm {}", "{}"}},
      {"flock /tmp/l rm -rf x", {"l rm -rf x", "rm -rf x", "x"}},
      {"script -q /dev/null make", {"null make", "make"}},
      {"if grep -q x f; then rm y; fi", {"grep -q x f", "x f", "f", "rm y", "y", "fi"}},
      {"sh -ec 'rm -rf x'", {"sh -ec rm -rf x", "rm -rf x"}},
      {"bash -l -c -- 'rm -rf x'", {"bash -l -c -- rm -rf x", "rm -rf x"}},
      {"/bin/bash -xc 'make'", {"bash -xc make", "make"}},
      {"bash -c", {"bash -c"}},
      {"bash <<< 'rm -rf /'", {"bash <<< rm -rf /", "rm -rf /"}},
      {"eval 'git reset --hard'", {"eval git reset --hard", "git reset --hard"}},
      {"eval eval eval ls", {"eval eval eval ls", "eval eval ls", "eval ls", "ls"}},
      {"eval eval eval eval eval ls",
       {"eval eval eval eval eval ls", "eval eval eval eval ls", "eval eval eval ls", "eval eval ls"}},
      {"2>/dev/null ls -la", {"ls -la"}},
      {"> out.txt ls", {"ls"}},
      {"ls 2>/dev/null >out.txt", {"ls 2>/dev/null >out.txt"}},
      {"a &&& b", {"a", "b"}},
      {"x |& y", {"x", "y"}},
      {"a;;b", {"a", "b"}},
      {"echo 'it''s'", {"echo its"}},
      {"echo \"a\\\"; b\"", {"echo a\"; b"}},
      {"a\\\nb", {"ab"}},
      {"echo $'a\\x41\\'b'", {"echo aA'b"}},
      {"echo $'\\x'", {"echo "}},
      {"echo $'unterminated", {"echo $unterminated"}},
      {"echo $'\\u263a'", {"echo \u263a"}},
      // "\r\n" is one character, no separator; the word split still ends a
      // word at its line feed.
      {"a\r\nb", {"a\r b"}},
      {"sudo", {}},
      {"a=1 b=2", {}},
      {"  ", {}},
  };
  // The line is printed on failure because all rows share this one check and would otherwise look
  // alike.
  for (const Case& c : cases) EXPECT_EQ(AgentCommandRules::segments(c.line), c.segments) << c.line;
}

// Brackets and braces are no reason for strict to refuse, and they stay in the parts, because
// removing them is left to stripGrouping().
TEST(AgentCommandSegments, StrictSplitRefusesSubstitutionsAndOpenQuotes) {
  struct Case {
    std::string line;
    std::optional<Texts> strict;
    Texts lenient;
  };
  const std::vector<Case> cases{
      {"echo $(rm -rf x) | tee log", std::nullopt, {"echo", "rm -rf x", "tee log"}},
      {"echo \"a $(date) b\"", std::nullopt, {"echo \"a", "date", "b\""}},
      {"echo 'open", std::nullopt, {"echo 'open"}},
      {"cd repo && (make test 2>&1 | tail -5)", Texts{"cd repo", "(make test 2>&1", "tail -5)"},
       {"cd repo", "(make test 2>&1", "tail -5)"}},
      {"{ ls; }", Texts{"{ ls", "}"}, {"{ ls", "}"}},
  };
  // Both modes run on each row: without a substitution or open quote they must agree.
  for (const Case& c : cases) {
    EXPECT_EQ(AgentCommandRules::splitTopLevel(c.line, true), c.strict) << c.line;
    EXPECT_EQ(AgentCommandRules::splitTopLevel(c.line, false), c.lenient) << c.line;
  }
  // "\x41" is 65, an "A". The quote inside is written by closing the word, adding an escaped quote
  // and opening it again.
  EXPECT_EQ(AgentCommandRules::decodeANSICQuotes("echo $'a\\x41\\'b'"), "echo 'aA'\\''b'");
}

// An empty text is still a result and differs from none. The schedule rows show that the target is
// compared without regard to case and that "press_enter" counts by being there, even as null.
TEST(AgentCommandSegments, CommandTextReadsTheKeyOfEachCommandTool) {
  struct Case {
    std::string tool;
    std::string input;
    std::optional<std::string> command;
  };
  const std::vector<Case> cases{
      {"bash", R"({"command":"ls"})", "ls"},
      {"send_keys", R"({"text":"git push"})", "git push"},
      {"pane_type", R"({"text":""})", ""},
      {"send_keys", R"({"command":"ls"})", std::nullopt},
      {"read_file", R"({"command":"ls"})", std::nullopt},
      {"bash", R"(["ls"])", std::nullopt},
      {"bash", R"({"command":3})", std::nullopt},
      {"schedule_create", R"({"body":"ls","target":"terminal"})", "ls"},
      {"schedule_create", R"({"body":"hi","target":"Agent_Prompt"})", std::nullopt},
      {"schedule_create", R"({"body":"ls"})", std::nullopt},
      {"schedule_create", R"({"body":"ls","press_enter":null})", "ls"},
      {"schedule_update", R"({"body":"ls"})", "ls"},
  };
  for (const Case& c : cases) EXPECT_EQ(AgentCommandRules::commandText(c.tool, c.input), c.command) << c.tool << c.input;
}

}  // namespace
}  // namespace vorlix
