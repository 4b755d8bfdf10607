/*
 * Runs the delegate's set-as-default command against a fake xdg-mime script put first on PATH. The
 * script leaves its arguments in a file, which is both the evidence checked and the signal that
 * the child has run. A stub query counts how often the default application is asked for, and a
 * scripted interaction records the alerts. A test calls make(), then fakeXdgMime(), then
 * setAndWait(), since the command looks xdg-mime up on PATH when it runs.
 */
#include <atomic>
#include <cstdlib>
#include <optional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/TemporaryFolder.h"
#include "platform/testing/ScriptedInteraction.h"
#include "shell/AppDelegate.h"
#include "shell/testing/AppDelegateFixture.h"

namespace vorlix {
namespace {

using ::testing::IsEmpty;
using ::testing::SizeIs;

// An xdg-mime on PATH that records its arguments and ends as told.
class DefaultTerminalTest : public testing::AppDelegateFixture {
 protected:
  DefaultTerminalTest() {
    Interaction::install(interaction);
    extra.defaultTerminal = DefaultTerminalQuery{.defaultApplication =
                                                     [this] {
                                                       ++asked;
                                                       return std::optional<std::string>();
                                                     },
                                                 .thisApplication = {}};
  }
  // PATH belongs to the whole process, so the value read at construction is put back for the tests
  // that follow.
  ~DefaultTerminalTest() override { ::setenv("PATH", path_.c_str(), 1); }

  // The arguments are written before `body` runs, so the args file exists even when `body` ends
  // with an error.
  void fakeXdgMime(const std::string& body) {
    testing::writeFile(tools.path() / "xdg-mime", "#!/bin/sh\necho \"$@\" >" + (tools.path() / "args").string() +
                                                      "\n" + body + "\n");
    // Without execute permission env could not run the script.
    std::filesystem::permissions(tools.path() / "xdg-mime", std::filesystem::perms::owner_all);
    ::setenv("PATH", (tools.path().string() + ":" + path_).c_str(), 1);
  }
  // A successful set shows no alert, so the second wait then runs to its 500 ms limit, which also
  // gives the child's end time to be handled.
  void setAndWait() {
    delegate->setAsDefaultTerminal();
    queue.runUntil([this] { return std::filesystem::exists(tools.path() / "args"); });
    // The child's end and the alert after it.
    queue.runUntil([this] { return !interaction.asked().empty(); }, std::chrono::milliseconds(500));
  }

  testing::ScriptedInteraction interaction;
  testing::TemporaryFolder tools;
  // How often the item's answer was asked for.
  std::atomic<int> asked = 0;

 private:
  std::string path_ = std::getenv("PATH");
};

TEST_F(DefaultTerminalTest, MakesThisApplicationTheOneForShellScripts) {
  make();
  launch();
  // Lets the query made after launch fall due, so that the one after the set brings the count to
  // 2.
  queue.advance(AppDelegate::defaultTerminalQueryDelay);
  fakeXdgMime("exit 0");
  setAndWait();
  EXPECT_EQ(testing::readFile(tools.path() / "args"), "default vorlix.desktop application/x-shellscript\n");
  EXPECT_THAT(interaction.asked(), IsEmpty());
  EXPECT_TRUE(queue.runUntil([this] { return asked == 2; })) << "asked after the launch and again after the set";
}

TEST_F(DefaultTerminalTest, AFailureTellsTheUserWhatTheDesktopSaid) {
  make();
  // echo ends the line with a newline, which the expected alert text no longer has: stderr is
  // trimmed first.
  fakeXdgMime("echo 'no mimeapps.list to write' >&2; exit 4");
  setAndWait();
  ASSERT_THAT(interaction.asked(), SizeIs(1));
  EXPECT_EQ(interaction.asked()[0].message, "Failed to Set Default Terminal");
  EXPECT_EQ(interaction.asked()[0].informative,
            "VORLIX could not be set as the default terminal application.\n\nError: no mimeapps.list to write");
}

}  // namespace
}  // namespace vorlix
