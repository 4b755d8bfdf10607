/*
 * Checks which shell and folder finishing a record chooses for new terminals, as one table of
 * cases. Each case supplies environment variables, arguments and an account lookup; the record is
 * built from the arguments and then finalized in that environment. The kind of launch is not
 * passed in but follows from the variables. Compared afterwards are the command, the folder,
 * whether the account was asked at all, and the exact log lines.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/TestWriters.h"
#include "config/Config.h"
#include "platform/TestEnvironment.h"
#include "support/ConfigTesting.h"
#include "support/LogCapture.h"

namespace nimbrel::config {
namespace {

using platform::testing::FakeAccount;
using Variables = std::map<std::string, std::string, std::less<>>;
using Accounts = std::function<int(uid_t, ::passwd&, std::span<char>, ::passwd*&)>;

// Both launches share a HOME that differs from the account's home, so a resulting folder shows
// which of the two it came from.
const Variables command_line = {{"TERM_PROGRAM", "test"}, {"HOME", "/home/tester"}};
const Variables application = {{"VORLIX_MAC_LAUNCH_SOURCE", "app"}, {"HOME", "/home/tester"}};

// Takes the variables by value, so the shared constants stay as they are.
Variables with(Variables variables, const std::string& name, const std::string& value) {
  variables[name] = value;
  return variables;
}

struct ShellCase {
  std::string why;
  Variables variables;
  std::vector<std::string_view> arguments;
  Accounts accounts;
  // Empty when finishing is expected to leave the command unset, as it does when neither SHELL nor
  // the account provides one.
  std::optional<std::string> command;
  std::string working_directory;
  bool asks_account;
  // The complete log in order, so an extra line fails the case as much as a missing one.
  std::vector<std::string> log;
};

TEST(FinalizeShell, ChoosesTheShellAndFolderOfNewTerminals) {
  const FakeAccount account{"/bin/fish", "/home/acct", "acct"};
  const std::string passwd_shell = "info(config): default shell src=passwd value=/bin/fish";
  const std::string passwd_home = "info(config): default working directory src=passwd value=/home/acct";
  const std::string no_shell = "warning(config): no default shell found, will default to using sh";
  // This line comes from the account lookup itself, the one above from the choice of shell. With
  // SHELL set and the home folder asked for, only this one appears, since a command has been
  // chosen by then.
  const std::string no_entry = "warning(passwd): no pw entry to detect default shell, will default to 'sh'";
  // The account is asked when the folder is the home folder, or when neither the configuration nor
  // a usable SHELL gives a command. So "--command=vim" alone asks in an application, whose folder
  // defaults to home, but not with "--working-directory=/srv" or from a command line. A folder
  // such as "~/src" is expanded from HOME and needs no account: it becomes /home/tester/src.
  const ShellCase cases[] = {
      {"an application gets the account's shell and home",
       application, {}, account, "/bin/fish", "/home/acct", true, {passwd_shell, passwd_home}},
      {"a command line keeps its shell and folder",
       with(command_line, "SHELL", "/bin/zsh"), {}, account, "/bin/zsh", "inherit", false,
       {"info(config): default shell source=env value=/bin/zsh"}},
      {"an empty SHELL counts as unset",
       with(command_line, "SHELL", ""), {}, account, "/bin/fish", "inherit", true, {passwd_shell}},
      {"no SHELL", command_line, {}, account, "/bin/fish", "inherit", true, {passwd_shell}},
      {"an application ignores SHELL",
       with(application, "SHELL", "/bin/zsh"), {}, account, "/bin/fish", "/home/acct", true,
       {passwd_shell, passwd_home}},
      {"no account entry",
       application, {}, platform::testing::noAccount, std::nullopt, "inherit", true, {no_entry, no_shell}},
      {"no account entry from a command line",
       command_line, {}, platform::testing::noAccount, std::nullopt, "inherit", true, {no_entry, no_shell}},
      {"a configured command with the home folder",
       application, {"--command=vim notes"}, account, "vim notes", "/home/acct", true,
       {"info(config): shell src=config value=vim notes", passwd_home}},
      {"a configured command and folder", application, {"--command=vim", "--working-directory=/srv"}, account,
       "vim", "/srv", false, {}},
      {"a configured command from a command line", command_line, {"--command=vim"}, account, "vim", "inherit",
       false, {}},
      {"SHELL with the home folder configured",
       with(command_line, "SHELL", "/bin/zsh"), {"--working-directory=home"}, account, "/bin/zsh",
       "/home/acct", true, {"info(config): default shell source=env value=/bin/zsh", passwd_home}},
      {"the home folder without an account entry",
       with(command_line, "SHELL", "/bin/zsh"), {"--working-directory=home"}, platform::testing::noAccount,
       "/bin/zsh", "inherit", true, {"info(config): default shell source=env value=/bin/zsh", no_entry}},
      {"a folder under the home directory",
       with(command_line, "SHELL", "/bin/zsh"), {"--working-directory=~/src"}, account, "/bin/zsh",
       "/home/tester/src", false, {"info(config): default shell source=env value=/bin/zsh"}},
  };
  for (const ShellCase& c : cases) {
    SCOPED_TRACE(c.why);
    platform::testing::TestEnvironment environment;
    environment.variables = c.variables;
    bool asked = false;
    // Wraps the case's lookup to note that it was called. The lambda refers to locals of this
    // round, which outlive the finalize call below.
    environment.accounts = [&](uid_t user, ::passwd& entry, std::span<char> buffer, ::passwd*& found) {
      asked = true;
      return c.accounts(user, entry, buffer, found);
    };
    auto config = nimbrel::testing::configFromArgs(c.arguments);
    // Capturing starts after the arguments are parsed, so only the lines of finishing are
    // compared.
    nimbrel::testing::LogCapture captured;
    ASSERT_TRUE(config->finalize({environment, std::nullopt}));

    EXPECT_EQ(config->command ? std::optional(input::testing::formatted(*config->command)) : std::nullopt,
              c.command);
    // The folder is set in every case, even when it is just "inherit"; the check guards the
    // dereference that follows.
    ASSERT_TRUE(config->working_directory);
    EXPECT_EQ(input::testing::formatted(*config->working_directory), c.working_directory);
    EXPECT_EQ(asked, c.asks_account);
    EXPECT_EQ(captured.lines(), c.log);
  }
}

}  // namespace
}  // namespace nimbrel::config
