/*
 * Runs setup against real folders in a temporary directory and compares what comes out: the shell,
 * the command, the whole environment and the log. The first four tests are tables of Case rows,
 * which run carries out one at a time, each with its own arena, EnvMap and log capture. The rows
 * of a test share one Resources, which setup just reads. Expected texts write $R for the resources
 * folder, because its path is known only at run time. The last three tests call setup directly,
 * for empty commands, a missing home folder and paths at the length limit.
 */
#include "termio/ShellIntegration.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/TestEnvironment.h"
#include "support/LogCapture.h"
#include "support/TemporaryDirectory.h"
#include "support/TemporaryHome.h"
#include "termio/TestCommands.h"
#include "termio/TestEnv.h"

namespace nimbrel::termio::ShellIntegration {
namespace {

using config::ShellIntegration;
using nimbrel::testing::LogCapture;
using nimbrel::testing::writeFile;
using platform::testing::TestEnvironment;
using testing::Variables;

// A resources folder with the integration's bash script and zsh folder, and
// one without any integration.
struct Resources {
  Resources() {
    // An empty script will do, as setup tests that it opens and no shell is started.
    writeFile(full + "/shell-integration/bash/nimbrel.bash", "");
    // This also ensures that shell-integration itself exists, the folder that the elvish, fish and
    // nushell rows open.
    std::filesystem::create_directories(full + "/shell-integration/zsh");
    std::filesystem::create_directories(bare);
  }

  // Must stay the first member, since the two paths below are initialized from it.
  nimbrel::testing::TemporaryDirectory directory;
  std::string full = directory / "full/nimbrel";
  std::string bare = directory / "bare/nimbrel";
};

// One row of a table. A row names the fields that matter to it; the defaults expect no injection,
// an unchanged command, an empty environment and no log line. Designated initializers have to
// follow the order of the members, so moving a field breaks the rows that name it.
struct Case {
  // Printed with each failed expectation of the row, through SCOPED_TRACE.
  const char* why;
  ShellIntegration mode;
  // A configuration text ("direct:" for a direct command), or the exact
  // arguments of a direct command.
  std::string text = {};
  // When this is not empty it is used and the text is ignored.
  std::vector<std::string> args = {};
  // The environment as it is before setup.
  Variables env = {};
  // Picks the resources folder without any integration, which leads to the open failures.
  bool bare = false;
  // Expected: the shell's tag when injected, the command, the environment
  // and the log, with $R for the resources folder.
  std::optional<std::string> shell = std::nullopt;
  // In the form describe gives, where "sh:" stands before a shell command line. Left empty, it
  // expects the command to come out as it went in.
  std::vector<std::string> command = {};
  // The complete environment, not just the additions: a variable that setup leaves behind and the
  // row does not list fails the row.
  Variables env_after = {};
  std::vector<std::string> lines = {};
};

// Ends the log of each refusal. When a folder or script cannot be opened, the warning about that
// comes before it.
constexpr std::string_view not_injected =
    "warning(io_exec): shell could not be detected, no automatic shell integration will be injected";
constexpr std::string_view bash_script = "$R/shell-integration/bash/nimbrel.bash";

// The name is the enumeration's tag, so nushell appears as "nushell" and not as "nu".
std::string injectedLine(std::string_view shell) {
  return "info(io_exec): shell integration automatically injected shell=." + std::string(shell);
}

// The variables bash's scheme sets besides the command's own.
Variables bashVariables(const std::string& inject, Variables more = {}) {
  more.emplace("ENV", std::string(bash_script));
  more.emplace("NIMBREL_BASH_INJECT", inject);
  // Follows from the HOME that run sets. A row with a HISTFILE of its own lists its variables in
  // full instead of calling this, since NIMBREL_BASH_UNEXPORT_HISTFILE is then not set.
  more.emplace("HISTFILE", "/home/ann/.bash_history");
  more.emplace("NIMBREL_BASH_UNEXPORT_HISTFILE", "1");
  return more;
}

// What elvish, fish and nushell have in common. The caller gives the whole expected XDG_DATA_DIRS,
// as it depends on the value the row starts with.
Variables xdgVariables(const std::string& data_dirs, Variables more = {}) {
  more.emplace("NIMBREL_SHELL_INTEGRATION_XDG_DIR", "$R/shell-integration");
  more["XDG_DATA_DIRS"] = data_dirs;
  return more;
}

void run(const Case& c, const Resources& resources) {
  SCOPED_TRACE(c.why);
  const std::string root = c.bare ? resources.bare : resources.full;
  const auto expand = [&root](const std::string& text) { return testing::replaced(text, "$R", root); };
  TestEnvironment environment;
  // A fixed HOME makes the expected history path the same for whoever runs the tests.
  environment.variables = {{"HOME", "/home/ann"}};

  config::Arena arena;
  // The exact arguments bypass the tokenizer, so they can hold spaces and quotes or be empty.
  const config::Command command = c.args.empty() ? testing::command(arena, c.text) : testing::direct(arena, c.args);
  EnvMap env = testing::envMap(c.env);
  // Created after the command and the environment, so that the log holds what setup writes and
  // nothing from the preparation.
  LogCapture captured;
  // No row expects an error: a refusal is an empty optional inside a successful result.
  const std::optional<Injected> injected = setup(arena, c.mode, command, root, env, environment).value();

  EXPECT_EQ(injected ? std::optional<std::string>(input::enumName(injected->shell)) : std::nullopt, c.shell);
  // After a refusal the caller goes on with its own command, so that is the one described.
  EXPECT_EQ(testing::describe(injected ? injected->command : command),
            c.command.empty() ? testing::describe(command) : c.command);
  Variables env_after;
  // Just the values can hold $R; the names are taken as they are.
  for (const auto& [name, value] : c.env_after) env_after.emplace(name, expand(value));
  EXPECT_EQ(testing::variables(env), env_after);
  std::vector<std::string> lines;
  for (const std::string& line : c.lines) lines.push_back(expand(line));
  // The lines are compared in full and in order, so an additional one fails the row too.
  EXPECT_EQ(captured.lines(), lines);
}

// In each injected row --posix stands right after the first argument. The start-up options leave
// the line and become variables: "bash --norc --rcfile ~/my.rc -i" turns into "bash --posix -i",
// with NIMBREL_BASH_INJECT "1 --norc" and NIMBREL_BASH_RCFILE "~/my.rc".
TEST(ShellIntegration, BashRunsInPosixModeWithTheScriptAsEnv) {
  const Resources resources;
  // The rows that the rebuild declines list no variables, since it runs before the first put. In
  // the row with repeated flags the second --noprofile and --norc are dropped, and the file b
  // replaces a. The row with exact arguments shows the quoting: "it's" closes its quotes around an
  // escaped one, and the empty argument stays visible as two quotes.
  const Case cases[] = {
      {.why = "a bash in any folder",
       .mode = ShellIntegration::detect,
       .text = "/opt/homebrew/bin/bash -l",
       .shell = "bash",
       .command = {"sh:/opt/homebrew/bin/bash --posix -l"},
       .env_after = bashVariables("1"),
       .lines = {injectedLine("bash")}},
      {.why = "/bin/bash is a current bash here",
       .mode = ShellIntegration::detect,
       .text = "/bin/bash",
       .shell = "bash",
       .command = {"sh:/bin/bash --posix"},
       .env_after = bashVariables("1"),
       .lines = {injectedLine("bash")}},
      {.why = "the start-up options go to the script",
       .mode = ShellIntegration::detect,
       .text = "bash --norc --rcfile ~/my.rc -i",
       .shell = "bash",
       .command = {"sh:bash --posix -i"},
       .env_after = bashVariables("1 --norc", {{"NIMBREL_BASH_RCFILE", "~/my.rc"}}),
       .lines = {injectedLine("bash")}},
      {.why = "each flag once, in the order given; the last start-up file wins",
       .mode = ShellIntegration::detect,
       .text = "bash --noprofile --init-file a --norc --noprofile --norc --rcfile b",
       .shell = "bash",
       .command = {"sh:bash --posix"},
       .env_after = bashVariables("1 --noprofile --norc", {{"NIMBREL_BASH_RCFILE", "b"}}),
       .lines = {injectedLine("bash")}},
      {.why = "a start-up option without its file",
       .mode = ShellIntegration::detect,
       .text = "bash --rcfile",
       .shell = "bash",
       .command = {"sh:bash --posix"},
       .env_after = bashVariables("1"),
       .lines = {injectedLine("bash")}},
      {.why = "a short-option group with c runs a command line: no integration",
       .mode = ShellIntegration::detect,
       .text = "bash -lc make",
       .lines = {std::string(not_injected)}},
      {.why = "a lone -c likewise",
       .mode = ShellIntegration::detect,
       .text = "bash -i -c ls",
       .lines = {std::string(not_injected)}},
      {.why = "the command asks for POSIX mode itself",
       .mode = ShellIntegration::detect,
       .text = "bash --posix",
       .lines = {std::string(not_injected)}},
      {.why = "nothing after -- is examined",
       .mode = ShellIntegration::detect,
       .text = "bash -- -c --norc",
       .shell = "bash",
       .command = {"sh:bash --posix -- -c --norc"},
       .env_after = bashVariables("1"),
       .lines = {injectedLine("bash")}},
      {.why = "every argument is quoted for the shell that runs the line",
       .mode = ShellIntegration::detect,
       .args = {"/opt/my shells/bash", "-i", "$(touch pwned)", "it's", ""},
       .shell = "bash",
       .command = {"sh:'/opt/my shells/bash' --posix -i '$(touch pwned)' 'it'\\''s' ''"},
       .env_after = bashVariables("1"),
       .lines = {injectedLine("bash")}},
      {.why = "the tokenizer's unquoted path stays one argument",
       .mode = ShellIntegration::detect,
       .text = "\"/opt/my shells/bash\" -l",
       .shell = "bash",
       .command = {"sh:'/opt/my shells/bash' --posix -l"},
       .env_after = bashVariables("1"),
       .lines = {injectedLine("bash")}},
      {.why = "the user's ENV and HISTFILE are kept for the script",
       .mode = ShellIntegration::detect,
       .text = "bash",
       .env = {{"ENV", "/home/ann/.shrc"}, {"HISTFILE", "/h"}},
       .shell = "bash",
       .command = {"sh:bash --posix"},
       .env_after = {{"ENV", std::string(bash_script)},
                     {"NIMBREL_BASH_ENV", "/home/ann/.shrc"},
                     {"NIMBREL_BASH_INJECT", "1"},
                     {"HISTFILE", "/h"}},
       .lines = {injectedLine("bash")}},
      {.why = "forced bash with a command of another shell",
       .mode = ShellIntegration::bash,
       .text = "zsh -l",
       .shell = "bash",
       .command = {"sh:zsh --posix -l"},
       .env_after = bashVariables("1"),
       .lines = {injectedLine("bash")}},
      {.why = "without the script nothing is injected and the user's ENV stays",
       .mode = ShellIntegration::detect,
       .text = "bash",
       .env = {{"ENV", "/home/ann/.shrc"}},
       .bare = true,
       .env_after = {{"ENV", "/home/ann/.shrc"}},
       .lines = {"warning(shell_integration): unable to open $R/shell-integration/bash/nimbrel.bash: "
                 "error.FileNotFound",
                 std::string(not_injected)}},
  };
  for (const Case& c : cases) run(c, resources);
}

// Covers the three shells that look in XDG_DATA_DIRS. For fish and elvish the command stays as it
// was; nushell's gets --execute right after its first argument.
TEST(ShellIntegration, XdgShellsFindTheIntegrationFolderFirst) {
  const Resources resources;
  // The nushell rows that are declined still expect the data folders, because injectNushell sets
  // them before it looks at the command. The row without the folder expects no variable at all, as
  // nothing is put until the folder has opened. "--lsp" declines the command as an option, but
  // after "--" it is passed on like any other word.
  const Case cases[] = {
      {.why = "fish in a quoted folder with a space",
       .mode = ShellIntegration::detect,
       .text = "\"/Applications/My Shells/fish\" -l",
       .shell = "fish",
       .env_after = xdgVariables("$R/shell-integration:/usr/local/share:/usr/share"),
       .lines = {injectedLine("fish")}},
      {.why = "forced fish with a zsh command: fish's scheme, the command as it was",
       .mode = ShellIntegration::fish,
       .text = "zsh",
       .shell = "fish",
       .env_after = xdgVariables("$R/shell-integration:/usr/local/share:/usr/share"),
       .lines = {injectedLine("fish")}},
      {.why = "elvish before the data folders already set",
       .mode = ShellIntegration::detect,
       .text = "direct:/usr/bin/elvish",
       .env = {{"XDG_DATA_DIRS", "/a:/b"}},
       .shell = "elvish",
       .env_after = xdgVariables("$R/shell-integration:/a:/b"),
       .lines = {injectedLine("elvish")}},
      {.why = "an empty XDG_DATA_DIRS becomes the folder alone",
       .mode = ShellIntegration::detect,
       .text = "fish",
       .env = {{"XDG_DATA_DIRS", ""}},
       .shell = "fish",
       .env_after = xdgVariables("$R/shell-integration"),
       .lines = {injectedLine("fish")}},
      {.why = "nushell loads the module, then its arguments",
       .mode = ShellIntegration::detect,
       .text = "nu -l",
       .shell = "nushell",
       .command = {"sh:nu --execute 'use nimbrel *' -l"},
       .env_after = xdgVariables("$R/shell-integration:/usr/local/share:/usr/share"),
       .lines = {injectedLine("nushell")}},
      {.why = "nushell as a language server: not injected, the data folders already set",
       .mode = ShellIntegration::detect,
       .text = "nu --lsp",
       .env_after = xdgVariables("$R/shell-integration:/usr/local/share:/usr/share"),
       .lines = {std::string(not_injected)}},
      {.why = "nushell running a command",
       .mode = ShellIntegration::detect,
       .text = "nu --command ls",
       .env_after = xdgVariables("$R/shell-integration:/usr/local/share:/usr/share"),
       .lines = {std::string(not_injected)}},
      {.why = "nushell with -c in a group",
       .mode = ShellIntegration::detect,
       .text = "nu -lc ls",
       .env_after = xdgVariables("$R/shell-integration:/usr/local/share:/usr/share"),
       .lines = {std::string(not_injected)}},
      {.why = "nushell after -- passes everything on, quoted",
       .mode = ShellIntegration::detect,
       .args = {"/usr/bin/nu", "a b", "--", "--lsp", "x;y"},
       .shell = "nushell",
       .command = {"sh:/usr/bin/nu --execute 'use nimbrel *' 'a b' -- --lsp 'x;y'"},
       .env_after = xdgVariables("$R/shell-integration:/usr/local/share:/usr/share"),
       .lines = {injectedLine("nushell")}},
      {.why = "without the integration folder",
       .mode = ShellIntegration::detect,
       .text = "fish",
       .bare = true,
       .lines = {"warning(shell_integration): unable to open $R/shell-integration: error.FileNotFound",
                 std::string(not_injected)}},
  };
  for (const Case& c : cases) run(c, resources);
}

// No row expects a changed command, since zsh is led to the integration by ZDOTDIR alone.
TEST(ShellIntegration, ZshStartsFromTheIntegrationFolder) {
  const Resources resources;
  // NIMBREL_ZSH_ZDOTDIR is expected just where the row starts with a ZDOTDIR. In the last row it
  // remains after the refusal because injectZsh, unlike injectBash, does not remove its copy when
  // the open fails.
  const Case cases[] = {
      {.why = "zsh",
       .mode = ShellIntegration::detect,
       .text = "/usr/bin/zsh -l",
       .shell = "zsh",
       .env_after = {{"ZDOTDIR", "$R/shell-integration/zsh"}},
       .lines = {injectedLine("zsh")}},
      {.why = "the user's ZDOTDIR is kept for the integration's start-up files",
       .mode = ShellIntegration::detect,
       .text = "direct:zsh",
       .env = {{"ZDOTDIR", "/x"}},
       .shell = "zsh",
       .env_after = {{"ZDOTDIR", "$R/shell-integration/zsh"}, {"NIMBREL_ZSH_ZDOTDIR", "/x"}},
       .lines = {injectedLine("zsh")}},
      {.why = "without the zsh folder ZDOTDIR stays, and its copy too",
       .mode = ShellIntegration::detect,
       .text = "zsh",
       .env = {{"ZDOTDIR", "/x"}},
       .bare = true,
       .env_after = {{"ZDOTDIR", "/x"}, {"NIMBREL_ZSH_ZDOTDIR", "/x"}},
       .lines = {"warning(shell_integration): unable to open $R/shell-integration/zsh: error.FileNotFound",
                 std::string(not_injected)}},
  };
  for (const Case& c : cases) run(c, resources);
}

TEST(ShellIntegration, OtherCommandsAreLeftAlone) {
  const Resources resources;
  // The names compared are "vim", "rbash" and "vi", none of them a known shell. "/usr/bin/zsh/"
  // loses its slash first and becomes "zsh", the one row here that is injected.
  const Case cases[] = {
      {.why = "not a shell", .mode = ShellIntegration::detect, .text = "vim notes.txt",
       .lines = {std::string(not_injected)}},
      {.why = "a name that only ends like a shell", .mode = ShellIntegration::detect, .text = "/usr/bin/rbash",
       .lines = {std::string(not_injected)}},
      {.why = "the file name decides, not a folder", .mode = ShellIntegration::detect, .text = "/bash/vi",
       .lines = {std::string(not_injected)}},
      {.why = "trailing slashes are ignored", .mode = ShellIntegration::detect, .text = "/usr/bin/zsh/",
       .shell = "zsh", .env_after = {{"ZDOTDIR", "$R/shell-integration/zsh"}}, .lines = {injectedLine("zsh")}},
  };
  for (const Case& c : cases) run(c, resources);
}

// A forced mode skips the look at the first argument, so an empty command reaches the rebuild of
// bash or nushell, which finds no argument and declines. With detect it ends earlier, before any
// scheme is chosen.
TEST(ShellIntegration, ForcedModesWithoutACommandInjectNothing) {
  const Resources resources;
  // Three commands without a first argument: an empty line, one of blanks, and an empty argument
  // list.
  for (const config::Command empty : {config::Command{config::Command::Shell{""}},
                                      config::Command{config::Command::Shell{" \t"}},
                                      config::Command{config::Command::Direct{}}}) {
    for (const ShellIntegration mode : {ShellIntegration::bash, ShellIntegration::nushell,
                                        ShellIntegration::detect}) {
      config::Arena arena;
      EnvMap env;
      LogCapture captured;
      // The environment needs no HOME, as bash's scheme returns before it looks for the home
      // folder.
      EXPECT_EQ(setup(arena, mode, empty, resources.full, env, TestEnvironment{}).value(), std::nullopt);
      // A rebuild that declines logs nothing itself, so setup's warning stands alone.
      EXPECT_THAT(captured.lines(), ::testing::ElementsAre(not_injected));
      // Bash's scheme changes the environment only once the command is rebuilt.
      if (mode != ShellIntegration::nushell) {
        // Nushell is exempt because its data folders are set before the rebuild declines.
        EXPECT_EQ(env.size(), 0u);
      }
    }
  }
}

TEST(ShellIntegration, WithoutAnyHomeNoHistoryFileIsSet) {
  const Resources resources;
  TestEnvironment environment;
  // With neither HOME nor an account to ask, there is no home folder to find.
  environment.accounts = platform::testing::noAccount;
  config::Arena arena;
  EnvMap env;
  LogCapture captured;
  // A missing home folder is no reason to decline: bash is injected all the same, without the
  // history variables.
  ASSERT_TRUE(setup(arena, ShellIntegration::detect, testing::command(arena, "bash"), resources.full, env,
                    environment).value());
  EXPECT_EQ(env.get("HISTFILE"), std::nullopt);
  // The two variables are put together, so the script is not told to unexport a HISTFILE that was
  // not set.
  EXPECT_EQ(env.get("NIMBREL_BASH_UNEXPORT_HISTFILE"), std::nullopt);
}

// A path that is one byte too long for its zero is a logged refusal, while one that does not fit
// the buffer at all is an error. Both limits are approached here through the length of the
// resources folder, and the second also through HOME.
TEST(ShellIntegration, PathsThatDoNotFitFailOrAreLogged) {
  const Resources resources;
  TestEnvironment environment;
  config::Arena arena;
  const auto attempt = [&](std::string_view text, std::string_view resources_dir) {
    // Each attempt starts from an empty environment, so nothing set by an earlier one, such as
    // HISTFILE, changes the next.
    EnvMap env;
    return setup(arena, ShellIntegration::detect, testing::command(arena, text), resources_dir, env, environment);
  };
  LogCapture captured;
  // A path of exactly 1024 bytes leaves no room for its zero: logged, not injected.
  const std::string exact_dir = "/" + std::string(1024 - std::string_view("/shell-integration").size() - 1, 'r');
  // The folder has 1006 bytes, a slash and 1005 letters; the 18 of "/shell-integration" bring the
  // path to 1024. It fits the buffer when built, and folderOpens then turns it down.
  EXPECT_EQ(attempt("fish", exact_dir).value(), std::nullopt);
  EXPECT_THAT(captured.lines(),
              ::testing::ElementsAre(::testing::EndsWith("/shell-integration: error.NameTooLong"), not_injected));

  // One byte more fails the whole set-up.
  captured.clear();
  const std::string long_dir = exact_dir + "r";
  // At 1025 bytes the path cannot be built, so folderOpens is not reached.
  EXPECT_EQ(attempt("fish", long_dir), fail(Error::NoSpaceLeft));
  // The shorter folder is already too long for zsh and bash, whose paths go deeper: 1006 and 22
  // bytes make 1028, 1006 and 36 make 1042.
  EXPECT_EQ(attempt("zsh", exact_dir), fail(Error::NoSpaceLeft));
  EXPECT_EQ(attempt("bash", exact_dir), fail(Error::NoSpaceLeft));
  // An error leaves setup before either of its own log lines.
  EXPECT_EQ(captured.lines(), std::vector<std::string>{});

  // Now the resources fit and HOME does not: it has 1025 bytes even before "/.bash_history" is
  // added. Unlike a missing home folder, this fails the whole set-up.
  environment.variables = {{"HOME", "/" + std::string(1024, 'h')}};
  EXPECT_EQ(attempt("bash", resources.full), fail(Error::NoSpaceLeft));
}

}  // namespace
}  // namespace nimbrel::termio::ShellIntegration
