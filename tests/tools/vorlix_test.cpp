// The application's start through the built program: which log lines reach
// standard error, with and without an action, and how the process ends; the
// font list against fc-list; the crash reports' listing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "RunCommand.h"
#include "VorlixRun.h"
#include "support/TemporaryDirectory.h"

namespace {

using nimbrel::tools::testing::runCommand;
using ::testing::HasSubstr;

struct StartCase {
  const char* nimbrel_log;  // null: unset
  const char* arguments;
  int status;
  std::vector<std::string> shown;   // on standard error
  std::vector<std::string> hidden;  // never on standard error
};

constexpr const char* no_role = "vorlix: no display: DISPLAY and WAYLAND_DISPLAY are unset\n";
constexpr const char* start_line = "info: nimbrel version=";

TEST(Vorlix, StartsActionsAndLogsWhereNimbrelLogSays) {
  const StartCase cases[] = {
      // Without NIMBREL_LOG nothing is logged on standard error, action or not.
      {nullptr, "", 1, {no_role}, {start_line}},
      {nullptr, "+version", 0, {}, {start_line, "executing"}},
      {"stderr", "", 1, {start_line, "info: libsandur default backend=epoll\n", no_role}, {}},
      {"stderr", "+version", 0, {start_line, "info: executing CLI action=.version\n"}, {no_role}},
      // One bad token and the defaults hold.
      {"stderr,bogus", "+version", 0, {}, {start_line}},
      // An option the action does not know.
      {"stderr", "+help --bogus", 1, {"error: CLI action failed error=error.InvalidField\n"}, {no_role}},
      // A bad action word fails before NIMBREL_LOG is read: the system log
      // only, and the application does not start.
      {"stderr", "+bogus", 1, {}, {start_line, no_role}},
      {"stderr", "+version +help", 1, {}, {start_line, no_role}},
  };
  const nimbrel::testing::TemporaryDirectory cache;
  for (const StartCase& c : cases) {
    const std::string variable =
        c.nimbrel_log != nullptr ? std::string("NIMBREL_LOG='") + c.nimbrel_log + "'" : "-u NIMBREL_LOG";
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + variable +
                                " XDG_CACHE_HOME='" + cache.path().string() + "' " + NIMBREL_VORLIX + " " +
                                c.arguments + " 2>&1 >/dev/null";
    SCOPED_TRACE(command);
    const auto run = runCommand(command);
    EXPECT_EQ(run.status, c.status);
    for (const std::string& text : c.shown) EXPECT_THAT(run.out, HasSubstr(text));
    for (const std::string& text : c.hidden) EXPECT_THAT(run.out, ::testing::Not(HasSubstr(text)));
  }
}

// vorlix without the application's image where it looks for it.
TEST(Vorlix, WithoutTheApplicationsImageSaysWhyAndEndsWithStatusOne) {
  const nimbrel::testing::TemporaryDirectory prefix;
  const std::string copy = nimbrel::tools::testing::copyVorlix(prefix.path());
  const auto run = runCommand("env -u NIMBREL_LOG XDG_CACHE_HOME=" + prefix / "cache" + " " + copy + " 2>&1");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "vorlix: cannot load the application: " + prefix / "bin/../lib/vorlix/libvorlix-gui.so" +
                         ": cannot open shared object file: No such file or directory\n");
}

// The list-fonts action over the tests' own font folders (FONTCONFIG_FILE),
// with fc-list reading the same configuration as its peer, and the user's
// folders in a temporary directory.
class VorlixListFonts : public ::testing::Test {
 protected:
  std::string withFonts(const std::string& command) const {
    const std::string home = home_.path().string();
    return std::string("HOME='") + home + "' XDG_CONFIG_HOME='" + home + "/config' XDG_CACHE_HOME='" + home +
           "/cache' XDG_STATE_HOME='" + home + "/state' FONTCONFIG_FILE='" + NIMBREL_FONTCONFIG_FILE + "' " + command;
  }
  nimbrel::tools::testing::CommandOutput listFonts(const std::string& options) const {
    return runCommand(withFonts(std::string(NIMBREL_VORLIX) + " +list-fonts " + options + " 2>/dev/null"));
  }
  static std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  nimbrel::testing::TemporaryDirectory home_;
};

TEST_F(VorlixListFonts, TheFamiliesAreFcListsMonospaceFamilies) {
  const auto listed = listFonts("");
  ASSERT_EQ(listed.status, 0);
  std::set<std::string> families;
  for (const std::string& line : linesOf(listed.out)) {
    if (!line.empty() && !line.starts_with("  ")) families.insert(line);
  }
  // Dual, mono and charcell spacing; the first family name of each face,
  // which fontconfig takes from the same name record a face's family is
  // read from.
  std::set<std::string> expected;
  for (const char* spacing : {"90", "100", "110"}) {
    const auto peer = runCommand(withFonts("fc-list --format '%{family[0]}\\n' :spacing=") + spacing);
    ASSERT_EQ(peer.status, 0);
    for (const std::string& family : linesOf(peer.out)) expected.insert(family);
  }
  EXPECT_GE(expected.size(), 3u);
  EXPECT_EQ(families, expected);
}

TEST_F(VorlixListFonts, FacesOfEqualNamesAreEachListed) {
  const auto listed = listFonts("--family='Nimbrel Fixture'");
  ASSERT_EQ(listed.status, 0);
  const auto peer = runCommand(withFonts("fc-list --format '%{file}\\n' 'Nimbrel Fixture'"));
  ASSERT_EQ(peer.status, 0);
  std::vector<std::string> expected = {"Nimbrel Fixture"};
  expected.insert(expected.end(), linesOf(peer.out).size(), "  Nimbrel Fixture Regular");
  expected.emplace_back("");
  EXPECT_GT(expected.size(), 4u);
  EXPECT_EQ(linesOf(listed.out), expected);
}

TEST_F(VorlixListFonts, BadOptionsEndWithStatusOneAndNoList) {
  const struct {
    const char* options;
    const char* logged;
  } cases[] = {
      {"--family", "error: CLI action failed error=error.ValueRequired\n"},
      {"'JetBrains Mono'", "error: CLI action failed error=error.InvalidField\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    const auto out = listFonts(c.options);
    EXPECT_EQ(out.status, 1);
    EXPECT_EQ(out.out, "");
    const auto err = runCommand(withFonts(std::string("NIMBREL_LOG=stderr ") + NIMBREL_VORLIX + " +list-fonts " +
                                          c.options + " 2>&1 >/dev/null"));
    EXPECT_EQ(err.status, 1);
    EXPECT_THAT(err.out, HasSubstr(c.logged));
  }
}

TEST_F(VorlixListFonts, NoMatchPrintsNothing) {
  const auto listed = listFonts("--family='No Such Family'");
  EXPECT_EQ(listed.status, 0);
  EXPECT_EQ(listed.out, "");
}

TEST(VorlixCrashReport, TheCommandsStatusIsTheProcesses) {
  const nimbrel::tools::testing::VorlixHome home;
  EXPECT_EQ(home.run("+crash-report").status, 0) << "no reports: nothing to list";
  nimbrel::testing::writeFile(home.directory / "state/nimbrel/crash/one.nimbrelcrash", "");
  const auto listed = home.run("+crash-report");
  EXPECT_EQ(listed.status, 0);
  EXPECT_THAT(listed.out, ::testing::StartsWith("one.nimbrelcrash ("));
  const auto sent = home.run("+crash-report --send", {.variables = {{"PATH", home.directory / "empty"}}});
  EXPECT_EQ(sent.status, 1);
  EXPECT_THAT(sent.out, HasSubstr("it isn't installed.\n"));
}

}  // namespace
