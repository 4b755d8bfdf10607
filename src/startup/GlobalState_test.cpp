#include "startup/GlobalState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <libintl.h>
#include <nimbrel/nimbrel.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/ResourcesDir.h"
#include "support/ChildRun.h"
#include "support/LogCapture.h"
#include "support/TemporaryDirectory.h"

namespace nimbrel::startup {
namespace {

using ::testing::HasSubstr;

// The failures of the command line come before NIMBREL_LOG is read, so their
// message goes to the system log only, whatever the variable says.
TEST(GlobalState, ABadCommandLineFailsTheStartToTheSystemLog) {
  struct Case {
    std::vector<const char*> arguments;
    std::string message;
  };
  const Case cases[] = {
      {{"vorlix", "+bogus"}, "failed to initialize nimbrel error=error.InvalidAction"},
      {{"vorlix", "+version", "+help"}, "failed to initialize nimbrel error=error.MultipleActions"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    nimbrel::testing::LogCapture captured({.stderr_ = true, .journal = false});
    std::vector<char*> argv;
    for (const char* argument : c.arguments) argv.push_back(const_cast<char*>(argument));
    EXPECT_EQ(nimbrel_init(argv.size(), argv.data()), 1);
    EXPECT_TRUE(captured.standardError().empty());
    ASSERT_EQ(captured.journal().size(), 1u);
    EXPECT_EQ(captured.journal()[0].text, c.message);
    EXPECT_FALSE(globalState().action);
  }
}

// A whole start, in a child process since it changes the process for good:
// what it found and set is written to standard error for the parent to read.
// It starts as `prlimit --nofile=1024:4096` would start it.
TEST(GlobalState, AStartFillsTheStateAndLogsTheBuildFacts) {
  rlimit own{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &own), 0);
  if (own.rlim_max < 4096) GTEST_SKIP() << "the hard open-file limit here is below 4096";
  const nimbrel::testing::TemporaryDirectory cache;
  const nimbrel::testing::ChildEnd end = nimbrel::testing::runInChild([&] {
    setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
    setenv("NIMBREL_LOG", "stderr,no-macos", 1);
    setenv("NIMBREL_RESOURCES_DIR", "/opt/B/Contents/Resources/nimbrel", 1);
    signal(SIGPIPE, SIG_DFL);
    const rlimit start{.rlim_cur = 1024, .rlim_max = 4096};
    if (setrlimit(RLIMIT_NOFILE, &start) != 0) std::fputs("no limit set\n", stderr);
    char program[] = "vorlix";
    char* argv[] = {program};
    if (nimbrel_init(1, argv) != 0) std::fputs("start failed\n", stderr);
    const GlobalState& state = globalState();
    struct sigaction pipe_action {};
    sigaction(SIGPIPE, nullptr, &pipe_action);
    rlimit limits{};
    getrlimit(RLIMIT_NOFILE, &limits);
    const platform::FileLimits kept = state.rlimits.value_or(platform::FileLimits{});
    std::fprintf(stderr, "action=%d resources=%s locale=%s sigpipe=%s kept=%llu:%llu now=%llu:%llu\n",
                 int(state.action.has_value()),
                 state.resourcesDir ? state.resourcesDir->c_str() : "-",
                 bindtextdomain(platform::translation_domain, nullptr),
                 pipe_action.sa_handler == SIG_IGN ? "ignored" : "default",
                 (unsigned long long)kept.current, (unsigned long long)kept.maximum,
                 (unsigned long long)limits.rlim_cur, (unsigned long long)limits.rlim_max);
    awaitCrashStart();
  });
  EXPECT_EQ(end.signal, 0);
  EXPECT_THAT(end.error_output, HasSubstr("info: nimbrel version=0."));
  EXPECT_THAT(end.error_output, HasSubstr("info: nimbrel build optimize="));
  EXPECT_THAT(end.error_output, HasSubstr("info: runtime=.none\n"
                                          "info: font_backend=.fontconfig_freetype\n"
                                          "info: renderer=renderer.generic.Renderer(renderer.OpenGL)\n"
                                          "info: libsandur default backend=epoll\n"));
  EXPECT_THAT(end.error_output, HasSubstr("action=0 resources=/opt/B/Contents/Resources/nimbrel "
                                          "locale=/opt/B/Contents/Resources/locale sigpipe=ignored kept=1024:4096 now=4096:4096\n"));
  EXPECT_THAT(end.error_output, ::testing::Not(HasSubstr("start failed")));
}

// The crash recording's start-up thread is held on an earlier run's envelope
// that is a pipe nobody writes to yet; the process exits at once. A handler
// the process registered before the start runs after the exit's wait, and
// finds the thread's work done: the envelope taken, the handlers installed.
TEST(GlobalState, TheExitWaitsForTheCrashRecordingsStartUp) {
  const nimbrel::testing::TemporaryDirectory home;
  const std::filesystem::path pending = home.path() / "cache/nimbrel/sentry/pending";
  std::filesystem::create_directories(pending);
  static std::string held;
  held = (pending / "held.envelope").string();
  ASSERT_EQ(mkfifo(held.c_str(), 0600), 0);
  std::fflush(nullptr);
  const nimbrel::testing::ChildEnd end = nimbrel::testing::runInChild([&] {
    setenv("HOME", home.path().c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
    std::signal(SIGSEGV, SIG_DFL);
    std::atexit([] {
      struct sigaction segv {};
      sigaction(SIGSEGV, nullptr, &segv);
      std::fprintf(stderr, "at exit: envelope=%s segv=%s\n", access(held.c_str(), F_OK) == 0 ? "held" : "taken",
                   segv.sa_handler == SIG_DFL ? "default" : "recorded");
      _exit(0);
    });
    std::thread([] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      ::close(::open(held.c_str(), O_WRONLY));
    }).detach();
    char program[] = "vorlix";
    char* argv[] = {program};
    if (nimbrel_init(1, argv) != 0) std::fputs("start failed\n", stderr);
    std::exit(0);
  });
  EXPECT_EQ(end.signal, 0);
  EXPECT_THAT(end.error_output, HasSubstr("at exit: envelope=taken segv=recorded\n"));
}

}  // namespace
}  // namespace nimbrel::startup
