/*
 * Checks the sentence classifier with tables of texts, and the command index with real files,
 * threads and bash. The lookup tests that need a fixed order put the submitted scan into a queue
 * and run it by hand, so the answers before and after the merge can both be seen. Others use the
 * real pool to let lookups overlap with the scan. The last test compares the scanned names with
 * those bash completes from the same folders.
 */
#include "terminal/palette/TerminalInputCommandIndex.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <thread>

#include "base/BlockingPool.h"
#include "base/TextCase.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using Index = TerminalInputCommandIndex;

// Leaves the verdict to the text and the fixed word lists alone.
bool knowsNothing(std::string_view) { return false; }

TEST(TerminalInputCommandIndexClassify, TellsSentencesFromCommands) {
  // Stands for a machine that has an executable called "how", which sets a question word against a
  // command name.
  const auto knowsHow = [](std::string_view word) { return word == "how"; };
  // Rows that give no isCommand fall back to knowsNothing.
  const struct {
    std::string_view text;
    bool natural;
    std::function<bool(std::string_view)> isCommand = knowsNothing;
  } cases[] = {
      {"", false},
      {"  \n\t ", false},
      {"? what is this", true},
      {"?", true},
      {"!rm -rf build", false},
      {"!", false},
      {"$ ls -la", false},
      {"git status", false},
      {"Git status", false},
      {"how do I undo a commit", true},
      {"how", true},
      {"how", false, knowsHow},
      {"how do", false, knowsHow},  // a command the test knows, unless three words make a question
      {"how do i", true, knowsHow},
      {"what is in this folder > out.txt", false},
      {"why does 2 < 3", false},
      {"echo $HOME", false},
      {"what does ${x} mean", false},
      {"what is $_", false},
      {"what does $1 mean in a script", true},
      {"what costs $5", true},
      {"can you && me", false},
      {"which one `x`", false},
      {"tell me | more", false},
      {"what is $(date)", false},
      {"./x", false},
      {"./configure the build please", false},
      {"/usr/bin/env", false},
      {"~/bin/tool do it", false},
      {"the tests fail on my machine", true},
      {"alpha beta the", false},
      {"alpha beta the?", true},
      {"frobnicate", false},
      {"frobnicate?", true},
      {"frobnicate this", false},
      {"frobnicate this", false, [](std::string_view word) { return word == "frobnicate"; }},
      {"frobnicate this?", false, [](std::string_view word) { return word == "frobnicate"; }},
      {"fix main.cpp", true},
      {"fix the crash in parser.cpp", true},
      {"fix", true},
      {"make", false},
      {"make it work for me", false},
      {"it is all the same to me", true},
      {"it is the same", false},
      {"it is all that", true},
      {"it is foo bar", false},
      {"it is the --verbose mode", true},
      {"it is a build2 problem", true},
      {"  \u00a0how do I undo a commit\u2003 ", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Index::classify(c.text, c.isCommand), c.natural) << '"' << c.text << '"';
  }
}

TEST(TerminalInputCommandIndexClassify, CountsOnlyProseWordsForTheStopWordRatio) {
  // The expected ratios are written as stop words over counted words. "(The)", "\"tests,\"" and
  // "Machine!" lose their punctuation and case and give 2/3, while "--", "!!" and "42" leave
  // nothing to count and give 0.
  const struct {
    std::vector<std::string> words;
    double ratio;
  } cases[] = {
      {{}, 0.0},
      {{"the", "tests", "fail", "on", "my", "machine"}, 5.0 / 6},
      {{"alpha", "beta", "the"}, 1.0 / 3},
      {{"(The)", "\"tests,\"", "Machine!"}, 2.0 / 3},
      {{"the", "-v", "a/b", "x.y", "k=v", "v2", "...", "zeta"}, 1.0 / 2},
      {{"--", "!!", "42"}, 0.0},
      {{"\u00c9t\u00e9", "the"}, 1.0 / 2},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(Index::stopWordRatio(c.words), c.ratio) << ::testing::PrintToString(c.words);
  }
}

TEST(TerminalInputCommandIndexWords, HoldTheirListedWordsOnce) {
  // A set drops a repeated word silently, so a duplicate in a list would show as a size below the
  // number of words written there. Adding or removing a word means changing its number here.
  EXPECT_EQ(Index::shellBuiltins().size(), 41u);
  EXPECT_EQ(Index::knownCommandWords().size(), 144u);
  EXPECT_EQ(Index::questionLeadWords().size(), 41u);
  EXPECT_EQ(Index::stopWords().size(), 139u);
}

// Work submitted by the index, run when the test says.
struct HeldWork {
  std::vector<std::function<void()>> queued;
  Index::Submit submit() {
    // The returned function points at this object, so it must be neither moved nor destroyed while
    // an index can still submit. The tests declare it before the index for that reason.
    return [this](std::function<void()> work) { queued.push_back(std::move(work)); };
  }
};

Environment environmentWithPath(std::string path, const fs::path& home) {
  Environment environment;
  // Only these two variables exist in the result, so nothing from the real process leaks into a
  // scan.
  environment.variables = {{"PATH", std::move(path)}, {"HOME", home.string()}};
  return environment;
}

void makeFile(const fs::path& path, fs::perms permissions) {
  testing::writeFile(path, "#!/bin/sh\n");
  // Set after writing, since the mode may forbid writing, and set explicitly so that the umask has
  // no say.
  fs::permissions(path, permissions);
}

TEST(TerminalInputCommandIndexLookup, AnswersFromTheBuiltinsUntilTheOneScanHasMerged) {
  const testing::TemporaryFolder folder;
  const fs::path tools = folder.path() / "tools";
  const fs::path locked = folder.path() / "locked";
  fs::create_directories(tools);
  // A folder inside a scanned folder must not turn up as a command.
  fs::create_directories(tools / "FolderTool");
  fs::create_directories(locked);
  makeFile(tools / "MyTool", fs::perms::owner_all);
  makeFile(tools / "plain", fs::perms::owner_read | fs::perms::owner_write);
  makeFile(tools / "groupexec", fs::perms::owner_read | fs::perms::group_exec | fs::perms::others_exec);
  makeFile(locked / "hiddentool", fs::perms::owner_all);
  fs::create_symlink(tools / "MyTool", tools / "linkedtool");
  fs::create_symlink(folder.path() / "missing", tools / "danglingtool");
  makeFile(folder.path() / "afile", fs::perms::owner_all);
  // Locked only now, because the file inside had to be created first.
  fs::permissions(locked, fs::perms::none);

  HeldWork held;
  // The PATH starts with two empty entries and ends with a plain file and a missing folder. None
  // of these may add a name or stop the scan of the others.
  Index index(environmentWithPath("::" + tools.string() + ":" + locked.string() + ":" +
                                      (folder.path() / "afile").string() + ":" + (folder.path() / "nowhere").string(),
                                  folder.path()),
              held.submit());
  // This first lookup submits the scan, which stays in the queue. Until it runs only builtins are
  // known, so "cd" is found and "ls" is not.
  EXPECT_TRUE(index.isKnownCommand("cd"));
  EXPECT_FALSE(index.isKnownCommand("ls"));
  EXPECT_FALSE(index.isKnownCommand("mytool"));
  index.startScanIfNeeded();
  EXPECT_EQ(held.queued.size(), 1u);  // one scan however often it is asked
  // Runs the scan on this thread, so its names are merged when the loop ends.
  for (const auto& work : held.queued) work();
  // Restored so that the folder can be listed and emptied again.
  fs::permissions(locked, fs::perms::owner_all);

  const struct {
    std::string_view name;
    bool known;
  } cases[] = {
      {"ls", true},
      {"mytool", true},
      {"MyTool", false},
      {"linkedtool", true},
      {"plain", false},
      {"groupexec", true},  // any execute bit serves, as the shell would run it
      {"foldertool", false},
      {"danglingtool", false},
      {"afile", false},
      {"hiddentool", ::geteuid() == 0},  // root lists a folder without permissions
  };
  for (const auto& c : cases) EXPECT_EQ(index.isKnownCommand(c.name), c.known) << c.name;
  // Lookups after the merge must not submit a second scan.
  EXPECT_EQ(held.queued.size(), 1u);
}

TEST(TerminalInputCommandIndexLookup, ScansTheFixedFoldersAndTheHomeOnesWithoutPath) {
  const testing::TemporaryFolder folder;
  for (const char* inside : {".local/bin", ".cargo/bin", "go/bin"}) {
    fs::create_directories(folder.path() / inside);
    // The name comes from the folder above "bin", so "go/bin" gets "tool-go" and each of the three
    // folders can be told apart in the result.
    makeFile(folder.path() / inside / (std::string("tool-") + fs::path(inside).parent_path().filename().string()),
             fs::perms::owner_all);
  }
  Environment environment;
  // PATH is left out, so "sh" can only come from the fixed folders.
  environment.variables = {{"HOME", folder.path().string()}};
  const Index::Names names = Index::scanExecutables(environment);
  for (const char* name : {"tool-.local", "tool-.cargo", "tool-go", "sh"}) EXPECT_TRUE(names.contains(name)) << name;
}

TEST(TerminalInputCommandIndexLookup, AnswersFromOtherThreadsWhileTheScanRuns) {
  Index index(Environment::process(),
              [](std::function<void()> work) { BlockingPool::shared().submit(Qos::utility, std::move(work)); });
  std::vector<std::jthread> readers;
  for (int reader = 0; reader < 4; ++reader) {
    readers.emplace_back([&] {
      // "cd" is a builtin, so the answer is yes both before and after the merge, whichever moment
      // a reader hits.
      for (int i = 0; i < 2000; ++i) EXPECT_TRUE(index.isKnownCommand("cd"));
    });
  }
  // Destroying the jthreads joins them, so the readers are done before the wait below.
  readers.clear();
  index.waitForScan();
  EXPECT_TRUE(index.isKnownCommand("sh"));
}

TEST(TerminalInputCommandIndexLookup, DroppingTheIndexBeforeItsScanRunsIsHarmless) {
  HeldWork held;
  {
    Index index(Environment::process(), held.submit());
    index.startScanIfNeeded();
  }
  ASSERT_EQ(held.queued.size(), 1u);
  // The work still scans the disk, then finds its weak pointer empty and returns without merging.
  held.queued.front()();
}

std::set<std::string> linesOf(const std::string& command) {
  std::set<std::string> lines;
  FILE* const output = ::popen(command.c_str(), "r");
  std::string text;
  char buffer[4096];
  // Reads until fread returns 0, so output longer than the buffer is collected whole.
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, output)) > 0;) text.append(buffer, got);
  ::pclose(output);
  std::istringstream stream(text);
  // Lower-cased like the names from scanExecutables, so that the two sets can be compared.
  for (std::string line; std::getline(stream, line);) lines.insert(lowercased(line));
  return lines;
}

// Bash completes command names from the same folders; what it lists beside
// executables (builtins, keywords, aliases, functions) is taken out of both.
TEST(TerminalInputCommandIndexLookup, FindsWhatBashCompletesAsCommands) {
  if (::access("/bin/bash", X_OK) != 0) GTEST_SKIP() << "no bash";
  const testing::TemporaryFolder home;
  // Takes the real PATH but an empty home, so the folders inside the home add no names.
  const Environment environment = environmentWithPath(std::string(Environment::process().variable("PATH").value_or("")), home.path());
  std::string path(*environment.variable("PATH"));
  // Bash completes only from its PATH, so the fixed folders of the scan are appended here. This
  // list must stay in step with the one in executableFolders.
  for (const char* folder : {"/opt/homebrew/bin", "/usr/local/bin", "/usr/bin", "/bin", "/usr/sbin", "/sbin"}) {
    path += std::string(":") + folder;
  }
  // An emptied environment and no startup files keep the user's own aliases and functions out of
  // the result.
  const std::string bash = "env -i HOME='" + home.path().string() + "' PATH='" + path +
                           "' /bin/bash --norc --noprofile -c ";
  const std::set<std::string> excluded = linesOf(bash + "'compgen -b; compgen -k; compgen -a; compgen -A function'");
  std::set<std::string> completed = linesOf(bash + "'compgen -c'");
  // Stops here if bash listed nothing beyond the excluded names, since the comparison below would
  // then mean little.
  ASSERT_GT(completed.size(), excluded.size());
  std::erase_if(completed, [&](const std::string& name) { return excluded.contains(name); });
  ASSERT_TRUE(completed.contains("sh"));

  const Index::Names found = Index::scanExecutables(environment);
  std::set<std::string> scanned(found.begin(), found.end());
  // A name such as "echo" can be both builtin and executable, and bash's list does not say which,
  // so it must leave this side as well.
  std::erase_if(scanned, [&](const std::string& name) { return excluded.contains(name); });
  EXPECT_EQ(scanned, completed);
}

}  // namespace
}  // namespace vorlix
