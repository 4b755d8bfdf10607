/*
 * Checks what setupChild computes for a child, without starting one: the variables, the argument
 * vector, the working directory and the lines logged on the way. Each test builds Options, hands
 * them over with an Account's faked surroundings, and compares the resulting ChildSpec or error.
 * The options() helper switches shell integration off, so a test that needs it switches it back
 * on. The executable's path is a variable shared by all tests, so a test that changes it has to
 * set it back.
 */
#include "termio/Exec.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/TestEnvironment.h"
#include "support/LogCapture.h"
#include "support/TemporaryDirectory.h"
#include "support/TemporaryHome.h"
#include "support/TestAllocators.h"
#include "termio/TestCommands.h"
#include "termio/TestEnv.h"

namespace nimbrel::termio::Exec {
namespace {

using ::testing::ElementsAre;
using config::ShellIntegration;
using config::ShellIntegrationFeatures;
using nimbrel::testing::LogCapture;
using platform::testing::FakeAccount;
using platform::testing::TestEnvironment;
using testing::Variables;

// Where the fake executable lives; empty makes the lookup fail.
std::string_view fake_executable = "/opt/x/bin/nimbrel";

Result<std::string_view> fakeExecutablePath(std::span<char>) noexcept {
  if (fake_executable.empty()) return fail(Error::FileNotFound);
  return fake_executable;
}

// The HOME set here is what setupChild can look up, not something the child inherits: the full
// lists of variables expected below do not have it.
struct Account {
  TestEnvironment environment;
  Account() {
    environment.variables = {{"HOME", "/home/ann"}};
    environment.accounts = FakeAccount{"/bin/zsh", "/home/ann", "ann"};
  }
};

Surroundings surroundings(const Account& account) {
  return {.environment = account.environment, .executable_path = &fakeExecutablePath, .version = "1.2.3"};
}

// Shell integration off, which other tests cover: the child's own variables only.
Options options(Variables env = {}) {
  Options options{.env = testing::envMap(env)};
  options.shell_integration = ShellIntegration::none;
  return options;
}

// Exec calls take C strings, so the byte just past each view must be a zero; it is read here
// although the view's size does not count it.
std::vector<std::string> args(const ChildSpec& spec) {
  for (const std::string_view arg : spec.args) EXPECT_EQ(arg.data()[arg.size()], '\0');
  return {spec.args.begin(), spec.args.end()};
}

// Without a resources folder the configured `xterm-nimbrel` gives way to xterm-256color, the
// inherited TERMINFO and XDG_DATA_DIRS stay as they are, and MANPATH is not set. Asking for shell
// integration then yields just a warning.
TEST(Exec, WithoutResourcesTheChildGetsAPlainXterm) {
  const Account account;
  Options given = options({{"XDG_DATA_DIRS", "/d"}, {"PATH", "/usr/bin"}, {"TERMINFO", "/inherited"}});
  given.term = "xterm-nimbrel";
  given.shell_integration = ShellIntegration::detect;
  // With no feature set, NIMBREL_SHELL_FEATURES is left out, which keeps it off the full list
  // below.
  given.shell_integration_features = ShellIntegrationFeatures{0};
  LogCapture captured;
  const ChildSpec spec = setupChild(heapAllocator(), given, surroundings(account)).value();
  EXPECT_EQ(testing::variables(spec.env), (Variables{
                                              {"TERM", "xterm-256color"},
                                              {"COLORTERM", "truecolor"},
                                              {"TERMINFO", "/inherited"},
                                              {"NIMBREL_BIN_DIR", "/opt/x/bin"},
                                              {"PATH", "/usr/bin:/opt/x/bin"},
                                              {"XDG_DATA_DIRS", "/d"},
                                              {"TERM_PROGRAM", "nimbrel"},
                                              {"TERM_PROGRAM_VERSION", "1.2.3"},
                                          }));
  EXPECT_THAT(captured.lines(), ElementsAre("warning(io_exec): nimbrel terminfo not found, using xterm-256color",
                                            "warning(io_exec): the terminfo SHOULD exist on macos, please ensure",
                                            "warning(io_exec): you're using a valid app bundle.",
                                            "warning(io_exec): no resources dir set, shell integration disabled"));
  EXPECT_EQ(args(spec), (std::vector<std::string>{"/bin/bash", "--noprofile", "--norc", "-c", "exec -l sh"}));
  EXPECT_EQ(spec.working_directory, std::nullopt);
}

// VTE_VERSION and the three variables given after it do not reach the child, while LANG does. PATH
// already holds the executable's folder and is not extended. XDG_DATA_DIRS was unset, so the
// default folders come first and the resources' parent, written with `/..`, last.
TEST(Exec, ResourcesGiveTerminfoDataAndManualPages) {
  const Account account;
  Options given = options({{"VTE_VERSION", "7000"}, {"CLAUDECODE", "1"}, {"CLAUDE_PID", "7"}, {"AI_AGENT", "x"},
                           {"PATH", "/opt/x/bin"}, {"LANG", "C.UTF-8"}});
  given.resources_dir = "/Applications/X.app/Contents/Resources/nimbrel";
  given.term = "xterm-nimbrel";
  given.shell_integration_features = ShellIntegrationFeatures{0};
  LogCapture captured;
  const ChildSpec spec = setupChild(heapAllocator(), given, surroundings(account)).value();
  // MANPATH starts with an empty piece, which man programs such as man-db take as their default
  // search path; without it the added folder would be the only one searched.
  EXPECT_EQ(testing::variables(spec.env),
            (Variables{
                {"NIMBREL_RESOURCES_DIR", "/Applications/X.app/Contents/Resources/nimbrel"},
                {"TERM", "xterm-nimbrel"},
                {"COLORTERM", "truecolor"},
                {"TERMINFO", "/Applications/X.app/Contents/Resources/terminfo"},
                {"NIMBREL_BIN_DIR", "/opt/x/bin"},
                {"PATH", "/opt/x/bin"},
                {"XDG_DATA_DIRS", "/usr/local/share:/usr/share:/Applications/X.app/Contents/Resources/nimbrel/.."},
                {"MANPATH", ":/Applications/X.app/Contents/Resources/nimbrel/../man"},
                {"TERM_PROGRAM", "nimbrel"},
                {"TERM_PROGRAM_VERSION", "1.2.3"},
                {"LANG", "C.UTF-8"},
            }));
  EXPECT_THAT(captured.lines(),
              ElementsAre("info(io_exec): found Nimbrel resources dir: /Applications/X.app/Contents/Resources/nimbrel",
                          "info(io_exec): shell integration disabled by configuration"));
}

// An unset and an empty variable can differ: an empty XDG_DATA_DIRS becomes the added folder
// alone, while an unset one gets the default folders first, as in the test above. An empty MANPATH
// gets the same leading colon as an unset one.
TEST(Exec, DataFoldersAndManualPagesExtendWhatIsThere) {
  const Account account;
  const struct {
    Variables env;
    const char* resources;
    Variables expected;
    const char* why;
  } cases[] = {
      {{{"XDG_DATA_DIRS", "/a:/b"}, {"MANPATH", "/m"}},
       "/r/nimbrel",
       {{"XDG_DATA_DIRS", "/a:/b:/r/nimbrel/.."}, {"MANPATH", "/m:/r/nimbrel/../man"}, {"TERMINFO", "/r/terminfo"}},
       "appended"},
      {{{"XDG_DATA_DIRS", ""}, {"MANPATH", ""}},
       "/r/nimbrel",
       {{"XDG_DATA_DIRS", "/r/nimbrel/.."}, {"MANPATH", ":/r/nimbrel/../man"}, {"TERMINFO", "/r/terminfo"}},
       "empty"},
      {{}, "/nimbrel", {{"TERMINFO", "/terminfo"}}, "resources at the root"},
      {{}, "nimbrel", {{"TERMINFO", "/terminfo"}}, "resources without a parent"},
  };
  for (const auto& c : cases) {
    Options given = options(c.env);
    given.resources_dir = c.resources;
    const ChildSpec spec = setupChild(heapAllocator(), given, surroundings(account)).value();
    // Just the listed names are compared, so the last two cases check TERMINFO alone: a parent
    // that is the root or missing gives `/terminfo`.
    for (const auto& [name, value] : c.expected) EXPECT_EQ(spec.env.get(name), value) << c.why << ": " << name;
  }
}

TEST(Exec, PathsThatDoNotFit) {
  const Account account;
  LogCapture captured;
  // Resources whose parent is short but which are themselves 1022 bytes long:
  // the data and manual-page folders no longer fit, terminfo does.
  const std::string long_name = "/p/" + std::string(1019, 'n');
  Options given = options({{"MANPATH", "/m"}});
  // `/..` would bring the 1022 bytes to 1025 and `/../man` to 1029, but the terminfo folder is
  // built from the parent `/p` and takes 11 bytes.
  given.resources_dir = long_name;
  const ChildSpec spec = setupChild(heapAllocator(), given, surroundings(account)).value();
  EXPECT_EQ(spec.env.get("TERMINFO"), "/p/terminfo");
  // A list that cannot be built leaves its variable alone: the unset one does not get its default
  // folders either, and MANPATH keeps the caller's value.
  EXPECT_EQ(spec.env.get("XDG_DATA_DIRS"), std::nullopt);
  EXPECT_EQ(spec.env.get("MANPATH"), "/m");
  EXPECT_THAT(captured.lines(),
              ElementsAre(::testing::StartsWith("info(io_exec): found Nimbrel resources dir: /p/nnn"),
                          "warning(io_exec): error building XDG_DATA_DIRS; err=error.NoSpaceLeft",
                          "warning(io_exec): error building MANPATH; man pages may not be available; "
                          "err=error.NoSpaceLeft",
                          "info(io_exec): shell integration disabled by configuration"));

  // A terminfo folder that does not fit fails the child.
  Options failing = options({{"KEPT", "1"}});
  // The parent is 1 + 1020 = 1021 bytes long, and `/terminfo` makes that 1030.
  const std::string long_parent = "/" + std::string(1020, 'a') + "/n";
  failing.resources_dir = long_parent;
  EXPECT_EQ(setupChild(heapAllocator(), failing, surroundings(account)).error(), Error::NoSpaceLeft);
  EXPECT_EQ(failing.env.get("KEPT"), "1") << "the environment stays with the caller";
}

// The folder is the executable's path up to its last slash. A failed lookup leaves PATH as it was,
// so an unset one does not even get the system's folders.
TEST(Exec, TheExecutablesFolderJoinsPath) {
  const Account account;
  const struct {
    std::string_view executable;
    std::optional<std::string> path;
    std::optional<std::string> expected;
    const char* why;
  } cases[] = {
      {"/bin/nimbrel", "/usr/bin::/bin", "/usr/bin::/bin", "already there, empty pieces ignored"},
      {"/opt/x/bin/nimbrel", "/usr/bin::/bin", "/usr/bin::/bin:/opt/x/bin", "appended at the end"},
      {"/opt/x/bin/nimbrel", "", "/opt/x/bin", "an empty PATH becomes the folder"},
      {"/opt/x/bin/nimbrel", "/opt/x/bin/", "/opt/x/bin/:/opt/x/bin", "compared byte for byte"},
      {"/opt/x/bin/nimbrel", std::nullopt, "/usr/local/bin:/usr/bin:/bin:/opt/x/bin",
       "no PATH: the system's folders, then the executable's"},
      {"/usr/bin/nimbrel", std::nullopt, "/usr/local/bin:/usr/bin:/bin", "no PATH, the executable among them"},
      {"/nimbrel", "/a", "/a:/", "the root folder"},
      {"nimbrel", "/a", "/a", "no folder"},
      {"", "/a", "/a", "the lookup failed"},
      {"", std::nullopt, std::nullopt, "the lookup failed without PATH"},
  };
  for (const auto& c : cases) {
    fake_executable = c.executable;
    Options given = options();
    // PATH is put just when the case has one, since unset and empty give different results: the
    // system's folders followed by the executable's, or the executable's alone.
    if (c.path) {
      ASSERT_TRUE(given.env.put("PATH", *c.path));
    }
    LogCapture captured;
    const ChildSpec spec = setupChild(heapAllocator(), given, surroundings(account)).value();
    EXPECT_EQ(spec.env.get("PATH"), c.expected) << c.why;
    const std::optional<std::string_view> folder = spec.env.get("NIMBREL_BIN_DIR");
    if (c.executable.contains('/')) {
      // At least one character is kept so that the root stays a folder: in `/nimbrel` the last
      // slash is at 0 and max(0, 1) gives `/`, while in `/opt/x/bin/nimbrel` it is at 10 and gives
      // `/opt/x/bin`.
      EXPECT_EQ(folder, c.executable.substr(0, std::max<std::size_t>(c.executable.rfind('/'), 1))) << c.why;
    } else {
      EXPECT_EQ(folder, std::nullopt) << c.why;
    }
    if (c.executable.empty()) {
      EXPECT_THAT(captured.lines(), ::testing::Contains("warning(io_exec): failed to get nimbrel exe path "
                                                        "err=error.FileNotFound"));
    }
  }
  // The variable outlives the test, and later tests in the same process would otherwise see the
  // last case's empty path.
  fake_executable = "/opt/x/bin/nimbrel";
}

// The cursor feature carries its blinking: `steady` for an explicit false, `blink` for true and
// for no setting. The order of the names is fixed, however the flags were combined, so sudo with
// path gives `path,sudo`. With 0xFF eight bits are set but six names come out, so bits without a
// feature add nothing.
TEST(Exec, FeaturesAreListedInTheirOrder) {
  const Account account;
  using F = ShellIntegrationFeatures;
  const struct {
    std::uint8_t features;
    std::optional<bool> blink;
    std::optional<std::string> expected;
  } cases[] = {
      {F::flag("cursor") | F::flag("title"), false, "cursor:steady,title"},
      {F::flag("cursor") | F::flag("title"), true, "cursor:blink,title"},
      {F::flag("cursor"), std::nullopt, "cursor:blink"},
      {0xFF, std::nullopt, "cursor:blink,path,ssh-env,ssh-terminfo,sudo,title"},
      {F::flag("sudo") | F::flag("path"), false, "path,sudo"},
      {0, false, std::nullopt},
  };
  for (const auto& c : cases) {
    Options given = options();
    given.shell_integration_features = F{c.features};
    given.cursor_blink = c.blink;
    const ChildSpec spec = setupChild(heapAllocator(), given, surroundings(account)).value();
    EXPECT_EQ(spec.env.get("NIMBREL_SHELL_FEATURES"), c.expected);
  }
  // With nothing to say, an inherited value stays.
  Options given = options({{"NIMBREL_SHELL_FEATURES", "title"}});
  given.shell_integration_features = F{0};
  EXPECT_EQ(setupChild(heapAllocator(), given, surroundings(account))->env.get("NIMBREL_SHELL_FEATURES"), "title");
}

// Two rules meet here: configured variables override what setupChild computes, as TERM shows, yet
// PWD follows the working directory whatever was configured.
TEST(Exec, ConfiguredVariablesComeLast) {
  const Account account;
  config::Arena arena;
  config::EnvironmentMap configured;
  for (const std::string_view entry : {"TERM=dumb", "ENV=/mine", "PWD=/elsewhere", "EXTRA=1"}) {
    ASSERT_TRUE(configured.parseEntry(arena, entry));
  }
  const nimbrel::testing::TemporaryDirectory directory;
  // Bash integration passes its script through ENV, so a resources folder with that script and the
  // command `bash` give ENV=/mine something to override.
  std::filesystem::create_directories(directory / "r/shell-integration/bash");
  nimbrel::testing::writeFile(directory / "r/shell-integration/bash/nimbrel.bash", "");
  const std::string resources = directory / "r";
  Options given = options();
  given.resources_dir = resources;
  given.shell_integration = ShellIntegration::detect;
  given.command = testing::command(arena, "bash");
  given.configured_env = configured.entries();
  given.working_directory = "/work";
  const ChildSpec spec = setupChild(heapAllocator(), given, surroundings(account)).value();
  EXPECT_EQ(spec.env.get("TERM"), "dumb");
  EXPECT_EQ(spec.env.get("ENV"), "/mine");
  EXPECT_EQ(spec.env.get("EXTRA"), "1");
  // The working directory is the surface's; its PWD is set after everything.
  EXPECT_EQ(spec.env.get("PWD"), "/work");
  EXPECT_EQ(spec.working_directory, "/work");
  // `/work` has five characters, so index 5 is the zero byte just past the view, which a C call
  // such as chdir needs.
  EXPECT_EQ(spec.working_directory->data()[5], '\0');
}

// A command line is wrapped in a bash that replaces itself through `exec -l`, while a `direct:`
// command is split at its spaces and run without a shell. With no user name the line goes to
// `/bin/sh -c` instead, and a direct command stays as it is. An account entry with an empty name
// counts as no name, but logs one warning rather than two, since the entry was found.
TEST(Exec, TheCommandRunsAsALoginShellOfTheUser) {
  const struct {
    std::string command;
    std::function<int(uid_t, ::passwd&, std::span<char>, ::passwd*&)> accounts;
    std::vector<std::string> args;
    std::vector<std::string> lines;
  } cases[] = {
      {"vim notes.txt", FakeAccount{"/bin/zsh", "/home/ann", "ann"},
       {"/bin/bash", "--noprofile", "--norc", "-c", "exec -l vim notes.txt"}, {}},
      {"direct:nvim a b", FakeAccount{"/bin/zsh", "/home/ann", "ann"}, {"nvim", "a", "b"}, {}},
      {"vim notes.txt", platform::testing::noAccount, {"/bin/sh", "-c", "vim notes.txt"},
       {"warning(passwd): no pw entry to detect default shell, will default to 'sh'",
        "warning(io_exec): failed to get username, not using a login shell"}},
      {"direct:nvim", platform::testing::noAccount, {"nvim"},
       {"warning(passwd): no pw entry to detect default shell, will default to 'sh'",
        "warning(io_exec): failed to get username, not using a login shell"}},
      {"ls", FakeAccount{"/bin/sh", "/", ""}, {"/bin/sh", "-c", "ls"},
       {"warning(io_exec): failed to get username, not using a login shell"}},
  };
  for (const auto& c : cases) {
    Account account;
    account.environment.accounts = c.accounts;
    config::Arena arena;
    Options given = options();
    given.command = testing::command(arena, c.command);
    LogCapture captured;
    const ChildSpec spec = setupChild(heapAllocator(), given, surroundings(account)).value();
    EXPECT_EQ(args(spec), c.args) << c.command;
    // What the steps before the command said is checked elsewhere.
    std::vector<std::string> lines = captured.lines();
    std::erase_if(lines, [](const std::string& line) {
      return !line.contains("passwd") && !line.contains("login shell");
    });
    EXPECT_EQ(lines, c.lines) << c.command;
  }

  // An argument with a space stays one.
  Account account;
  config::Arena arena;
  Options given = options();
  // Given as a list, unlike the `direct:` text above, whose spaces separate the arguments.
  given.command = testing::direct(arena, {"nvim", "a b"});
  EXPECT_EQ(args(setupChild(heapAllocator(), given, surroundings(account)).value()),
            (std::vector<std::string>{"nvim", "a b"}));
}

// Moves a failing allocation through the whole setup, starting at the first, until a round ends
// with none failed. A failure must give OutOfMemory or, where it hits the argument vector, a child
// with the bare `/bin/sh`; whatever the outcome, nothing may stay allocated.
TEST(Exec, EveryOutOfMemoryFailsOrDegradesWithoutLeaks) {
  const Account account;
  const nimbrel::testing::TemporaryDirectory directory;
  nimbrel::testing::writeFile(directory / "r/shell-integration/bash/nimbrel.bash", "");
  const std::string resources = directory / "r";
  bool degraded = false;
  bool succeeded = false;
  for (std::size_t fail_at = 1; !succeeded; ++fail_at) {
    nimbrel::testing::FailingAllocator allocator(fail_at);
    {
      // This block ends before the live bytes are read, so that the options' map and the spec have
      // given their memory back. The arena is not given the failing allocator, so its own blocks
      // do not enter the count.
      config::Arena arena;
      Options given{.env = EnvMap(allocator)};
      // Long enough for the argument vector to need a block of its own.
      given.command = testing::command(arena, "bash -l " + std::string(3000, 'x'));
      given.resources_dir = resources;
      given.working_directory = "/work";
      LogCapture captured;
      const Result<ChildSpec> spec = setupChild(allocator, given, surroundings(account));
      if (spec) {
        const bool basic = args(*spec) == std::vector<std::string>{"/bin/sh"};
        degraded |= basic;
        // A spec can come back although an allocation failed, so getting one does not end the
        // loop; a round in which the allocator did not fail does.
        succeeded = !allocator.failed();
        EXPECT_EQ(basic, captured.standardError().contains("failed to allocate space for command args, "
                                                           "falling back to basic shell"))
            << fail_at;
      } else {
        EXPECT_EQ(spec.error(), Error::OutOfMemory) << fail_at;
      }
    }
    EXPECT_EQ(allocator.live_bytes, 0u) << fail_at;
  }
  // Without this the test would pass even if no round had reached the fallback.
  EXPECT_TRUE(degraded) << "some failure hit the argument vector alone";
}

}  // namespace
}  // namespace nimbrel::termio::Exec
