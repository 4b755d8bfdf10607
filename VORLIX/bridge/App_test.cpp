/*
 * Tests the app wrapper through effects that can be counted: jobs run on the main queue, override
 * files written and error lines logged. `CountingQueue` shows how many ticks a burst of wakeups
 * costs, and `CountingOverrides` tells a load from a reload that reads nothing. The remaining
 * tests cover a configuration with errors, a change of keyboard layout and an app the core refused
 * to make. Queues and folders are declared before the app, so that they outlive it.
 */
#include "bridge/App.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "base/testing/LogCapture.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/AppCallbacks.h"
#include "bridge/Input.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"

namespace vorlix {
namespace {

using testing::LogCapture;
using testing::ManualMainQueue;
using testing::TemporaryFolder;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::SizeIs;

// Counts the jobs of the queue it forwards to as they run.
class CountingQueue final : public MainQueue {
 public:
  explicit CountingQueue(ManualMainQueue& queue) : queue_(queue) {}

  // Wraps the job so that it is counted when it runs, not when it is posted. The wrapper captures
  // `this`, so the counter must outlive the jobs. Timers and watches are forwarded uncounted.
  void post(std::function<void()> fn) override {
    queue_.post([this, fn = std::move(fn)] {
      ++ran;
      fn();
    });
  }
  TimerId startTimer(std::chrono::nanoseconds interval, bool repeating, std::function<void()> fn) override {
    return queue_.startTimer(interval, repeating, std::move(fn));
  }
  void cancel(TimerId timer) override { queue_.cancel(timer); }
  WatchId watchFd(int fd, FdEvents events, std::function<void(FdEvents)> fn) override {
    return queue_.watchFd(fd, events, std::move(fn));
  }
  void unwatch(WatchId watch) override { queue_.unwatch(watch); }
  std::chrono::steady_clock::time_point now() const override { return queue_.now(); }
  std::chrono::system_clock::time_point wallNow() const override { return queue_.wallNow(); }

  int ran = 0;

 private:
  ManualMainQueue& queue_;
};

// A load asks for the override file once, so `writes` counts the loads; returning nothing adds no
// file.
class CountingOverrides final : public OverrideWriter {
 public:
  std::optional<std::string> writeOverrideFile() override {
    ++writes;
    return std::nullopt;
  }
  int writes = 0;
};

std::vector<std::string> configErrorLines(const LogCapture& log) {
  std::vector<std::string> found;
  for (const std::string& line : log.lines()) {
    if (line.find("config error:") != std::string::npos) found.push_back(line);
  }
  return found;
}

// Three lines, each wrong in its own way: an unknown key, a value that is no number and a line
// without an equals sign. The tests below count on exactly three errors.
constexpr std::string_view broken_config =
    "no-such-key = 1\n"
    "font-size = very large\n"
    "this line has no equals sign\n";

TEST(App, WakeupsBeforeTheQueueRunsGiveOneTickAndOneAfterItBeganGivesTheNext) {
  ManualMainQueue manual;
  CountingQueue queue(manual);
  TemporaryFolder folder;
  testing::startCoreOnce();
  testing::writeFile(folder.path() / "config", "");
  App::Options options;
  options.configPath = (folder.path() / "config").string();
  options.queue = &queue;
  const std::shared_ptr<App> app = App::create(std::move(options));
  ASSERT_EQ(app->readiness.get(), App::Readiness::ready);
  manual.runUntilIdle();
  // Jobs left from creation have run by now and must not count.
  queue.ran = 0;

  // A second record with the same callbacks and userdata as the one the core holds, so the test
  // can wake the app as the core does.
  const nimbrel_runtime_config_s runtime = runtimeConfig(app.get());
  std::thread core_thread([&] {
    for (int i = 0; i < 10; ++i) runtime.wakeup_cb(runtime.userdata);
  });
  // Joined before the queue runs, so all ten wakeups come before the first tick.
  core_thread.join();
  manual.runUntilIdle();
  EXPECT_EQ(queue.ran, 1) << "one tick drains what the ten queued";

  // Once a tick began, the next wakeup posts the next tick.
  queue.ran = 0;
  runtime.wakeup_cb(runtime.userdata);
  // Posted to `manual` directly and so not counted. The first tick runs before it and clears the
  // flag, which lets its wakeup post a second tick: two counted jobs.
  manual.post([&] { runtime.wakeup_cb(runtime.userdata); });
  manual.runUntilIdle();
  EXPECT_EQ(queue.ran, 2);
}

TEST(App, AConfigurationFullOfErrorsStillGivesReadyWithItsDiagnostics) {
  ManualMainQueue queue;
  TemporaryFolder folder;
  LogCapture log;
  const std::shared_ptr<App> app = testing::makeApp(folder, broken_config);

  EXPECT_EQ(app->readiness.get(), App::Readiness::ready);
  EXPECT_NE(app->app.get(), nullptr);
  const std::vector<std::string> errors = app->config.get()->errors();
  EXPECT_THAT(errors, SizeIs(3));
  // The load logs one count line and then each message.
  const std::vector<std::string> logged = configErrorLines(log);
  // Three errors and the count line make four.
  ASSERT_THAT(logged, SizeIs(errors.size() + 1));
  EXPECT_THAT(logged[0], HasSubstr("config error: 3 configuration errors on reload"));
  for (std::size_t i = 0; i < errors.size(); ++i) EXPECT_THAT(logged[i + 1], HasSubstr(errors[i]));
}

TEST(App, ASoftReloadReadsNoFileAndAHardOneDoes) {
  ManualMainQueue queue;
  TemporaryFolder folder;
  CountingOverrides overrides;
  const std::shared_ptr<App> app = testing::makeApp(folder, "", &overrides);
  ASSERT_EQ(app->readiness.get(), App::Readiness::ready);
  ASSERT_EQ(overrides.writes, 1);
  // Changed only after the app loaded the empty file, so its errors can show up only if the file
  // is read again.
  testing::writeFile(folder.path() / "config", broken_config);

  LogCapture soft_log;
  app->reloadConfig(true);
  EXPECT_EQ(overrides.writes, 1);
  EXPECT_THAT(configErrorLines(soft_log), SizeIs(0));

  LogCapture hard_log;
  app->reloadConfig(false);
  EXPECT_EQ(overrides.writes, 2);
  // The count line and three messages again, this time from the reload.
  EXPECT_THAT(configErrorLines(hard_log), SizeIs(4));
}

// Under "us" alt acts as alt, so the core translates keys without it;
// under "de" it keeps alt for the text.
TEST(App, TheCoreTranslatesKeysForTheLayoutTheKeyboardChangedTo) {
  ManualMainQueue queue;
  TemporaryFolder folder;
  const std::shared_ptr<App> app = testing::makeApp(folder, "");
  SurfaceConfiguration configuration;
  configuration.command = "sleep 1000";
  std::shared_ptr<SurfaceViewModel> pane = SurfaceViewModel::create(*app, configuration);
  ASSERT_NE(pane->surface(), nullptr);
  const auto alt = std::int32_t(Input::Mods::alt);
  // Switches there, away and back, so the last check shows that the core follows each change and
  // does not keep the "de" result.
  app->keyboardLayoutDidChange("us", "");
  EXPECT_EQ(nimbrel_surface_key_translation_mods(pane->surface(), alt), 0);
  app->keyboardLayoutDidChange("de", "nodeadkeys");
  EXPECT_EQ(nimbrel_surface_key_translation_mods(pane->surface(), alt), alt);
  app->keyboardLayoutDidChange("us", "intl");
  EXPECT_EQ(nimbrel_surface_key_translation_mods(pane->surface(), alt), 0);
  pane.reset();
  queue.runUntilIdle();
}

TEST(App, AReloadBeforeTheCoreAppExistsDoesNothing) {
  ManualMainQueue queue;
  TemporaryFolder folder;
  CountingOverrides overrides;
  // The core refuses an app whose keyboard layout does not load.
  const char* previous = std::getenv("XKB_DEFAULT_LAYOUT");
  // Copied, because the pointer from `getenv` may not survive the `setenv` that follows.
  const std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
  ::setenv("XKB_DEFAULT_LAYOUT", "no-such-layout", 1);
  LogCapture log;
  const std::shared_ptr<App> app = testing::makeApp(folder, "", &overrides);
  // Restored before the first assertion, since a failed one leaves the test at once and later
  // tests would inherit the bad layout.
  if (saved) {
    ::setenv("XKB_DEFAULT_LAYOUT", saved->c_str(), 1);
  } else {
    ::unsetenv("XKB_DEFAULT_LAYOUT");
  }
  ASSERT_EQ(app->readiness.get(), App::Readiness::error);
  EXPECT_THAT(log.lines(), Contains(HasSubstr("nimbrel_app_new failed")));

  app->reloadConfig(false);
  app->reloadConfig(true);
  app->applicationDidBecomeActive();
  // The one write is from creation, which loaded the configuration before the core refused the
  // app. The hard reload returned before loading, and the soft reload and the focus change found
  // no app to act on.
  EXPECT_EQ(overrides.writes, 1);
}

}  // namespace
}  // namespace vorlix
