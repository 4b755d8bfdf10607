/*
 * Runs whole command lines through the new-window action. The first test takes collect and
 * addWorkingDirectory together and compares the final argument list; the other two call run and
 * compare its exit code and message. The fixture owns the temporary folders and the storage behind
 * the iterator's words, so both last as long as the test.
 */
#include "cli/NewWindow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/TestWriters.h"
#include "platform/TestEnvironment.h"
#include "support/TemporaryDirectory.h"

namespace nimbrel::cli::newWindow {
namespace {

using ::testing::ElementsAreArray;

// A working directory "work" with a folder "relative".
class NewWindow : public ::testing::Test {
 protected:
  NewWindow() { environment.variables = {{"HOME", directory.path().string()}}; }

  // Called from the initializer of `working`. It creates the folders first, because a directory
  // has to exist to be opened.
  platform::Directory openWork() const {
    std::filesystem::create_directories(directory / "work/relative");
    return *platform::Directory::open(directory / "work");
  }

  // Over the words after the program path.
  platform::ArgIterator wordsOf(std::vector<std::string> words) {
    // Stored before any c_str() is taken: a short string may keep its bytes inside the object, so
    // pointers taken before a move could dangle.
    words_ = std::move(words);
    // Fills the place of the program path, which is not one of the words.
    pointers_ = {"nimbrel"};
    for (const std::string& word : words_) pointers_.push_back(word.c_str());
    return *platform::ArgIterator::init(heapAllocator(), pointers_);
  }

  Surroundings surroundings() const { return {environment, working}; }

  testing::TemporaryDirectory directory;
  platform::testing::TestEnvironment environment;
  // Must stay below `directory`: members are initialized in the order of declaration, and openWork
  // uses it.
  const platform::Directory working = openWork();
  const std::string here = "--working-directory=" + directory / "work";

 private:
  std::vector<std::string> words_;
  std::vector<const char*> pointers_;
};

TEST_F(NewWindow, CollectsTheWordsForTheNewWindow) {
  struct Case {
    std::vector<std::string> words;
    std::vector<std::string> arguments;
    std::optional<std::string> class_ = std::nullopt;
  };
  // `here` leads the expected list unless a word before "-e" was forwarded with a resolved path.
  // The "home" row keeps it, since such a word does not set working_directory_forwarded.
  const Case cases[] = {
      {{}, {here}},
      // Help words are the new window's, not the action's.
      {{"--help", "-h"}, {here, "--help", "-h"}},
      {{"+new-window", "+other", "--font-size=13"}, {here, "--font-size=13"}},
      // "home" is not a directory of this side: this side's still goes first.
      {{"--working-directory= home "}, {here, "--working-directory= home "}},
      {{"--title=a", "--working-directory=relative"}, {"--title=a", here + "/relative"}},
      {{"--class= one", "--class=two\t", "--title=a"}, {here, "--title=a"}, "two"},
      // After "-e" every word is the command's.
      {{"-e", "vim", "--working-directory=missing", "+10", "--class=x"},
       {here, "-e", "vim", "--working-directory=missing", "+10", "--class=x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.empty() ? "" : c.words.front());
    config::Arena memory;
    platform::ArgIterator words = wordsOf(c.words);
    Result<Request> request = collect(memory, words, surroundings());
    ASSERT_TRUE(request);
    ASSERT_TRUE(addWorkingDirectory(memory, *request, surroundings()));
    for (const std::string_view argument : request->arguments.items())
      EXPECT_EQ(argument.data()[argument.size()], '\0');
    EXPECT_THAT(request->arguments.items(), ElementsAreArray(c.arguments));
    EXPECT_EQ(request->options.class_, c.class_);
  }
}

TEST_F(NewWindow, AlwaysReportsThatItIsNotSupported) {
  // A help word, a kept word, a resolved one and a command all end in the same message, as does an
  // empty command line.
  for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
           {}, {"--help"}, {"--working-directory=home"}, {"--working-directory=relative", "-e", "top"}}) {
    SCOPED_TRACE(words.empty() ? "" : words.front());
    platform::ArgIterator arguments = wordsOf(words);
    input::testing::StringWriter err;
    EXPECT_EQ(run(arguments, surroundings(), err), 1);
    EXPECT_EQ(err.text, "new-window is not supported on this platform.\n");
  }
}

TEST_F(NewWindow, ABadWordIsReportedAsAParsingError) {
  struct Case {
    std::string word;
    std::string_view error;
  };
  // The second path is over 1024 bytes once joined to the home, so it fails before the disk is
  // asked whether it exists.
  const Case cases[] = {
      {"--working-directory=missing", "FileNotFound"},
      {"--working-directory=~/" + std::string(1100, 'x'), "BufferTooSmall"},
  };
  for (const Case& c : cases) {
    // The bad word stands before "-e"; behind it, it would be kept unread and cause no error.
    platform::ArgIterator arguments = wordsOf({"--title=a", c.word, "-e", "top"});
    input::testing::StringWriter err;
    EXPECT_EQ(run(arguments, surroundings(), err), 1);
    EXPECT_EQ(err.text, "Error parsing args: error." + std::string(c.error) + "\n");
  }
}

}  // namespace
}  // namespace nimbrel::cli::newWindow
