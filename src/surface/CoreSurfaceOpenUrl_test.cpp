/*
 * Checks which URLs may go to the system's opener and how CoreSurface::openUrl reaches it. openUrl
 * asks the application first; if that declines, it logs a warning, tests the URL with
 * systemOpenerMayOpen and only then starts the opener found through PATH. The tests steer this
 * with the runtime's answer and with a TestOpener, whose environment replaces the surface's, and
 * read the outcome from the result, the captured log and the arguments the opener received.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/LogCapture.h"
#include "surface/SystemOpener.h"
#include "surface/TestOpener.h"
#include "surface/TestSurface.h"

namespace nimbrel::surface {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Strings = std::vector<std::string>;

// Logged before the URL is checked, so it comes first for refused URLs as well as for opened ones.
constexpr std::string_view fallback_warning =
    "warning(surface): apprt did not handle open URL action, falling back to default opener";

// Files of every kind the opener is or is not given, in a folder of their own.
class OpenerFiles {
 public:
  // tool.sh is executable for its owner and group-runs (0650) for its group only, so a check of
  // the owner's bit alone would miss the second. The two desktop entries differ in letter case,
  // and innocent.txt hides one behind a link.
  OpenerFiles() {
    make("notes.txt", 0644);
    make("with space.txt", 0600);
    make("tool.sh", 0744);
    make("group-runs", 0650);
    make("launcher.desktop", 0644);
    make("Launcher.DESKTOP", 0644);
    fs::create_symlink(folder / "launcher.desktop", folder.path() / "innocent.txt");
    fs::create_directory(folder.path() / "dir");
  }
  std::string operator/(const std::string& name) const { return folder / name; }

  nimbrel::testing::TemporaryDirectory folder;

 private:
  void make(const std::string& name, mode_t mode) {
    // The temporary stream closes at the end of this statement, before the mode is set. chmod then
    // gives the exact bits, which the umask would otherwise cut.
    std::ofstream(folder / name) << "x";
    ::chmod((folder / name).c_str(), mode);
  }
};

// File URLs are judged by their decoded path: %2E turns launcher%2Edesktop into a desktop entry,
// while a cut-off %2 or a %00 is refused. The last case gives its length, 19 characters plus a NUL
// and an x, because a plain literal would end at the NUL and pass as a good URL.
TEST(SystemOpenerTest, OnlyWebAndMailUrlsAndPlainFilesAreOpened) {
  const OpenerFiles files;
  const std::string folder = files.folder.path().string();
  struct Case {
    std::string url;
    bool opened;
  } cases[] = {
      {"https://example.com/a?b=1#c", true},
      {"http://example.com", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"ftp://example.com/file", true},
      {"mailto:someone@example.com", true},
      {files / "notes.txt", true},
      {"file://" + files / "notes.txt", true},
      {"file://localhost" + files / "notes.txt", true},
      {"file://" + folder + "/with%20space.txt", true},
      {"-", false},
      {"--help", false},
      {"-https://example.com", false},
      {"", false},
      {"javascript:alert(1)", false},
      {"smb://host/share", false},
      {"ssh://host", false},
      {"notes.txt", false},  // relative
      {files / "tool.sh", false},
      {files / "group-runs", false},
      {"file://" + files / "tool.sh", false},
      {files / "launcher.desktop", false},
      {files / "Launcher.DESKTOP", false},
      {"file://" + folder + "/launcher%2Edesktop", false},
      {files / "innocent.txt", false},  // a link to a desktop entry
      {files / "dir", false},
      {files / "missing.txt", false},
      {"file://otherhost" + files / "notes.txt", false},
      {"file://" + files / "notes.txt" + "?x", false},
      {"file://" + folder + "/notes%2", false},
      {"file://" + folder + "/notes.txt%00.desktop", false},
      {std::string("https://example.com\0x", 21), false},
  };
  for (const Case& c : cases) EXPECT_EQ(systemOpenerMayOpen(c.url), c.opened) << c.url;
}

class OpenUrlTest : public ::testing::Test {
 protected:
  // Only the address is stored, so the opener has to outlive every openUrl call made on the
  // surface.
  void use(TestSurface& s, const TestOpener& opener) { s.surface->app.environment = &opener.environment; }
};

TEST_F(OpenUrlTest, AnApplicationThatOpensTheUrlStartsNoProcess) {
  TestSurface s(10, 2);
  TestOpener opener;
  opener.environment.variables["PATH"] = "/nonexistent";  // a start would fail with FileNotFound
  use(s, opener);
  s.runtime.answers[NIMBREL_ACTION_OPEN_URL] = true;
  const nimbrel::testing::LogCapture captured;
  EXPECT_TRUE(s.surface->openUrl("https://example.com", OpenUrl::Kind::html));
  const auto raised = s.runtime.actionsTagged(NIMBREL_ACTION_OPEN_URL);
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].texts, Strings{"https://example.com"});
  EXPECT_EQ(raised[0].action.action.open_url.kind, NIMBREL_OPEN_URL_KIND_HTML);
  EXPECT_THAT(captured.lines(), ::testing::IsEmpty());

  // The counterpart: with the same PATH but the application declining, the start is attempted and
  // fails. This shows that the success above came without a process.
  s.runtime.answers[NIMBREL_ACTION_OPEN_URL] = false;
  EXPECT_EQ(s.surface->openUrl("https://example.com", OpenUrl::Kind::html), fail(Error::FileNotFound));
}

// One argument equal to the URL means that spaces, & and # were not split or interpreted, and that
// %20 was passed on undecoded.
TEST_F(OpenUrlTest, TheOpenerReceivesExactlyTheUrl) {
  const OpenerFiles files;
  // The first element is spelled as std::string because a braced list in a range-for needs
  // elements of one type.
  for (const std::string& url : {std::string("https://example.com/a b?c=1&d=2#e"), files / "with space.txt",
                                "file://" + files.folder.path().string() + "/with%20space.txt"}) {
    TestSurface s(10, 2);
    const TestOpener opener;
    use(s, opener);
    const nimbrel::testing::LogCapture captured;
    EXPECT_TRUE(s.surface->openUrl(url, OpenUrl::Kind::text));
    EXPECT_EQ(opener.arguments(), Strings{url});
    EXPECT_THAT(captured.lines(), ElementsAre(fallback_warning));
  }
}

// A refusal is a success for the caller and shows only in the log. With this PATH an attempted
// start would return an error instead.
TEST_F(OpenUrlTest, WhatTheOpenerMightRunIsRefusedWithAWarning) {
  const OpenerFiles files;
  for (const std::string& url : {std::string("-h"), files / "tool.sh", files / "launcher.desktop"}) {
    TestSurface s(10, 2);
    TestOpener opener;
    opener.environment.variables["PATH"] = "/nonexistent";  // a start would fail with FileNotFound
    use(s, opener);
    const nimbrel::testing::LogCapture captured;
    EXPECT_TRUE(s.surface->openUrl(url, OpenUrl::Kind::unknown));
    EXPECT_THAT(captured.lines(), ElementsAre(fallback_warning, HasSubstr("warning(os-open): not opening url=" + url)));
  }
}

// The opener leaves a program running that holds what it inherited; its
// thread must not wait for that program, only for the opener.
TEST_F(OpenUrlTest, TheJobEndsWhenTheOpenerExitsWhateverItLeftRunning) {
  TestSurface s(10, 2);
  // The sleep inherits the script's open descriptors and outlives it. Its process id goes to the
  // folder above the script's own, and status 3 marks the script's exit in the log.
  const TestOpener opener("sleep 10 &\necho $! > \"$(dirname \"$0\")/../sleeper\"\nexit 3");
  use(s, opener);
  const nimbrel::testing::LogCapture captured;
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(s.surface->openUrl("https://example.com", OpenUrl::Kind::unknown));
  const std::string ended = "warning(os-open): xdg-open exited with status=3";
  // openUrl returns before the opener has ended, so the log is polled. The limit of 5 seconds is
  // below the sleep's 10, so a job that waited for the sleeper would miss it.
  while (!std::ranges::count(captured.lines(), ended) && std::chrono::steady_clock::now() - started < std::chrono::seconds(5)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_THAT(captured.lines(), Contains(ended));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  int sleeper = 0;
  std::ifstream(opener.folder / "sleeper") >> sleeper;
  // The id stays 0 if the file could not be read, and kill with 0 would signal the test's own
  // process group.
  if (sleeper > 0) ::kill(sleeper, SIGTERM);
}

}  // namespace
}  // namespace nimbrel::surface
