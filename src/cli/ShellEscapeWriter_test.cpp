/*
 * Checks the quoting twice over: against expected strings written by hand, and against /bin/sh,
 * which must print random words back unchanged. A writer with little room covers the error path.
 */
#include "cli/ShellEscapeWriter.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "base/TestWriters.h"

extern char** environ;

namespace nimbrel::cli {
namespace {

using input::testing::ShortWriter;
using input::testing::StringWriter;

std::string quoted(std::initializer_list<std::string_view> pieces) {
  StringWriter out;
  ShellEscapeWriter writer(out);
  for (const std::string_view piece : pieces) EXPECT_TRUE(writer.write(piece));
  EXPECT_TRUE(writer.finish());
  return out.text;
}

TEST(ShellEscapeWriter, Cases) {
  EXPECT_EQ(quoted({"/home/a b/config"}), "'/home/a b/config'");
  EXPECT_EQ(quoted({"a&b;c"}), "'a&b;c'");
  EXPECT_EQ(quoted({"it's"}), "'it'\\''s'");
  // The opening quote, the four-character escape and the closing quote stand side by side, with no
  // text between them.
  EXPECT_EQ(quoted({"'"}), "''\\'''");
  EXPECT_EQ(quoted({"a'", "b", "'c"}), "'a'\\''b'\\''c'") << "one word, whatever the pieces";
  EXPECT_EQ(quoted({}), "''");
  EXPECT_EQ(quoted({""}), "''");
}

TEST(ShellEscapeWriter, ErrorsOfTheUnderlyingWriter) {
  // The opening quote and "ab" use up the three bytes, so the escape for the quote is what fails.
  ShortWriter out(3);
  ShellEscapeWriter writer(out);
  EXPECT_EQ(writer.write("ab'").error(), Error::WriteFailed);
}

// What /bin/sh prints for `printf '%s\0' words...`.
std::string shellPrints(const std::string& words) {
  int pipe_ends[2];
  EXPECT_EQ(::pipe(pipe_ends), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  std::string script = "printf '%s\\0' " + words;
  char* argv[] = {const_cast<char*>("/bin/sh"), const_cast<char*>("-c"), script.data(), nullptr};
  pid_t child = 0;
  EXPECT_EQ(posix_spawn(&child, "/bin/sh", &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_ends[1]);
  // The parent's write end is closed by now, so read reports the end once the shell has exited.
  // The output is drained before waiting, since a shell blocked on a full pipe would never exit.
  std::string output;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) output.append(buffer, std::size_t(n));
  ::close(pipe_ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(status, 0);
  return output;
}

// The shell itself is the judge: every random byte string but NUL comes
// back exactly as it went in.
TEST(ShellEscapeWriter, ShellReadsBackEveryByte) {
  // The fixed seed gives the same words on every run.
  std::mt19937 random(107);
  constexpr std::string_view special = "' \"\\$`;&|<>(){}*?~#!\n\t";
  std::string words;
  std::string expected;
  for (int i = 0; i < 300; ++i) {
    // Lengths run from 0 to 39, so empty words occur too; byte values run from 1 to 255, which
    // leaves NUL free to separate the printed words.
    std::string text(random() % 40, '\0');
    for (char& byte : text) byte = char(1 + random() % 255);
    // Every third word is made only of characters that mean something to a shell, which uniform
    // bytes would seldom put side by side.
    if (i % 3 == 0) {
      for (char& byte : text) byte = special[random() % special.size()];
    }
    words += quoted({text}) + " ";
    expected += text + '\0';
  }
  EXPECT_EQ(shellPrints(words), expected);
}

}  // namespace
}  // namespace nimbrel::cli
