#include "startup/GlobalState.h"

#include <pthread.h>
#include <signal.h>

#include <cstdlib>
#include <ctime>

#include "base/OniRegex.h"
#include "cli/BuildInfo.h"
#include "crash/Recorder.h"
#include "platform/Locale.h"
#include "platform/ResourcesDir.h"
#include "platform/log/Log.h"
#include "renderer/ShaderCompilerProcess.h"

namespace nimbrel::startup {

namespace {

GlobalState state;
// The crash recording's start-up thread, until it is waited for.
std::optional<pthread_t> crash_start;
bool crash_start_awaited_at_exit = false;

void logBuildFacts() noexcept {
  const cli::BuildInfo& build = cli::buildInfo();
  log(Level::info, defaultScope, "nimbrel version={}", build.core_version);
  log(Level::info, defaultScope, "nimbrel build optimize={}", build.build_mode);
  log(Level::info, defaultScope, "runtime=.{}", build.app_runtime);
  log(Level::info, defaultScope, "font_backend=.{}", build.font_engine);
  log(Level::info, defaultScope, "renderer={}", build.renderer);
  log(Level::info, defaultScope, "libsandur default backend={}", build.event_loop);
}

// Writes to a closed pipe or socket fail with EPIPE instead of ending the
// process. Every place that starts a child program puts the default back.
void ignoreBrokenPipes() noexcept {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  (void)::sigaction(SIGPIPE, &ignore, nullptr);
}

void startCrashRecording(const platform::Environment& environment) noexcept {
  const Result<pthread_t> thread = crash::start(*state.allocator, environment);
  if (!thread) {
    log(Level::warning, defaultScope, "sentry init failed, no crash capture available err={}", thread.error());
    return;
  }
  crash_start = *thread;
  // The exit, or the library's unloading, runs the handler before the
  // destructors of everything that existed when the thread started.
  if (!crash_start_awaited_at_exit) crash_start_awaited_at_exit = std::atexit(awaitCrashStart) == 0;
}

// Undoes a failed start: the resources folder, and crash recording once its
// start-up thread is done.
void deinit() noexcept {
  state.resourcesDir.reset();
  if (crash_start) {
    (void)::pthread_join(*crash_start, nullptr);
    crash_start.reset();
    crash::close();
  }
}

Result<void> runSteps(std::span<const char* const> arguments, const platform::Environment& environment) noexcept {
  state.allocator = &heapAllocator();
  state.rlimits.reset();
  state.resourcesDir.reset();
  state.action.reset();
  state.action = TRY(cli::detect(arguments));
  // The defaults keep standard error quiet, with or without an action, unless
  // NIMBREL_LOG asks for it.
  setLogDestinations(parseLogDestinations(environment.variable("NIMBREL_LOG"), {}));
  ignoreBrokenPipes();
  logBuildFacts();
  state.rlimits = platform::raiseFileHandleLimit();
  startCrashRecording(environment);
  platform::settleLocale();
  TRY(renderer::initShaderCompilerProcess());
  TRY(oni::initializeLibrary());
  if (std::optional<platform::AllocatedPath> found = TRY(platform::findResourcesDir(*state.allocator, environment))) {
    state.resourcesDir.emplace(std::move(*found));
    platform::bindTranslations(state.resourcesDir->view());
  }
  return {};
}

}  // namespace

const GlobalState& globalState() noexcept { return state; }

Result<void> initGlobalState(std::span<const char* const> arguments, const platform::Environment& environment) noexcept {
  // Until NIMBREL_LOG is read, a failure goes where the defaults send it.
  setLogDestinations({});
  const Result<void> started = runSteps(arguments, environment);
  if (!started) deinit();
  return started;
}

void awaitCrashStart() noexcept {
  if (!crash_start) return;
  timespec deadline{};
  ::clock_gettime(CLOCK_REALTIME, &deadline);
  deadline.tv_sec += 5;
  // Past the deadline the thread is let go: it cleans up after itself when it ends.
  if (::pthread_timedjoin_np(*crash_start, nullptr, &deadline) != 0) (void)::pthread_detach(*crash_start);
  crash_start.reset();
}

}  // namespace nimbrel::startup
