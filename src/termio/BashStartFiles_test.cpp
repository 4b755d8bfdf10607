// A real bash started with the integration scripts of the build tree reads
// the start-up files it reads without them, and hands the user the shell it
// would have been. Each run is compared with the same command started with
// the integration off; the children run as setupChild starts them, with
// and without an account name (a login shell, or a plain one).

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/TestEnvironment.h"
#include "support/FileContents.h"
#include "support/TemporaryDirectory.h"
#include "termio/Exec.h"
#include "termio/InheritedEnvironment.h"
#include "termio/TestChild.h"
#include "termio/TestCommands.h"
#include "termio/TestResources.h"

namespace nimbrel::termio::Exec {
namespace {

using nimbrel::testing::writeFile;
using platform::testing::FakeAccount;
using platform::testing::TestEnvironment;

enum class Account { named, unnamed };

class BashStartFiles : public ::testing::Test {
 protected:
  BashStartFiles() {
    for (const std::string name : {".bashrc", ".bash_login", ".profile", "other.rc"}) {
      writeFile(home + "/" + name, "echo rc:" + name + "\n");
    }
  }

  // What `command` prints as an interactive bash that reads no input.
  std::string output(const std::string& command, Account account, config::ShellIntegration mode) {
    TestEnvironment environment;
    environment.variables = {{"HOME", home}};
    if (account == Account::named) {
      environment.accounts = FakeAccount{"/bin/bash", home, "ann"};
    } else {
      environment.accounts = platform::testing::noAccount;
    }
    const std::string home_variable = "HOME=" + home;
    // The user's own ENV, which their shells read, and no HISTFILE.
    const char* const variables[] = {"PATH=/usr/bin:/bin", home_variable.c_str(), "LANG=C.UTF-8",
                                     "ENV=/nonexistent/user-env"};
    Options options{.command = testing::command(arena, command),
                    .env = inheritedEnvironment(heapAllocator(), variables, 12).value()};
    options.resources_dir = resources;
    options.shell_integration = mode;
    options.working_directory = home;
    const ChildSpec spec = setupChild(heapAllocator(), options, {.environment = environment}).value();
    const testing::ChildRun run = testing::runChild(spec.args, spec.env, spec.working_directory);
    return run.out;
  }

  std::string resources = testing::builtResourcesDir();
  nimbrel::testing::TemporaryDirectory directory;
  std::string home = directory / "home";
  config::Arena arena;
};

// The lines that start with `prefix`, in order.
std::vector<std::string> linesStartingWith(const std::string& text, const std::string& prefix) {
  std::vector<std::string> found;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(prefix)) found.push_back(line);
  }
  return found;
}

TEST_F(BashStartFiles, TheFilesReadAreThoseBashReadsWithoutTheIntegration) {
  const struct {
    std::string command;
    Account account;
    std::vector<std::string> read;
  } cases[] = {
      // A login shell reads the first of its login files, here .bash_login.
      // bash takes its long options only before the short ones.
      {"bash -i", Account::named, {"rc:.bash_login"}},
      {"bash -i", Account::unnamed, {"rc:.bashrc"}},
      {"bash --norc -i", Account::named, {"rc:.bash_login"}},
      {"bash --norc -i", Account::unnamed, {}},
      {"bash --noprofile -i", Account::named, {}},
      {"bash --noprofile -i", Account::unnamed, {"rc:.bashrc"}},
      {"bash --noprofile -il", Account::unnamed, {}},
      {"bash --rcfile ~/other.rc -i", Account::named, {"rc:.bash_login"}},
      {"bash --rcfile ~/other.rc -i", Account::unnamed, {"rc:other.rc"}},
      {"bash --init-file other.rc -i", Account::unnamed, {"rc:other.rc"}},
      {"bash --norc --rcfile ~/other.rc -i", Account::unnamed, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command + (c.account == Account::named ? " (login)" : " (no account name)"));
    const std::string injected = output(c.command, c.account, config::ShellIntegration::detect);
    ASSERT_NE(injected.find("\x1b]133;A"), std::string::npos) << "the integration was not loaded: " << injected;
    EXPECT_EQ(linesStartingWith(injected, "rc:"), c.read);
    EXPECT_EQ(linesStartingWith(injected, "rc:"),
              linesStartingWith(output(c.command, c.account, config::ShellIntegration::none), "rc:"));
  }
}

// The user's start-up file prints the shell's options and its environment:
// POSIX mode is off again, ENV is the user's, HISTFILE is bash's own and
// not exported, and nothing of the integration is left in the environment.
TEST_F(BashStartFiles, TheUsersFilesSeeTheShellBashWouldHaveBeen) {
  const std::string probe =
      "echo state:begin; set +o; shopt -p; echo \"HISTFILE=$HISTFILE\"; env | grep -v '^_=' | sort; echo state:end\n";
  writeFile(home + "/.bashrc", probe);
  writeFile(home + "/.bash_login", probe);
  const auto state = [](const std::string& out) {
    const std::size_t begin = out.find("state:begin");
    const std::size_t end = out.find("state:end");
    return begin == std::string::npos || end == std::string::npos ? std::string() : out.substr(begin, end - begin);
  };
  for (const Account account : {Account::named, Account::unnamed}) {
    SCOPED_TRACE(account == Account::named ? "login" : "no account name");
    const std::string injected = state(output("bash -i", account, config::ShellIntegration::detect));
    ASSERT_FALSE(injected.empty());
    EXPECT_NE(injected.find("set +o posix"), std::string::npos);
    EXPECT_NE(injected.find("ENV=/nonexistent/user-env"), std::string::npos);
    EXPECT_EQ(injected, state(output("bash -i", account, config::ShellIntegration::none)));
  }
}

}  // namespace
}  // namespace nimbrel::termio::Exec
