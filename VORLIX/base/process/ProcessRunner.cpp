/*
 * Runs a child program to its end, blocking in `run` or awaited in `runAsync`. Both follow one
 * path: `prepareRun` makes the pipes, the termination callback is set, the child is launched, its
 * group is noted, the feeder is started and `finishRun` builds the result. They differ in the
 * wait: `run` blocks on a semaphore that the callback releases, while `runAsync` awaits a race
 * between exit, timeout and cancellation. If the exit does not win, the group gets SIGTERM and, if
 * need be, SIGKILL before the result is built.
 */
#include "base/process/ProcessRunner.h"

#include <signal.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <utility>

#include "base/process/ExitSemaphore.h"
#include "base/process/PreparedRun.h"
#include "base/process/TerminationRace.h"

extern char** environ;

namespace vorlix::ProcessRunner {

namespace {

using namespace std::chrono_literals;
using Verdict = TerminationRace::Verdict;

constexpr double longest_timeout_seconds = 31'536'000;  // 365 days
constexpr auto term_grace = 2s;
constexpr auto kill_grace = 1s;
constexpr auto group_poll_interval = 10ms;

std::string variableName(std::string_view entry) { return std::string(entry.substr(0, entry.find('='))); }

// An inherited entry that is about to be set again is left out, so no name stands twice. With A=1
// and B=2 inherited, A unset and B=3 extra, the result is B=3 alone. The extra entries come last
// and unfiltered, so a name both unset and set ends up set.
std::vector<std::string> environmentOf(const Spec& spec) {
  std::vector<std::string> entries;
  if (!spec.replaceEnvironment) {
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string name = variableName(*entry);
      if (std::find(spec.unsetEnvironment.begin(), spec.unsetEnvironment.end(), name) != spec.unsetEnvironment.end() ||
          spec.extraEnvironment.contains(name)) {
        continue;
      }
      entries.emplace_back(*entry);
    }
  }
  for (const auto& [name, value] : spec.extraEnvironment) entries.push_back(name + "=" + value);
  return entries;
}

// Polls with signal 0; true once a leader's group is empty.
bool waitForEmptyGroup(const ChildGroup& group, std::chrono::steady_clock::duration limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (groupHasMembers(group)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(group_poll_interval);
  }
  return true;
}

// The child and its group are waited for apart, since a leader may end and leave members behind.
// If it goes within 2 seconds of SIGTERM, the rest get 2 more before the group is killed; if not,
// child and group are killed together.
void stopTimedOutChild(const ChildProcess& process, const ChildGroup& group, ExitSemaphore& exited) {
  (void)signalChild(process, group, SIGTERM);
  if (exited.acquireUntil(std::chrono::steady_clock::now() + term_grace)) {
    if (!waitForEmptyGroup(group, term_grace)) {
      (void)signalGroup(group, SIGKILL);
      (void)waitForEmptyGroup(group, kill_grace);
    }
    return;
  }
  (void)signalChild(process, group, SIGKILL);
  (void)exited.acquireUntil(std::chrono::steady_clock::now() + kill_grace);
  (void)waitForEmptyGroup(group, kill_grace);
}

Result canceledBeforeLaunch() {
  Result result;
  result.canceled = true;
  return result;
}

// Pauses of 10 ms on the task's main queue until the child and its group
// are gone or `limit` has passed.
Task<void> awaitChildAndGroupGone(const ChildProcess& process, const ChildGroup& group,
                                  std::chrono::nanoseconds limit) {
  MainQueue& queue = TaskContext::current().queue();
  const auto deadline = queue.now() + limit;
  while (!childAndGroupGone(process, group) && queue.now() < deadline) co_await sleepFor(group_poll_interval);
}

// The awaited counterpart of `stopTimedOutChild`, with one difference: child and group share a
// single 2 second grace. Both parameters are held by value, as the coroutine outlives the call
// that made it.
Task<void> escalationSteps(std::shared_ptr<ChildProcess> process, ChildGroup group) {
  // SIGKILL follows only a SIGTERM that was sent.
  bool signalled = false;
  if (process->isRunning()) {
    // Negated for kill(), a pid of 0 would mean our own group and 1 every process we may signal.
    if (group.pid >= 2) {
      (void)signalChild(*process, group, SIGTERM);
      signalled = true;
    }
  } else {
    if (!groupHasMembers(group)) co_return;
    if (group.pid >= 2) {
      (void)signalGroup(group, SIGTERM);
      signalled = true;
    }
  }
  co_await awaitChildAndGroupGone(*process, group, term_grace);
  // Asked again, because the child may have ended during the pause and left members of its group
  // behind.
  if (!process->isRunning()) {
    if (!groupHasMembers(group)) co_return;
    if (signalled) (void)signalGroup(group, SIGKILL);
  } else if (signalled) {
    (void)signalChild(*process, group, SIGKILL);
  }
  co_await awaitChildAndGroupGone(*process, group, kill_grace);
}

}  // namespace

std::chrono::nanoseconds clampedTimeout(double seconds) {
  // Must come before the clamp: comparisons with NaN are false, so `std::clamp` would hand it
  // through to the integer cast, which is undefined for it.
  if (std::isnan(seconds)) return std::chrono::nanoseconds(0);
  // The upper bound keeps the cast in range: 31,536,000 seconds are about 3.2e16 ns, and 64 bits
  // hold about 9.2e18.
  const double clamped = std::clamp(seconds, 0.0, longest_timeout_seconds);
  return std::chrono::nanoseconds(static_cast<std::int64_t>(clamped * 1e9));
}

void CancelHandle::cancel() {
  std::function<void()> callback;
  {
    std::lock_guard guard(lock_);
    // Taken out under the lock but called after it, so the callback may use this handle without a
    // deadlock. A second `cancel` finds nothing to call.
    callback = std::exchange(onCancel_, nullptr);
    canceled_ = true;
  }
  if (callback) callback();
}

bool CancelHandle::isCanceled() const {
  std::lock_guard guard(lock_);
  return canceled_;
}

bool CancelHandle::replaceCallback(std::function<void()> callback) {
  std::lock_guard guard(lock_);
  // Checked under the lock that also guards the store: a concurrent `cancel` either finds the new
  // callback or makes this return false, so no cancellation is lost.
  if (canceled_) return false;
  onCancel_ = std::move(callback);
  return true;
}

std::shared_ptr<ChildProcess> makeProcess(const Spec& spec) {
  auto process = std::make_shared<ChildProcess>();
  process->executable = spec.launchPath;
  process->arguments = spec.arguments;
  process->workingDirectory = spec.cwd;
  if (spec.replaceEnvironment || !spec.extraEnvironment.empty() || !spec.unsetEnvironment.empty()) {
    process->environment = environmentOf(spec);
  }
  return process;
}

Result run(const Spec& spec, const OutputHandling& handling) {
  Expected<PreparedRun> prepared = prepareRun(spec, handling);
  if (!prepared) return startFailureResult(prepared.error());
  PreparedRun& run = *prepared;
  auto exited = std::make_shared<ExitSemaphore>();
  // Set before the launch, so that even an immediate exit is noticed. The callback shares the
  // semaphore, as a child that outlasts the last grace may end after `run` has returned.
  run.process->onTermination([exited](ChildProcess&) { exited->release(); });
  if (const Expected<void> launched = ChildProcess::launch(run.process); !launched) {
    abandonRun(run);
    return startFailureResult(launched.error());
  }
  const ChildGroup group = ChildGroup::of(*run.process);
  if (run.feeder) StdinFeeder::start(run.feeder);
  const bool timedOut = !exited->acquireUntil(std::chrono::steady_clock::now() + clampedTimeout(spec.timeout));
  if (timedOut) stopTimedOutChild(*run.process, group, *exited);
  return finishRun(run, spec, timedOut, false);
}

Task<Result> runAsync(Spec spec, OutputHandling handling, std::shared_ptr<CancelHandle> cancel) {
  const TaskContext context = TaskContext::current();
  if (context.isCancelled() || (cancel && cancel->isCanceled())) co_return canceledBeforeLaunch();
  Expected<PreparedRun> prepared = prepareRun(spec, handling);
  if (!prepared) co_return startFailureResult(prepared.error());
  PreparedRun& run = *prepared;
  const auto race = std::make_shared<TerminationRace>();
  run.process->onTermination([race](ChildProcess&) { race->settle(Verdict::exited); });
  if (const Expected<void> launched = ChildProcess::launch(run.process); !launched) {
    abandonRun(run);
    co_return startFailureResult(launched.error());
  }
  const ChildGroup group = ChildGroup::of(*run.process);
  if (run.feeder) StdinFeeder::start(run.feeder);
  if (cancel) {
    // The handle keeps this callback after the run has ended; held weakly, the race is not kept
    // alive and a later cancel does nothing.
    const std::weak_ptr<TerminationRace> weak = race;
    const bool attached = cancel->replaceCallback([weak] {
      if (const auto alive = weak.lock()) alive->settle(Verdict::canceled);
    });
    // The handle was canceled after the check at the top, so the wait below must end at once.
    if (!attached) race->settle(Verdict::canceled);
  }
  const CancelRegistration cancellation = context.onCancel([race] { race->settle(Verdict::canceled); });
  const Verdict verdict = co_await race->wait(clampedTimeout(spec.timeout));
  if (verdict != Verdict::exited) co_await terminateEscalating(run.process, group);
  co_return finishRun(run, spec, verdict == Verdict::timedOut, verdict == Verdict::canceled);
}

Task<void> terminateEscalating(std::shared_ptr<ChildProcess> process, ChildGroup group) {
  // A context of its own: a cancelled caller's pauses would not pause.
  TaskHandle<void> steps = spawn(escalationSteps(std::move(process), group), TaskContext(TaskContext::current().queue()));
  co_await steps;
}

}  // namespace vorlix::ProcessRunner
