/*
 * Checks the text helpers first against tables of expected strings, then against real shells. The
 * tables fix which line breaks an entry loses, when it counts as blank, and how file references
 * are joined to its text. The last test writes files with awkward names, turns each path into a
 * URL and then into a dropped reference, and has every installed shell list it, so the escaping is
 * judged by the programs that will read it.
 */
#include "terminal/queue/QueueText.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/testing/TemporaryFolder.h"

extern char** environ;

namespace vorlix {
namespace {

QueueAttachment file(std::string url) { return {.id = UUID(), .url = std::move(url), .displayName = "f", .isImage = false}; }

QueueEntry entryWith(std::string text, std::vector<QueueAttachment> attachments, QueueAttachmentMode mode) {
  return {.id = UUID(), .text = std::move(text), .attachments = std::move(attachments), .attachmentMode = mode};
}

// Trimming stops at the first character that is not a line break: " \n " keeps its break because a
// space stands on either side, and it is not blank since a line break is not a blank. With "  \n"
// the break goes and only spaces remain, so that entry is blank.
TEST(QueueText, NormalisingTrimsLineBreaksOfEntriesThatPressReturnAndNothingOfOthers) {
  const struct {
    const char* text;
    bool pressEnter;
    NormalisedQueueText expected;
  } cases[] = {
      {"  \n", true, {"  ", true}},
      {"  \n", false, {"  \n", false}},
      {"ls\n\n", true, {"ls", false}},
      {"ls\n\n", false, {"ls\n\n", false}},
      {"\r\n\v\f ls -la\t\r", true, {" ls -la\t", false}},
      {"\u2028\u2029\u0085make\u2028", true, {"make", false}},
      {"a\nb\n", true, {"a\nb", false}},
      // An ideographic space is a space separator; a no-break space too.
      {"\u3000\t\u00a0\n", true, {"\u3000\t\u00a0", true}},
      {" \n ", true, {" \n ", false}},
      {"", false, {"", true}},
      {"", true, {"", true}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(::testing::Message() << '"' << test.text << "\" pressEnter " << test.pressEnter);
    EXPECT_EQ(normalisedQueueText(test.text, test.pressEnter), test.expected);
  }
}

// Paths appear decoded, so "%20" becomes a plain space after "@" but an escaped one when dropped.
// The separator is left out only if the text already ends with that very character: "open\n" still
// gets a space in the dropped mode.
TEST(QueueText, FilesFollowTheTextAsReferencesInTheirMode) {
  using Mode = QueueAttachmentMode;
  const struct {
    const char* name;
    QueueEntry entry;
    std::string expected;
  } cases[] = {
      {"no files", entryWith("ls -la\n", {}, Mode::inlineRefs), "ls -la\n"},
      {"inline, text", entryWith("summarise", {file("file:///tmp/a.png")}, Mode::inlineRefs),
       "summarise\n@/tmp/a.png"},
      {"inline, no text", entryWith("", {file("file:///tmp/a.png"), file("file:///tmp/b%20c.txt")}, Mode::inlineRefs),
       "@/tmp/a.png @/tmp/b c.txt"},
      {"inline, text ending in a line break", entryWith("look\n", {file("file:///tmp/a.png")}, Mode::inlineRefs),
       "look\n@/tmp/a.png"},
      {"dropped", entryWith("open", {file("file:///Users/x/My%20File.txt")}, Mode::dragAndDrop),
       "open /Users/x/My\\ File.txt"},
      {"dropped, text ending in a space", entryWith("open ", {file("file:///tmp/a")}, Mode::dragAndDrop),
       "open /tmp/a"},
      {"dropped, text ending in a line break", entryWith("open\n", {file("file:///tmp/a")}, Mode::dragAndDrop),
       "open\n /tmp/a"},
      {"dropped, backslash and space", entryWith("", {file("file:///tmp/a%5Cb%20c")}, Mode::dragAndDrop),
       "/tmp/a\\\\b\\ c"},
      // A line break typed bare would run the line before the rest of it.
      {"dropped, a line break in the name", entryWith("cat", {file("file:///tmp/a%0Ab")}, Mode::dragAndDrop),
       "cat '/tmp/a\nb'"},
      {"dropped, two files", entryWith("", {file("file:///a%20b"), file("file:///c")}, Mode::dragAndDrop),
       "/a\\ b /c"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(composeQueueText(test.entry), test.expected);
  }
}

// Every byte but letters, digits and "/" percent-escaped.
std::string fileURL(const std::string& path) {
  std::string url = "file://";
  // Unsigned, because std::isalnum is undefined for negative values and a negative byte would also
  // give a wrong index into the digits. A space, 0x20, becomes "%20".
  for (const unsigned char c : path) {
    if (std::isalnum(c) || c == '/') {
      url += static_cast<char>(c);
    } else {
      constexpr const char* hex = "0123456789ABCDEF";
      url += '%';
      url += hex[c >> 4];
      url += hex[c & 15];
    }
  }
  return url;
}

// What `shell -c script` prints, run in `folder`; none when it fails.
std::optional<std::string> runShell(const std::string& shell, const std::string& script,
                                    const std::filesystem::path& folder) {
  int pipes[2];
  if (::pipe(pipes) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipes[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipes[0]);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  std::vector<std::string> words{shell, "-c", script};
  std::vector<char*> argv;
  // The pointers lead into the strings of `words`, which must stay unchanged until the spawn call
  // returns.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, shell.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipes[1]);
  std::string output;
  char buffer[512];
  // Reading ends only when no process holds the write end, so the parent's copy is closed first.
  // The output is drained before waiting, as a child facing a full pipe would never exit.
  for (ssize_t got; (got = ::read(pipes[0], buffer, sizeof buffer)) > 0;) output.append(buffer, std::size_t(got));
  ::close(pipes[0]);
  // Tested only now, so that both ends of the pipe are closed on this path too. After a failed
  // spawn there is no child to wait for.
  if (spawned != 0) return std::nullopt;
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return output;
}

TEST(QueueText, ShellsReadADroppedPathWithEveryEscapedCharacterAsThatOneFile) {
  const testing::TemporaryFolder folder;
  // Decoys a wrong reading would list instead.
  std::ofstream(folder.path() / "q") << "x";
  std::ofstream(folder.path() / "end") << "x";
  // The first name collects the characters that shells treat specially, the second holds a line
  // break. Read as two words, "q\nend" would name exactly the two decoys.
  for (const std::string name : {"q\\ ()[]{}<>\"'`!#$&;|*?\tend", "q\nend"}) {
    const std::filesystem::path path = folder.path() / name;
    std::ofstream(path) << "x";
    // With an empty text the result is the reference alone, ready to stand as an argument.
    const std::string reference =
        composeQueueText(entryWith("", {file(fileURL(path.string()))}, QueueAttachmentMode::dragAndDrop));
    // Each shell has its own quoting rules, and one form of escaping has to suit them all.
    for (const char* shell : {"/bin/dash", "/bin/bash", "/usr/bin/zsh", "/usr/bin/fish"}) {
      SCOPED_TRACE(::testing::Message() << shell << " " << reference);
      if (!std::filesystem::exists(shell)) {
        GTEST_LOG_(WARNING) << "skipped: " << shell << " is not installed";
        continue;
      }
      // A word split in two would list the decoys, or fail.
      EXPECT_EQ(runShell(shell, "ls -d " + reference, folder.path()), path.string() + "\n");
    }
  }
}

}  // namespace
}  // namespace vorlix
