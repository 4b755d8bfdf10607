/*
 * Tests the path from a token on screen to a running editor, one stage at a time: parsing against
 * real files in a temporary folder, the argument forms per editor, the quoting as a real shell
 * reads it, and the choice between editor and default application. The tests of that choice record
 * launches and opened URLs instead of starting anything. The last test leaves the launch function
 * at its default and lets a small script stand for the editor, so the stages also run together.
 */
#include "terminal/addons/EditorOpener.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/TemporaryFolder.h"
#include "bridge/OpenURL.h"

namespace vorlix {
namespace {

using EditorOpener::FileLocation;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::writeFile;

// Both ways of opening add to one list, so an empty list shows that neither was used.
struct RecordingOpener final : URLOpener {
  void openWithApplication(const std::string& url, const std::string&) override { opened.push_back(url); }
  void openWithDefaultHandler(const std::string& url) override { opened.push_back(url); }
  std::vector<std::string> opened;
};

// A pane folder holding the files the tokens name, a home folder and an
// account "someone" with a home of its own.
class EditorOpenerParse : public ::testing::Test {
 protected:
  EditorOpenerParse() {
    // "a:b" and "x:1" have colons in their names, to show that only trailing numbers are taken off
    // a token.
    for (const auto& file : {pane / "src/main.c", pane / "a:b", pane / "x:1", home / "notes.txt",
                             other_home / "todo.txt"}) {
      std::filesystem::create_directories(file.parent_path());
      writeFile(file, "text\n");
    }
    // The lookup refers to this environment rather than to a copy, so a value set after its
    // construction is still seen.
    environment.variables["HOME"] = home.string();
  }

  std::optional<FileLocation> parsed(std::string_view token, std::optional<std::string_view> relativeTo) const {
    return EditorOpener::parse(token, relativeTo, lookup);
  }

  // Members are built in the order declared: the three paths need the folder, and the lookup needs
  // the environment.
  testing::TemporaryFolder folder;
  const std::filesystem::path pane = folder.path() / "pane";
  const std::filesystem::path home = folder.path() / "home";
  const std::filesystem::path other_home = folder.path() / "someone";
  Environment environment;
  EditorOpener::Lookup lookup{
      .environment = environment,
      .homeOfUser = [this](std::string_view user) -> std::optional<std::string> {
        // Only this one account exists, so the tests do not depend on the accounts of the machine
        // they run on.
        if (user == "someone") return other_home.string();
        return std::nullopt;
      }};
};

TEST_F(EditorOpenerParse, TokensNameExistingFilesWithTheirLineAndColumn) {
  struct Case {
    std::string token;
    std::filesystem::path file;
    std::optional<std::int64_t> line;
    std::optional<std::int64_t> column;
  };
  // In "\"<'src/main.c:9'>\"" three kinds of wrapping are trimmed at once. In "x:1:2:3" the last
  // two numbers are column and line, which leaves "x:1" as the file. A minus sign is accepted, so
  // "-3" comes through as the line.
  const std::vector<Case> cases{
      {"src/main.c:42:7", pane / "src/main.c", 42, 7},
      {"src/main.c", pane / "src/main.c", std::nullopt, std::nullopt},
      {"(src/main.c:42)", pane / "src/main.c", 42, std::nullopt},
      {"\"<'src/main.c:9'>\"", pane / "src/main.c", 9, std::nullopt},
      {"src/main.c:+5", pane / "src/main.c", 5, std::nullopt},
      {"src/main.c:-3:+7", pane / "src/main.c", -3, 7},
      {"a:b:12", pane / "a:b", 12, std::nullopt},
      {"x:1:2:3", pane / "x:1", 2, 3},
      {"~/notes.txt:3", home / "notes.txt", 3, std::nullopt},
      {"~", home, std::nullopt, std::nullopt},
      {"~someone/todo.txt:1:2", other_home / "todo.txt", 1, 2},
      {(pane / "src/main.c:4").native(), pane / "src/main.c", 4, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    const std::optional<FileLocation> location = parsed(c.token, pane.native());
    ASSERT_TRUE(location.has_value());
    EXPECT_EQ(location->url, fileURL(c.file));
    // Turning the URL back into a path must give the file that the URL was made from.
    EXPECT_EQ(EditorOpener::pathOf(*location), c.file.string());
    EXPECT_EQ(location->line, c.line);
    EXPECT_EQ(location->column, c.column);
  }
}

TEST_F(EditorOpenerParse, TokensThatNameNoExistingFileGiveNothing) {
  // Where the last part is no valid number, the whole token is looked up as a file name, and no
  // such file was created. For "src/missing.c:3" the number is read and the file is what is
  // missing. The unknown account leaves its path as written, which names nothing either.
  for (const std::string_view token : {
           "src/main.c:42:",                        // the trailing colon stays in the path
           "src/main.c:4x",                         // not a number
           "src/main.c:+-5",
           "src/main.c:-",
           "src/main.c:99999999999999999999",       // too large for a line
           "src/main.c:1 ",                         // a space is not trimmed
           "src/missing.c:3",
           "~nobody-here/todo.txt",
       }) {
    SCOPED_TRACE(token);
    EXPECT_EQ(parsed(token, pane.native()), std::nullopt);
  }
}

TEST_F(EditorOpenerParse, AFileURLTokenNeedNotExist) {
  // The extra parentheses keep the macro from taking the commas inside the braces as separate
  // arguments.
  EXPECT_EQ(parsed("file:///abs/path:5", pane.native()), (FileLocation{"file:///abs/path", 5, std::nullopt}));
  // The numbers come off, but "%20" stays encoded, because a URL token is passed on as written.
  EXPECT_EQ(parsed("file:///abs/path%20x:5:6", std::nullopt), (FileLocation{"file:///abs/path%20x", 5, 6}));
  // Not a URL, so it is looked up as a path, and there is none.
  EXPECT_EQ(parsed("file:///abs/pa th:5", pane.native()), std::nullopt);
  // "zz" are not hex digits, so this is no URL and falls through to the file lookup.
  EXPECT_EQ(parsed("file:///abs/bad%zz", pane.native()), std::nullopt);
}

TEST_F(EditorOpenerParse, WithoutAPaneFolderARelativePathIsTakenAsWritten) {
  // Relative to the test's working folder, which is where a path without a pane folder is looked
  // up.
  const std::filesystem::path relative = std::filesystem::relative(pane / "src/main.c");
  ASSERT_TRUE(relative.is_relative());
  // No folder and an empty folder must behave the same.
  for (const std::optional<std::string_view> folder : {std::optional<std::string_view>(), std::optional<std::string_view>("")}) {
    const std::optional<FileLocation> location = parsed(relative.string() + ":8", folder);
    ASSERT_TRUE(location.has_value());
    EXPECT_EQ(location->line, 8);
    // Compares the files themselves, since the absolute path may still hold ".." parts and so
    // differ as text.
    EXPECT_TRUE(std::filesystem::equivalent(EditorOpener::pathOf(*location), pane / "src/main.c"));
  }
  // The same token is found when the pane folder is given; here it is looked up below the working
  // folder.
  EXPECT_EQ(parsed("src/main.c:42:7", std::nullopt), std::nullopt);
}

TEST(EditorOpenerArguments, EachEditorGetsTheLineAndColumnInItsOwnForm) {
  struct Case {
    std::string_view command;
    std::optional<std::int64_t> line;
    std::optional<std::int64_t> column;
    std::vector<std::string> arguments;
  };
  // "/usr/local/bin/Cursor" shows that folder and case are ignored, and "/usr/bin/nvim/" that a
  // trailing slash is. "nano" and "code -w" are not in the table, so they get path and line
  // without the column. Without a line each command gets the bare path.
  const std::vector<Case> cases{
      {"code", 42, 7, {"--goto", "/d/m.c:42:7"}},
      {"code-insiders", 42, std::nullopt, {"--goto", "/d/m.c:42"}},
      {"/usr/local/bin/Cursor", 1, 2, {"--goto", "/d/m.c:1:2"}},
      {"windsurf", 3, 4, {"--goto", "/d/m.c:3:4"}},
      {"subl", 42, 7, {"/d/m.c:42:7"}},
      {"sublime_text", 42, std::nullopt, {"/d/m.c:42"}},
      {"vim", 42, 7, {"+42", "/d/m.c"}},
      {"/usr/bin/nvim/", 42, std::nullopt, {"+42", "/d/m.c"}},
      {"vi", 1, 1, {"+1", "/d/m.c"}},
      {"mvim", 2, 1, {"+2", "/d/m.c"}},
      {"emacsclient", 42, 7, {"+42:7", "/d/m.c"}},
      {"emacs", 42, std::nullopt, {"+42", "/d/m.c"}},
      {"nano", 42, 7, {"/d/m.c:42"}},
      {"code -w", 42, 7, {"/d/m.c:42"}},
      {"code", std::nullopt, std::nullopt, {"/d/m.c"}},
      {"vim", std::nullopt, std::nullopt, {"/d/m.c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Only line and column are read from the location; the path comes from its own argument.
    EXPECT_EQ(EditorOpener::editorArguments(c.command, "/d/m.c", FileLocation{"file:///d/m.c", c.line, c.column}),
              c.arguments);
  }
}

// The shell itself splits the line back into the words.
TEST(EditorOpenerQuoting, TheShellReadsBackEveryWordIntact) {
  testing::TemporaryFolder folder;
  // printf repeats its format for every further word, so each word comes out on a line of its own.
  // No word holds a newline, which keeps lines and words in step.
  const std::vector<std::string> words{"printf", "%s\\n", "it's", "'", "''", "a b", "$HOME", "`id`", "x;y|z", "", "\\'"};
  const std::filesystem::path out = folder.path() / "out";
  ProcessRunner::Spec spec;
  spec.launchPath = "/bin/sh";
  spec.arguments = {"-c", EditorOpener::quotedCommandLine(words) + " >'" + out.string() + "'"};
  spec.timeout = 10;
  const ProcessRunner::Result result = ProcessRunner::run(spec, ProcessRunner::OutputHandling::collect());
  ASSERT_EQ(result.exitCode, 0) << result.stderrOutput;
  // Leaves out the command and its format, which are not printed.
  std::vector<std::string> expected(words.begin() + 2, words.end());
  std::string printed = testing::readFile(out).value_or("");
  std::vector<std::string> lines;
  // Two newlines in a row give an empty string, which is how the empty word is found again.
  for (std::size_t start = 0; start < printed.size();) {
    const auto end = printed.find('\n', start);
    lines.push_back(printed.substr(start, end - start));
    start = end + 1;
  }
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(EditorOpener::quotedCommandLine({"code", "it's"}), "'code' 'it'\\''s'");
}

class EditorOpenerOpen : public ::testing::Test {
 protected:
  // Replaces all three defaults, so neither the process's environment nor its installed opener is
  // consulted. The launch function reads launch_succeeds when it is called, so a test may change
  // it between launches.
  EditorOpener::Opening opening() {
    return {.environment = environment, .opener = &opener, .launch = [this](const ProcessRunner::Spec& spec) {
              launched.push_back(spec);
              return launch_succeeds;
            }};
  }

  Environment environment;
  RecordingOpener opener;
  std::vector<ProcessRunner::Spec> launched;
  bool launch_succeeds = true;
  // The file need not exist, because open() does not look at the disk.
  const FileLocation location{fileURL("/d/src/main.c"), 42, 7};
};

TEST_F(EditorOpenerOpen, TheEditorRunsThroughALoginShellWithEveryWordQuoted) {
  // The blanks around the name must be gone from the quoted command.
  environment.variables["EDITOR"] = " code\t";
  EditorOpener::open(location, opening());
  ASSERT_EQ(launched.size(), 1U);
  const ProcessRunner::Spec& spec = launched[0];
  EXPECT_EQ(spec.launchPath, "/bin/sh");
  EXPECT_THAT(spec.arguments, ElementsAre("-l", "-c", "'code' '--goto' '/d/src/main.c:42:7'"));
  // open() leaves these fields alone, so they must still hold their defaults.
  EXPECT_EQ(spec.cwd, std::nullopt);
  EXPECT_THAT(spec.extraEnvironment, IsEmpty());
  EXPECT_FALSE(spec.replaceEnvironment);
  EXPECT_THAT(spec.unsetEnvironment, IsEmpty());
  EXPECT_EQ(spec.stdin, std::nullopt);
  EXPECT_EQ(spec.timeout, 60);
  EXPECT_EQ(spec.outputCap, 65'536);
  EXPECT_TRUE(spec.mergeStderr);
  EXPECT_THAT(opener.opened, IsEmpty());
}

TEST_F(EditorOpenerOpen, VisualWinsOverEditorEvenWhenEmpty) {
  environment.variables["VISUAL"] = "vim";
  environment.variables["EDITOR"] = "code";
  EditorOpener::open(location, opening());
  ASSERT_EQ(launched.size(), 1U);
  EXPECT_EQ(launched[0].arguments.back(), "'vim' '+42' '/d/src/main.c'");

  launched.clear();
  // Trimmed to nothing, yet still chosen over EDITOR, which holds "code" here; so the default
  // application opens the file.
  environment.variables["VISUAL"] = " \t";
  EditorOpener::open(location, opening());
  EXPECT_THAT(launched, IsEmpty());
  EXPECT_THAT(opener.opened, ElementsAre(location.url));
}

TEST_F(EditorOpenerOpen, WithoutAnEditorOrALaunchTheDefaultApplicationOpensTheFile) {
  EditorOpener::open(location, opening());
  EXPECT_THAT(launched, IsEmpty());
  environment.variables["EDITOR"] = "emacsclient";
  // The launch is still attempted and recorded, but reports failure, which sends the URL to the
  // opener a second time.
  launch_succeeds = false;
  EditorOpener::open(location, opening());
  EXPECT_EQ(launched.size(), 1U);
  EXPECT_THAT(opener.opened, ElementsAre(location.url, location.url));
}

TEST_F(EditorOpenerOpen, OnlyATokenNamingAFileOpens) {
  testing::TemporaryFolder folder;
  writeFile(folder.path() / "main.c", "");
  environment.variables["EDITOR"] = "vim";
  // The account lookup keeps its default, which does not matter here as neither token begins with
  // "~".
  const EditorOpener::Lookup lookup{.environment = environment};
  EXPECT_FALSE(EditorOpener::openToken("missing.c:3", folder.path().native(), lookup, opening()));
  // A token that fails to parse must not reach the launch function.
  EXPECT_THAT(launched, IsEmpty());
  EXPECT_TRUE(EditorOpener::openToken("main.c:3", folder.path().native(), lookup, opening()));
  ASSERT_EQ(launched.size(), 1U);
  EXPECT_EQ(launched[0].arguments.back(), "'vim' '+3' '" + (folder.path() / "main.c").string() + "'");
}

// A real shell runs a recording editor named "code", which needs no
// waiting for; the path holds a single quote and a space.
TEST(EditorOpenerLaunch, TheEditorReceivesThePathIntact) {
  testing::TemporaryFolder folder;
  const std::filesystem::path bin = folder.path() / "bin";
  const std::filesystem::path record = folder.path() / "record";
  const std::filesystem::path file = folder.path() / "it's here" / "main.c";
  std::filesystem::create_directories(bin);
  std::filesystem::create_directories(file.parent_path());
  writeFile(file, "int main;\n");
  // The script writes its arguments to a temporary file and then renames it, so once the record
  // exists it is complete.
  writeFile(bin / "recorder", "#!/bin/sh\nprintf '%s\\n' \"$@\" >\"$0.tmp\" && mv \"$0.tmp\" '" + record.string() + "'\n");
  // The shell can only run the script if it is executable.
  std::filesystem::permissions(bin / "recorder", std::filesystem::perms::owner_all);
  // The link's name decides the argument form: the last component "code" selects "--goto".
  std::filesystem::create_symlink(bin / "recorder", bin / "code");

  Environment environment;
  environment.variables["EDITOR"] = (bin / "code").string();
  const std::optional<FileLocation> location =
      EditorOpener::parse("main.c:42:7", file.parent_path().native(), {.environment = environment});
  ASSERT_TRUE(location.has_value());
  RecordingOpener opener;
  // No launch function is given, so the default one starts a real login shell.
  EditorOpener::open(*location, {.environment = environment, .opener = &opener});

  using namespace std::chrono_literals;
  // The launch returns before the editor has finished, so the test polls for the record, for up to
  // 200 times 50 ms, or 10 seconds.
  for (int tries = 0; tries < 200 && !std::filesystem::exists(record); ++tries) std::this_thread::sleep_for(50ms);
  EXPECT_EQ(testing::readFile(record), "--goto\n" + file.string() + ":42:7\n");
  EXPECT_THAT(opener.opened, IsEmpty());
}

}  // namespace
}  // namespace vorlix
