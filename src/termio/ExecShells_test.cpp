// The child as the io thread will start it, with real shells: the argument
// vector, environment and working directory that setupChild computes,
// executed as they are.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/TestEnvironment.h"
#include "support/TemporaryDirectory.h"
#include "support/TemporaryHome.h"
#include "termio/Exec.h"
#include "termio/InheritedEnvironment.h"
#include "termio/TestChild.h"
#include "termio/TestCommands.h"

namespace nimbrel::termio::Exec {
namespace {

using nimbrel::testing::writeFile;
using platform::testing::FakeAccount;
using platform::testing::TestEnvironment;

Result<std::string_view> executableInOpt(std::span<char>) noexcept { return "/opt/x/bin/nimbrel"; }

// A resources folder whose integration scripts only say that they ran, a
// home, and a program named bash that prints its arguments, each followed by
// a zero byte, in a folder with a space.
class ShellFixture : public ::testing::Test {
 protected:
  ShellFixture() {
    writeFile(resources + "/shell-integration/bash/nimbrel.bash",
              "echo \"probe:bash:$NIMBREL_BASH_INJECT\"\nexit 0\n");
    writeFile(resources + "/shell-integration/zsh/.zshenv", "echo probe:zsh\n");
    writeFile(resources + "/shell-integration/fish/vendor_conf.d/nimbrel-probe.fish", "echo probe:fish\n");
    std::filesystem::create_directories(home);
    writeFile(argument_printer, "#!/bin/sh\nprintf '%s\\0' \"$@\"\n");
    std::filesystem::permissions(argument_printer, std::filesystem::perms::owner_all);
    environment.variables = {{"HOME", home}};
    environment.accounts = FakeAccount{"/bin/bash", home, "ann"};
  }

  // The child of `command`, set up from an environment holding only PATH,
  // HOME and LANG, as the surface would set it up.
  ChildSpec setUp(const config::Command& command) {
    const char* const variables[] = {"PATH=/usr/bin:/bin", home_variable.c_str(), "LANG=C.UTF-8"};
    Options options{.command = command, .env = inheritedEnvironment(heapAllocator(), variables, 34).value()};
    options.resources_dir = resources;
    options.working_directory = working_directory;
    return setupChild(heapAllocator(), options,
                      {.environment = environment, .executable_path = &executableInOpt, .version = "test"})
        .value();
  }

  static std::string zeroSeparated(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& argument : arguments) text += argument + '\0';
    return text;
  }

  nimbrel::testing::TemporaryDirectory directory;
  std::string resources = directory / "resources/nimbrel";
  std::string home = directory / "home";
  std::string working_directory = directory.path().string();
  std::string home_variable = "HOME=" + home;
  std::string argument_printer = directory / "my shells/bash";
  TestEnvironment environment;
  config::Arena arena;
};

TEST_F(ShellFixture, RebuiltBashCommandsPassEveryArgumentAsGiven) {
  std::mt19937 random(34);
  const std::string alphabet = "aZ9 \t\n'\"\\$`;&|<>()*?~#!=-_./";
  std::vector<std::vector<std::string>> lists = {
      {},
      {"", ""},
      {"-i", "$(touch pwned)", "`touch pwned`", "a; touch pwned"},
      {"--", "-c", "--norc", "$(touch pwned)"},
  };
  while (lists.size() < 30) {
    std::vector<std::string> list;
    for (std::size_t count = random() % 5; count > 0; --count) {
      std::string argument;
      for (std::size_t length = random() % 7; length > 0; --length) argument += alphabet[random() % alphabet.size()];
      // An option of bash's own would be taken out of the command.
      if (!argument.starts_with('-')) list.push_back(argument);
    }
    lists.push_back(list);
  }
  for (const std::vector<std::string>& list : lists) {
    std::vector<std::string> args = {argument_printer};
    args.insert(args.end(), list.begin(), list.end());
    const ChildSpec spec = setUp(testing::direct(arena, args));
    ASSERT_EQ(spec.args[0], "/bin/bash") << "rebuilt as a command line";
    std::vector<std::string> printed = {"--posix"};
    printed.insert(printed.end(), list.begin(), list.end());
    const testing::ChildRun run = testing::runChild(spec.args, spec.env, spec.working_directory);
    EXPECT_EQ(run.out, zeroSeparated(printed)) << spec.args[4] << "\n" << run.err;
  }
  EXPECT_FALSE(std::filesystem::exists(directory / "pwned"));
}

TEST_F(ShellFixture, AnArgumentOfARealBashIsNeverRun) {
  const std::string pwned = directory / "pwned";
  const ChildSpec spec = setUp(testing::direct(arena, {"bash", "-i", "$(touch " + pwned + ")"}));
  ASSERT_EQ(spec.args[4], "exec -l bash --posix -i '$(touch " + pwned + ")'");
  testing::runChild(spec.args, spec.env, spec.working_directory);
  EXPECT_FALSE(std::filesystem::exists(pwned));
}

TEST_F(ShellFixture, BashReadsTheIntegrationThroughEnv) {
  const ChildSpec spec = setUp(testing::command(arena, "bash --norc -i"));
  const testing::ChildRun run = testing::runChild(spec.args, spec.env, spec.working_directory);
  EXPECT_EQ(run.out, "probe:bash:1 --norc\n") << run.err;
}

TEST_F(ShellFixture, ZshStartsFromTheIntegrationFolder) {
  const ChildSpec spec = setUp(testing::command(arena, "zsh -c true"));
  const testing::ChildRun run = testing::runChild(spec.args, spec.env, spec.working_directory);
  EXPECT_EQ(run.out, "probe:zsh\n") << run.err;
}

TEST_F(ShellFixture, FishFindsTheIntegrationInItsDataFolders) {
  const ChildSpec spec = setUp(testing::command(arena, "direct:fish -c true"));
  const testing::ChildRun run = testing::runChild(spec.args, spec.env, spec.working_directory);
  EXPECT_EQ(run.out, "probe:fish\n") << run.err;
}

// The system's login program would refuse an ordinary account; the child
// must start for one as it does for root.
TEST_F(ShellFixture, AnOrdinaryAccountStartsTheSameChild) {
  if (::getuid() != 0) GTEST_SKIP() << "already an ordinary account";
  for (std::filesystem::path path = resources + "/shell-integration/bash/nimbrel.bash";
       path != directory.path().parent_path(); path = path.parent_path()) {
    ::chmod(path.c_str(), 0755);
  }
  ChildSpec spec = setUp(testing::command(arena, "bash -i"));
  std::vector<std::string> args = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  args.insert(args.end(), spec.args.begin(), spec.args.end());
  const testing::ChildRun run = testing::runChild(args, spec.env, spec.working_directory);
  EXPECT_EQ(run.out, "probe:bash:1\n") << run.err;
}

}  // namespace
}  // namespace nimbrel::termio::Exec
