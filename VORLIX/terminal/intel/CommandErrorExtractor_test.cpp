/*
 * Checks extract() mainly through a table of outputs with the errors expected of each. The lists
 * are compared in order, so a change in the order of the rules shows up as well as one in a
 * pattern. Further tests cover a limit reached before shadowed errors are dropped, and calls from
 * eight threads at once. The last test leaves the extractor aside and checks the JSON form of
 * StructuredCommandError.
 */
#include "terminal/intel/CommandErrorExtractor.h"

#include <latch>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace vorlix {
namespace {

using Errors = std::vector<StructuredCommandError>;

std::string repeated(std::string_view piece, std::size_t times) {
  std::string text;
  for (std::size_t at = 0; at < times; ++at) text += piece;
  return text;
}

// Two more than the limit of 8 that the table test passes.
std::string tenFatalLines() {
  std::string text;
  for (int at = 0; at < 10; ++at) text += "fatal: problem " + std::to_string(at) + "\n";
  return text;
}

// Problems 0 to 7: within a rule, matches are taken from the front of the text, so the limit loses
// the last ones.
Errors firstEightFatal() {
  Errors errors;
  for (int at = 0; at < 8; ++at) errors.push_back({"fatal", "problem " + std::to_string(at), {}, {}});
  return errors;
}

TEST(CommandErrorExtractor, ReadsTheShapesOfEachTool) {
  // Exactly the longest message kept whole. With "a" or "b" after it, it is cut to the same 300
  // characters and mark, so two lines give one error.
  const std::string longMessage = repeated("x", 300);
  const struct {
    const char* name;
    // The two boundary cases sit on either side of the 8192 characters: 8192 dashes push "fatal:
    // early" out, while "fatal: late" with its newline is 12 characters and 8180 letters follow.
    // Those letters take two bytes each, so counting bytes would lose the line.
    std::string output;
    // In the order of the rule table, not of the text: the go panic "broken" comes before the
    // fatal one, although it was printed later.
    Errors errors;
  } cases[] = {
      {"rustc pair shadows the generic error",
       "error[E0308]: mismatched types\n  --> src/main.rs:4:18\n",
       {{"rust", "mismatched types", "src/main.rs", 4}}},
      {"compiler line with and without a column",
       "main.c:7:3: error: expected ';' before '}' token\nlib.c:12: fatal error: stdio.h: missing\n",
       {{"compiler", "expected ';' before '}' token", "main.c", 7}, {"compiler", "stdio.h: missing", "lib.c", 12}}},
      {"python traceback gives the whole line and then its text",
       "Traceback (most recent call last):\n  File \"/t/s.py\", line 9, in <module>\n    main()\n"
       "  File \"/t/s.py\", line 3, in main\n    raise ValueError(\"bad value\")\nValueError: bad value\n",
       {{"python", "ValueError: bad value", "/t/s.py", 9},
        {"python", "bad value", {}, {}},
        {"javascript", "bad value", {}, {}}}},
      {"typescript", "src/a.ts(3,5): error TS2322: Type 'x' is wrong.\n",
       {{"typescript", "Type 'x' is wrong.", "src/a.ts", 3}}},
      {"go panic, javascript, make, segfault",
       "panic: runtime error: index out of range\nUncaught (in promise) TypeError: x is undefined\n"
       "make[1]: *** [Makefile:2: all] Error 1\nSegmentation fault (core dumped)\n",
       {{"go-panic", "runtime error: index out of range", {}, {}},
        {"javascript", "x is undefined", {}, {}},
        {"make", "[Makefile:2: all] Error 1", {}, {}},
        {"segfault", "Segmentation fault (core dumped)", {}, {}}}},
      {"command not found, with and without the shell's name; bash -c's line form is no match",
       "bash: nosuchcmd: command not found\nzz: command not found\nbash: line 1: other: command not found\n",
       {{"command-not-found", "nosuchcmd", {}, {}}, {"command-not-found", "zz", {}, {}}}},
      {"same message under one kind once, under two kinds twice, generic error dropped",
       "fatal: broken\nfatal: broken\npanic: broken\nerror: broken\nerror: other\n",
       {{"go-panic", "broken", {}, {}}, {"fatal", "broken", {}, {}}, {"error", "other", {}, {}}}},
      {"limit 8 of ten", tenFatalLines(), firstEightFatal()},
      {"message cut at 300 characters and keyed by the cut",
       "fatal: " + longMessage + "a\nfatal: " + longMessage + "b\n",
       {{"fatal", longMessage + "\u2026", {}, {}}}},
      {"message of exactly 300 characters kept", "fatal: " + longMessage + "\n", {{"fatal", longMessage, {}, {}}}},
      {"line overflow gives no line",
       "a.c:99999999999999999999: error: too far\n", {{"compiler", "too far", "a.c", {}}}},
      {"blank file gives no file",
       "File \"   \", line 2\nKeyError: 'k'\n", {{"python", "KeyError: 'k'", {}, 2}, {"python", "'k'", {}, {}}, {"javascript", "'k'", {}, {}}}},
      {"error before the last 8192 characters is not found", "fatal: early\n" + repeated("-", 8192), {}},
      {"error just inside the last 8192 characters is found",
       "fatal: late\n" + repeated("\u00e9", 8192 - 12), {{"fatal", "late", {}, {}}}},
      {"empty text", "", {}},
      {"text without errors", "all good\nbuild passed\n", {}},
  };
  // The name is printed with a mismatch, since the loop goes on after one and the line number is
  // the same for every case.
  for (const auto& c : cases) EXPECT_EQ(CommandErrorExtractor::extract(c.output, 8), c.errors) << c.name;
}

TEST(CommandErrorExtractor, StopsAtTheLimitBeforeDroppingShadowedErrors) {
  // The limit of three is reached with the generic "same", which is then
  // dropped for the go panic of that message; "third" is never read.
  const Errors errors = CommandErrorExtractor::extract("panic: same\nerror: same\nerror: other\nerror: third\n", 3);
  EXPECT_EQ(errors, (Errors{{"go-panic", "same", {}, {}}, {"error", "other", {}, {}}}));
  EXPECT_EQ(CommandErrorExtractor::extract("fatal: a\nfatal: b\n", 1).size(), 1u);
}

TEST(CommandErrorExtractor, GivesTheSameErrorsOnManyThreadsAtOnce) {
  const std::string output =
      "main.c:1:10: error: expected ';'\nfatal: not a git repository\nmake: *** [all] Error 2\n";
  // The make error is expected before the fatal one, although the output has them the other way
  // round, since the make rule stands earlier in the table.
  const Errors expected{{"compiler", "expected ';'", "main.c", 1},
                        {"make", "[all] Error 2", {}, {}},
                        {"fatal", "not a git repository", {}, {}}};
  // All threads start together, so that the first use, which compiles the
  // rules, is raced too.
  std::vector<Errors> results(8);
  // Opens only when as many threads have arrived as there are results, so the count must match the
  // threads started below.
  std::latch start(static_cast<std::ptrdiff_t>(results.size()));
  std::vector<std::thread> threads;
  for (Errors& result : results) {
    // A thread writes to its own element only, so the results need no lock; the vector must not
    // grow while they run.
    threads.emplace_back([&] {
      start.arrive_and_wait();
      for (int round = 0; round < 50; ++round) result = CommandErrorExtractor::extract(output, 8);
    });
  }
  // All threads must have ended before their results are read.
  for (std::thread& thread : threads) thread.join();
  for (const Errors& result : results) EXPECT_EQ(result, expected);
}

TEST(StructuredCommandError, CodesOptionalFieldsOnlyWhenPresent) {
  const StructuredCommandError full{"compiler", "oops", "a.c", 3};
  // The JSON library sorts an object's keys, which puts "file" first whatever the order of the
  // fields.
  EXPECT_EQ(nlohmann::json(full).dump(), R"({"file":"a.c","kind":"compiler","line":3,"message":"oops"})");
  // Empty fields are left out altogether, not written as null.
  EXPECT_EQ(nlohmann::json(StructuredCommandError{"fatal", "x", {}, {}}).dump(), R"({"kind":"fatal","message":"x"})");
  EXPECT_EQ(nlohmann::json(full).get<StructuredCommandError>(), full);
  // A missing message is refused, not filled in with an empty one.
  EXPECT_THROW(nlohmann::json::parse(R"({"kind":"fatal"})").get<StructuredCommandError>(), nlohmann::json::exception);
}

}  // namespace
}  // namespace vorlix
