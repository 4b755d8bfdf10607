// The application's start through the built program: which log lines reach
// standard error, with and without an action, and how the process ends.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunCommand.h"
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

constexpr const char* no_role = "vorlix: no role is built yet\n";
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
    const std::string command = "env " + variable + " XDG_CACHE_HOME='" + cache.path().string() + "' " +
                                NIMBREL_VORLIX + " " + c.arguments + " 2>&1 >/dev/null";
    SCOPED_TRACE(command);
    const auto run = runCommand(command);
    EXPECT_EQ(run.status, c.status);
    for (const std::string& text : c.shown) EXPECT_THAT(run.out, HasSubstr(text));
    for (const std::string& text : c.hidden) EXPECT_THAT(run.out, ::testing::Not(HasSubstr(text)));
  }
}

}  // namespace
