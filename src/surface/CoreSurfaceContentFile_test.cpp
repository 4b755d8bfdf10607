/*
 * Checks writeContentFile, which writes the screen, the history or the selection to a file in a
 * fresh directory of the temporary folder and then copies, pastes or opens the file's path. The
 * fixture points TMPDIR at a folder of the test's own, where the directories left by a write can
 * be counted; the path is read back from the recorded clipboard writes, the io mailbox or the
 * raised actions. Later tests cover the choice of the folder and the failures, after which neither
 * a directory nor a clipboard write may remain.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "surface/TestOpener.h"
#include "surface/TestSurface.h"

namespace nimbrel::surface {
namespace {

namespace fs = std::filesystem;
using input::Binding::WriteFile;
using input::Binding::WriteFileAction;
using input::Binding::WriteFileFormat;
using Location = CoreSurface::ContentLocation;

std::string contentsOf(const fs::path& path) {
  std::ostringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}

constexpr WriteFile copy_plain{WriteFileAction::copy, WriteFileFormat::plain};

// Surfaces whose temporary folder is a test folder named with trailing slashes.
class ContentFileTest : public ::testing::Test {
 protected:
  ContentFileTest() { environment.variables["TMPDIR"] = base.path().string() + "//"; }

  // The app keeps a pointer, so a test may change the variables afterwards and the next write sees
  // them.
  void use(TestSurface& s) { s.surface->app.environment = &environment; }

  // The directories the writes left in the folder.
  std::vector<fs::path> directories() const {
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(base.path())) found.push_back(entry.path());
    return found;
  }

  // The path the last copy put on the clipboard.
  std::string copiedPath(TestSurface& s) {
    // An ASSERT cannot stand in a function that returns a value, so an empty list is reported here
    // and answered with an empty path.
    EXPECT_FALSE(s.runtime.writes.empty());
    if (s.runtime.writes.empty()) return {};
    const ClipboardWrite& write = s.runtime.writes.back();
    // The expected write is built from the text found, so this checks all but the text: the
    // standard clipboard, one text/plain entry and a false last field.
    EXPECT_EQ(write, (ClipboardWrite{Clipboard::standard, {{"text/plain", write.contents.at(0).second}}, false}));
    return write.contents.at(0).second;
  }

  nimbrel::testing::TemporaryDirectory base;
  platform::testing::TestEnvironment environment;
};

TEST_F(ContentFileTest, EachLocationAndFormatHasItsFile) {
  struct Case {
    Location location;
    WriteFileFormat emit;
    std::string name;
    std::string contents;  // or, for vt and html, a part of them
  } cases[] = {
      {Location::screen, WriteFileFormat::plain, "screen.txt", "1\n2\n3\n4 red\n5"},
      {Location::screen, WriteFileFormat::vt, "screen.txt", "\r\n4 \x1b[0m\x1b[38;2;200;10;20mred\x1b[0m\r\n"},
      {Location::screen, WriteFileFormat::html, "screen.html", "4 <div style=\"display: inline;color: rgb(200, 10, 20);\">red</div>"},
      {Location::history, WriteFileFormat::plain, "history.txt", "1\n2"},
      {Location::history, WriteFileFormat::html, "history.html", "white-space: pre;\">1\n2</div>"},
      {Location::selection, WriteFileFormat::plain, "selection.txt", "2\n3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " " + std::string(input::enumName(c.emit)));
    TestSurface s(20, 3);
    use(s);
    // Five lines on three rows push 1 and 2 into the history, so the screen cases hold all five
    // lines and the history cases two.
    s.feed("1\r\n2\r\n3\r\n4 \x1b[38;2;200;10;20mred\x1b[m\r\n5");
    ASSERT_TRUE(s.surface->setSelection(terminal::Selection::untracked(*s.screen().pages.pin({terminal::point::Tag::screen, 0, 1}),
                                                                      *s.screen().pages.pin({terminal::point::Tag::screen, 0, 2}), false)));
    s.runtime.writes.clear();
    ASSERT_TRUE(s.surface->writeContentFile(c.location, {WriteFileAction::copy, c.emit}));
    const fs::path path = copiedPath(s);
    EXPECT_EQ(path.filename(), c.name);
    EXPECT_EQ(path.parent_path().parent_path(), base.path());
    EXPECT_EQ(path.parent_path().filename().string().size(), 22u);
    if (c.emit == WriteFileFormat::plain) {
      EXPECT_EQ(contentsOf(path), c.contents);
    } else {
      EXPECT_THAT(contentsOf(path), ::testing::HasSubstr(c.contents));
    }
    fs::remove_all(path.parent_path());
  }
}

// Having nothing to write is a success. The last case first scrolls two lines off the primary
// screen, so a history exists, but not for the alternate screen that is then active.
TEST_F(ContentFileTest, NothingToWriteLeavesNoDirectory) {
  struct Case {
    const char* name;
    Location location;
    std::string_view output;
  } cases[] = {
      {"no selection", Location::selection, "some text"},
      {"no scrollback", Location::history, "1\r\n2"},
      {"alternate screen", Location::history, "1\r\n2\r\n3\r\n4\r\n5\x1b[?1049h"},
  };
  for (const Case& c : cases) {
    TestSurface s(10, 3);
    use(s);
    s.feed(c.output);
    EXPECT_TRUE(s.surface->writeContentFile(c.location, copy_plain)) << c.name;
    EXPECT_THAT(directories(), ::testing::IsEmpty()) << c.name;
    EXPECT_THAT(s.runtime.writes, ::testing::IsEmpty()) << c.name;
  }
}

TEST_F(ContentFileTest, PasteTypesExactlyThePathUnlessReadOnly) {
  TestSurface s(10, 3);
  use(s);
  s.feed("text");
  ASSERT_TRUE(s.surface->writeContentFile(Location::screen, {WriteFileAction::paste, WriteFileFormat::plain}));
  ASSERT_EQ(directories().size(), 1u);
  const std::string path = (directories()[0] / "screen.txt").string();
  ASSERT_GT(path.size(), termio::IoMessage::max_small_write);  // sent as an allocated copy
  std::optional<termio::IoMessage> sent = s.surface->io_mailbox.pop();
  ASSERT_TRUE(sent);
  ASSERT_EQ(sent->tag(), termio::IoMessage::Tag::write_alloc);
  // No newline or quoting may be added: in a shell, a newline would run the path as a command.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent->write_alloc.data), sent->write_alloc.len), path);
  termio::dispose(*sent);
  EXPECT_FALSE(s.surface->io_mailbox.pop());

  s.surface->readonly = true;
  ASSERT_TRUE(s.surface->writeContentFile(Location::screen, {WriteFileAction::paste, WriteFileFormat::plain}));
  EXPECT_FALSE(s.surface->io_mailbox.pop());
  EXPECT_EQ(directories().size(), 2u);  // written all the same
}

TEST_F(ContentFileTest, OpenRunsTheOpenerWithThePath) {
  for (const WriteFileFormat emit : {WriteFileFormat::plain, WriteFileFormat::html}) {
    TestSurface s(10, 3);
    TestOpener opener;
    // The opener's environment replaces the fixture's, so TMPDIR has to be set in it as well.
    opener.environment.variables["TMPDIR"] = base.path().string();
    s.surface->app.environment = &opener.environment;
    s.feed("text");
    ASSERT_TRUE(s.surface->writeContentFile(Location::screen, {WriteFileAction::open, emit}));
    const auto raised = s.runtime.actionsTagged(NIMBREL_ACTION_OPEN_URL);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].action.action.open_url.kind,
              emit == WriteFileFormat::html ? NIMBREL_OPEN_URL_KIND_HTML : NIMBREL_OPEN_URL_KIND_TEXT);
    EXPECT_EQ(opener.arguments(), std::vector<std::string>{raised[0].texts.at(0)});
    EXPECT_EQ(fs::path(raised[0].texts.at(0)).parent_path().parent_path(), base.path());
  }
}

TEST_F(ContentFileTest, TwoWritesGiveTwoDirectories) {
  TestSurface s(10, 3);
  use(s);
  // Nothing was fed, yet an empty screen is still written, unlike an empty selection or history.
  ASSERT_TRUE(s.surface->writeContentFile(Location::screen, copy_plain));
  ASSERT_TRUE(s.surface->writeContentFile(Location::screen, copy_plain));
  EXPECT_EQ(directories().size(), 2u);
  EXPECT_NE(s.runtime.writes.at(0), s.runtime.writes.at(1));
}

TEST_F(ContentFileTest, TheFolderComesFromTmpWithoutTmpdirAndIsTmpWithoutEither) {
  TestSurface s(10, 3);
  use(s);
  environment.variables = {{"TMP", base.path().string() + "/"}};
  ASSERT_TRUE(s.surface->writeContentFile(Location::screen, copy_plain));
  EXPECT_EQ(fs::path(copiedPath(s)).parent_path().parent_path(), base.path());

  environment.variables.clear();
  ASSERT_TRUE(s.surface->writeContentFile(Location::screen, copy_plain));
  const fs::path path = copiedPath(s);
  // /tmp may be a symbolic link, as on macOS; the copied path is expected with the link resolved.
  EXPECT_EQ(path.parent_path().parent_path(), fs::canonical("/tmp"));
  EXPECT_TRUE(fs::exists(path));
  // This directory lies outside the test's folder, so it is removed by hand.
  fs::remove_all(path.parent_path());
}

TEST_F(ContentFileTest, TooLongAFolderOrPathFailsWithoutLeavingADirectory) {
  TestSurface s(10, 3);
  use(s);
  environment.variables["TMPDIR"] = "/" + std::string(1023, 'x');
  EXPECT_EQ(s.surface->writeContentFile(Location::screen, copy_plain), fail(Error::NameTooLong));

  // A folder that fits, whose files' paths do not: 24 bytes short of 1024.
  fs::path deep = base.path();
  while (deep.string().size() < 1000 - 201) deep /= std::string(200, 'd');
  // The 1 is the separator. A base of 30 bytes grows by 201 a step to 834, and a slash with 165
  // letters makes 1000. A slash and the directory's 22 characters still give 1023, but
  // "/screen.txt" brings the path to 1034.
  deep /= std::string(1000 - deep.string().size() - 1, 'e');
  ASSERT_EQ(deep.string().size(), 1000u);
  fs::create_directories(deep);
  environment.variables["TMPDIR"] = deep.string();
  EXPECT_EQ(s.surface->writeContentFile(Location::screen, copy_plain), fail(Error::NameTooLong));
  EXPECT_TRUE(fs::is_empty(deep));
  EXPECT_THAT(s.runtime.writes, ::testing::IsEmpty());
}

// Files may not grow at all: the first write of the file fails.
TEST_F(ContentFileTest, AFailingWriteRemovesTheDirectory) {
  TestSurface s(10, 3);
  use(s);
  s.feed("text");
  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
  // Only the soft limit drops. An unprivileged process cannot raise a lowered hard limit again,
  // and the old limit has to come back below.
  const rlimit none{.rlim_cur = 0, .rlim_max = limit.rlim_max};
  // By default SIGXFSZ ends the process; ignored, it lets the write fail with an error instead.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
  // The result is checked only after the limit is restored, since a failure report going to a file
  // could not be written either.
  const Result<void> written = s.surface->writeContentFile(Location::screen, copy_plain);
  ::setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(written, fail(Error::WriteFailed));
  EXPECT_THAT(directories(), ::testing::IsEmpty());
  EXPECT_THAT(s.runtime.writes, ::testing::IsEmpty());
}

}  // namespace
}  // namespace nimbrel::surface
