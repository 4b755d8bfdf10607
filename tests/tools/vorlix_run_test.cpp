// vorlix-run: the process runner as the command line sees it, its edge cases
// as a table that also runs as the unprivileged account nobody, the escalation
// and process-group stops timed from outside, the streaming callbacks, and
// shell words.

#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "RunCommand.h"
#include "ShellWord.h"

namespace {

using nimbrel::tools::testing::runCommand;
using nimbrel::tools::testing::shellWord;
using Json = nlohmann::json;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAre;

// setpriv's prefix that runs a command as the ordinary account nobody.
constexpr const char* as_nobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";

// Whatever is in before is put in front unquoted, so it can be a prefix command such as as_nobody
// or the left side of a pipe.
std::string tool(const std::string& arguments, const std::string& before = "") {
  return before + shellWord(VORLIX_RUN_TOOL) + " " + arguments;
}

// The lines it printed, each parsed.
std::vector<Json> jsonLines(const std::string& arguments, const std::string& before = "") {
  const std::string out = runCommand(tool(arguments, before)).out;
  std::vector<Json> lines;
  // Relies on every line, the last included, ending in a newline: end + 1 is then the start of the
  // next line, or the size of the text, which ends the loop.
  for (std::size_t at = 0; at < out.size();) {
    const std::size_t end = out.find('\n', at);
    lines.push_back(Json::parse(out.substr(at, end - at)));
    at = end + 1;
  }
  return lines;
}

// The result is the last line, after any progress. Without output it is a null Json, which
// expectEdgeCases tells apart with is_object.
Json result(const std::string& arguments, const std::string& before = "") {
  const std::vector<Json> lines = jsonLines(arguments, before);
  return lines.empty() ? Json() : lines.back();
}

// The script is quoted as one word for the outer shell, so $HOME, $$ and redirections in it take
// effect in the inner /bin/sh.
std::string sh(const std::string& script) { return "-- /bin/sh -c " + shellWord(script); }

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Only the fields named in expected are compared, so a row states just what its case is about.
struct Row {
  std::string arguments;
  Json expected;  // the fields of the result it must have
  const char* why;
};

std::vector<Row> edgeCases() {
  const std::string long_input(4097, 'x');
  // An exitCode of 15 is the number of SIGTERM, the signal that ended the child. In the row with a
  // cap of 3, printf writes four bytes: a, b and the two bytes of one accented letter. The cap
  // falls between those two, so the half letter is dropped too and "ab" remains. The inputs of
  // 4096 and 4097 bytes lie on either side of the limit up to which input is written before
  // launch.
  return {
      {"--cap 65536 " + sh("head -c 100000 /dev/zero | tr '\\0' a | wc -c >&2; head -c 100000 /dev/zero"),
       {{"truncated", true}, {"stderrOutput", "100000\n"}},
       "100,000 bytes past a cap of 65,536"},
      {"--cap 65536 " + sh("head -c 65536 /dev/zero | tr '\\0' a"),
       {{"output", std::string(65536, 'a')}, {"truncated", true}},
       "exactly the cap"},
      {"--cap 3 " + sh("printf 'ab\\303\\251'"), {{"output", "ab"}, {"truncated", true}}, "a character cut at the cap"},
      {"--merge " + sh("echo 1; echo 2 >&2; echo 3"), {{"output", "1\n2\n3\n"}, {"stderrOutput", ""}}, "merged"},
      {"--stdin-text " + std::string(4096, 'x') + " " + sh("wc -c"), {{"output", "4096\n"}}, "input written before launch"},
      {"--stdin-text " + long_input + " " + sh("wc -c"), {{"output", "4097\n"}}, "input through the feeder"},
      {"--stdin-text '' --timeout 5 " + sh("wc -c"), {{"output", "0\n"}, {"timedOut", false}}, "empty input ends at once"},
      {"--env HOME=/set --unset HOME " + sh("echo $HOME"), {{"output", "/set\n"}}, "unset, then set"},
      {"--replace-env -- /usr/bin/env", {{"output", ""}, {"exitCode", 0}}, "an empty environment"},
      {"--timeout 0 -- /bin/sleep 5", {{"timedOut", true}, {"exitCode", 15}}, "no time at all"},
      {"--timeout -1 -- /bin/sleep 5", {{"timedOut", true}, {"exitCode", 15}}, "negative time"},
      {"--timeout nan -- /bin/sleep 5", {{"timedOut", true}, {"exitCode", 15}}, "not a number"},
      {"--timeout 34560000 -- /bin/echo done", {{"output", "done\n"}, {"timedOut", false}}, "400 days"},
      {"-- /nonexistent/program",
       {{"output", "Failed to start: No such file or directory"}, {"exitCode", -1}, {"startFailed", true}},
       "a missing program"},
      {sh("exec ls /proc/self/fd"), {{"output", "0\n1\n2\n3\n"}}, "only the three streams (and ls's own)"},
      {sh("yes | head -1"), {{"output", "y\n"}, {"stderrOutput", ""}, {"exitCode", 0}}, "SIGPIPE at its default"},
      {"--async " + sh("echo async"), {{"output", "async\n"}, {"canceled", false}}, "awaited"},
      {"--async --cancel-after 0.2 -- /bin/sleep 10", {{"canceled", true}, {"timedOut", false}, {"exitCode", 15}},
       "cancelled"},
  };
}

void expectEdgeCases(const std::string& before) {
  for (const Row& row : edgeCases()) {
    const Json got = result(row.arguments, before);
    // ASSERT returns from this function, so the rows after one without a result are not run; a
    // wrong field only reports and goes on.
    ASSERT_TRUE(got.is_object()) << row.why;
    for (const auto& [field, value] : row.expected.items()) EXPECT_EQ(got[field], value) << row.why << ": " << field;
  }
}

TEST(VorlixRun, EdgeCasesOfARunToCompletion) { expectEdgeCases(""); }

// True when nobody can reach the tool.
bool nobodyCanRun() {
  // Without root or setpriv the account cannot be switched, so the second check is not tried.
  if (::getuid() != 0 || runCommand("command -v setpriv >/dev/null").status != 0) return false;
  return runCommand(std::string(as_nobody) + "test -x " + shellWord(VORLIX_RUN_TOOL)).status == 0;
}

TEST(VorlixRun, TheEdgeCasesHoldForAnUnprivilegedUser) {
  if (!nobodyCanRun()) GTEST_SKIP() << "needs root, setpriv and a build tree nobody can reach";
  // The same table, with every run of the tool started through setpriv.
  expectEdgeCases(as_nobody);
}

TEST(VorlixRun, AResultHasTheFieldsInOrder) {
  // Compared as text because Json sorts its keys when parsing, which would hide the order.
  EXPECT_EQ(runCommand(tool(sh("echo out; echo err >&2; exit 3"))).out,
            "{\"output\":\"out\\n\",\"stderrOutput\":\"err\\n\",\"exitCode\":3,\"timedOut\":false,"
            "\"startFailed\":false,\"truncated\":false,\"canceled\":false}\n");
}

TEST(VorlixRun, AChildIgnoringTermIsKilledTwoSecondsAfterItsTimeout) {
  // The same limits have to hold for the blocking and the asynchronous way of running.
  for (const std::string mode : {"", "--async "}) {
    const auto start = std::chrono::steady_clock::now();
    // The empty trap makes the shell ignore SIGTERM, and its sleeps inherit that, so only SIGKILL,
    // number 9, ends it. The timeout at 0.3 s plus two seconds of grace give the 2.3 s below.
    const Json got = result(mode + "--timeout 0.3 " + sh("trap '' TERM; while :; do sleep 0.1; done"));
    EXPECT_GE(secondsSince(start), 2.3) << mode;
    EXPECT_EQ(got["exitCode"], 9) << mode;
    EXPECT_EQ(got["timedOut"], true) << mode;
  }
}

TEST(VorlixRun, ATimedOutGroupLeavesNoLiveMember) {
  // The script prints its own pid, which is looked up below as the process group's id, and leaves
  // one sleep in the background and one in front.
  const Json got = result("--timeout 0.3 " + sh("echo $$; sleep 100 & sleep 100"));
  const std::string group = got["output"].get<std::string>();
  // Also guards the size() - 1 below, which cuts the newline off the printed pid.
  ASSERT_FALSE(group.empty());
  // Zombies are dead: this machine's init may not reap orphans.
  EXPECT_THAT(runCommand("ps -e -o pgid=,stat= | awk '$1 == " + group.substr(0, group.size() - 1) +
                         " && $2 !~ /^Z/'")
                  .out,
              IsEmpty());
}

TEST(VorlixRun, AGrandchildHoldingThePipeDoesNotHoldTheRun) {
  const auto start = std::chrono::steady_clock::now();
  // The background sleep inherits standard output and keeps the pipe open for 3 seconds. A run
  // that waited for the end of the pipe would take that long; this one has to return soon after
  // the shell exits.
  const Json got = result(sh("echo early; sleep 3 & exit 0"));
  EXPECT_LT(secondsSince(start), 0.5);
  EXPECT_EQ(got["output"], "early\n");
}

TEST(VorlixRun, ProgressLinesComeBeforeTheResult) {
  // The pauses give the runner time to report the output between two echoes.
  const std::vector<Json> lines = jsonLines("--progress " + sh("echo 1; sleep 0.2; echo 2; sleep 0.2; echo 3"));
  // At least two progress lines and the result.
  ASSERT_GE(lines.size(), 3u);
  for (std::size_t n = 0; n + 1 < lines.size(); ++n) {
    // The whole output must start with each progress text, so a progress line carries everything
    // so far, such as "1\n2\n", and not just the newest piece.
    EXPECT_THAT(std::string("1\n2\n3\n"), StartsWith(lines[n]["progress"].get<std::string>()));
  }
  EXPECT_EQ(lines.back()["output"], "1\n2\n3\n");
}

TEST(VorlixRun, AStreamGivesItsLinesThenItsEndsAndExit) {
  const std::vector<Json> lines = jsonLines("--stream " + sh("echo 1; echo 2; echo 3; echo e >&2"));
  std::string output;
  std::vector<Json> rest;
  for (const Json& line : lines) {
    // Output may arrive in pieces of any size, so the pieces are joined before comparing.
    if (line.contains("stdout")) {
      output += line["stdout"].get<std::string>();
    } else {
      rest.push_back(line);
    }
  }
  EXPECT_EQ(output, "1\n2\n3\n");
  // The two streams and the exit are reported independently, so their order is left open, but each
  // must come exactly once.
  EXPECT_THAT(rest, UnorderedElementsAre(Json{{"stderr", "e\n"}}, Json{{"end", "stdout"}},
                                                    Json{{"end", "stderr"}}, Json{{"exit", 0}}));
}

TEST(VorlixRun, AStreamTerminatedTwiceTakesOneTermAndIsKilledWhenItStays) {
  // The pid in the name keeps test processes running side by side from sharing the file.
  const std::string terms = ::testing::TempDir() + "vorlix-run-terms-" + std::to_string(::getpid());
  const auto start = std::chrono::steady_clock::now();
  const std::vector<Json> lines =
      jsonLines("--stream --terminate-after 0.5 " + sh("exec 2>/dev/null; trap 'echo TERM >>" + shellWord(terms) +
                                                       "' TERM; echo ready; while :; do sleep 0.1; done"));
  // The terminate at 0.5 s and two seconds of grace make 2.5 s; the limit leaves a tenth for
  // timing.
  EXPECT_GE(secondsSince(start), 2.4);
  // Its standard error closes at its start.
  EXPECT_THAT(lines, UnorderedElementsAre(Json{{"stdout", "ready\n"}}, Json{{"end", "stderr"}}, Json{{"exit", 9}}));
  // The list above allows any order, so the exit's place at the end is checked separately.
  EXPECT_EQ(lines.back(), (Json{{"exit", 9}}));
  // The trap adds a line for each SIGTERM it handles, so a single line means a single signal. The
  // file is removed by the same command.
  EXPECT_EQ(runCommand("cat " + shellWord(terms) + "; rm -f " + shellWord(terms)).out, "TERM\n");
}

TEST(VorlixRun, AStreamsInputIsAttachedOrAFileOrRefused) {
  // The terminate comes late enough that a busy machine has run cat on its input.
  // The ends of its streams may still be reported while the terminate runs.
  std::vector<Json> attached =
      jsonLines("--stream --attach-stdin --terminate-after 2 -- /bin/cat", "printf 'typed\\n' | ");
  // With the ends removed, what is left has a fixed order, which ElementsAre can check.
  std::erase_if(attached, [](const Json& line) { return line.contains("end"); });
  // Exit 15 means that cat was still running when the terminate came, although printf had long
  // finished.
  EXPECT_THAT(attached, ElementsAre(Json{{"stdout", "typed\n"}}, Json{{"exit", 15}}));
  // The file's content differs from machine to machine, so the expected text is read with cat as
  // well.
  const Json from_file = Json{{"stdout", runCommand("cat /etc/hostname").out}};
  // The child's exit may be reported before its output is read.
  EXPECT_THAT(jsonLines("--stream --stdin-path /etc/hostname -- /bin/cat"), Contains(from_file));
  // Run twice below, once for what it prints and once for its status. A file that cannot be opened
  // gives status 1, while a bad command line gives 2.
  const std::string missing = tool("--stream --stdin-path /nonexistent -- /bin/cat");
  EXPECT_EQ(runCommand(missing).out,
            "{\"error\":{\"domain\":\"ProcessRunner\",\"code\":-2,\"message\":\"couldn't open stdin file\"}}\n");
  EXPECT_EQ(runCommand(missing).status, 1);
}

TEST(VorlixRun, ShellWordsSplitAndJoin) {
  // shellWord passes the entire line as one argument, so the tool does the splitting and not the
  // shell. Quoted and bare parts that touch form one word, a'b c'd giving "ab cd", and a backslash
  // inside double quotes keeps the dollar sign literal.
  EXPECT_EQ(result("split " + shellWord("git commit -m 'first try' a'b c'd \"x\\$y\"")),
            Json({"git", "commit", "-m", "first try", "ab cd", "x$y"}));
  // An empty array and not the null Json that result gives when nothing was printed.
  EXPECT_EQ(result("split ''"), Json::array());
  // Only words that need it are quoted: the empty one becomes '', and the apostrophe closes the
  // quotes, stands escaped, and opens them again.
  EXPECT_EQ(runCommand(tool("join git --depth=1 '' \"it's\" /a:b")).out, "git --depth=1 '' 'it'\\''s' /a:b\n");
}

TEST(VorlixRun, ABadCommandLineIsRefused) {
  // Nothing at all, an option without its value, a value that is no number, and an unknown option.
  // By contrast, the edge cases show that "nan" and "-1" are accepted as timeouts.
  for (const std::string arguments : {"", "--timeout", "--timeout x -- /bin/true", "--frobnicate -- /bin/true"}) {
    EXPECT_EQ(runCommand(tool(arguments) + " 2>/dev/null").status, 2) << arguments;
  }
}

}  // namespace
