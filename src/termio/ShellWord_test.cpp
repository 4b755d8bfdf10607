#include "termio/ShellWord.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/TestWriters.h"
#include "termio/TestChild.h"

namespace nimbrel::termio {
namespace {

std::string word(std::string_view argument) {
  input::testing::StringWriter out;
  EXPECT_TRUE(writeShellWord(out, argument));
  return out.text;
}

TEST(ShellWord, QuotesAllButPlainWords) {
  const struct {
    std::string_view argument;
    std::string_view word;
    const char* why;
  } cases[] = {
      {"/usr/bin/bash", "/usr/bin/bash", "a plain path"},
      {"a-Z_0@%+=:,./", "a-Z_0@%+=:,./", "every plain character"},
      {"", "''", "an empty argument stays one"},
      {"a b", "'a b'", "space"},
      {"$(touch pwned)", "'$(touch pwned)'", "command substitution"},
      {"it's", "'it'\\''s'", "single quote"},
      {"''", "''\\'''\\'''", "only quotes"},
      {"~/x", "'~/x'", "tilde"},
      {"*", "'*'", "glob"},
      {"\xc3\xa9", "'\xc3\xa9'", "a non-ASCII letter is quoted"},
  };
  for (const auto& c : cases) EXPECT_EQ(word(c.argument), c.word) << c.why;
}

TEST(ShellWord, WriterErrorsStopIt) {
  input::testing::ShortWriter out(3);
  EXPECT_EQ(writeShellWord(out, "a'b"), fail(Error::WriteFailed));
}

// The shells themselves read the words back: printf prints each argument
// followed by a zero byte.
TEST(ShellWord, PosixShellsReadBackTheSameArguments) {
  std::mt19937 random(34);
  const std::string alphabet = std::string("aZ09 \t\n'\"\\$`;&|<>(){}[]*?~#!%=-_./,:@^") + '\x01' + "\xc3\xa9";
  std::vector<std::string> arguments = {"", "'", "''", "a'b", "-n", "--", "\\", "$HOME", "`id`", "\n"};
  for (int i = 0; i < 200; ++i) {
    std::string argument;
    for (std::size_t n = random() % 8; n > 0; --n) argument += alphabet[random() % alphabet.size()];
    arguments.push_back(argument);
  }
  std::string line = "printf '%s\\0'";
  std::string expected;
  for (const std::string& argument : arguments) {
    line += " " + word(argument);
    expected += argument + '\0';
  }
  const EnvMap env;
  for (const char* shell : {"/bin/sh", "/bin/bash"}) {
    const testing::ChildRun run = testing::runChild(std::vector<std::string>{shell, "-c", line}, env);
    EXPECT_EQ(run.out, expected) << shell << ": " << run.err;
    EXPECT_EQ(run.status, 0) << shell;
  }
}

}  // namespace
}  // namespace nimbrel::termio
