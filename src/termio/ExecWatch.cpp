/*
 * Runs two watches on the child as callbacks of the io thread's event loop, sharing the one
 * ExecThreadData passed as userdata. The exit watch leads from watchExit to `exited`, which reaps
 * the child and stops writes, then if needed through a short drain timer to tellExit. The mode
 * poll rearms itself at a rate that follows the output, which it learns from the atomic
 * `output_watch`; a wakeup can bring a resting poll forward.
 */
#include "termio/ExecWatch.h"

#include <sys/wait.h>
#include <termios.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>

#include "platform/log/Log.h"
#include "termio/Termio.h"

namespace nimbrel::termio::Exec {

namespace {

constexpr Scope watch_scope = "io_exec";
constexpr std::uint64_t termios_poll_ns = 200'000'000;
// A child at rest changes its modes without a word only rarely (a password
// prompt comes with the prompt's output, which ends the rest at once): the
// poll then looks once a second rather than five times.
constexpr std::uint64_t termios_rest_poll_ns = 1'000'000'000;
constexpr int termios_quiet_polls_to_rest = 5;
// The reader ends once the child side is gone and every byte was processed.
// A background job still holding the terminal keeps it open, so the wait for
// it is bounded.
constexpr std::uint64_t exit_drain_poll_ns = 2'000'000;
// With a look every 2 ms this allows about 125 looks before the exit is told anyway.
constexpr std::uint64_t exit_drain_limit_ns = 250'000'000;

void tellSurface(Termio& termio, const SurfaceMessage& message) noexcept {
  const IoHandler& handler = termio.stream.handler;
  handler.app_mailbox->pushBounded(handler.surface, message, termio.stopping);
}

// Rounds down to whole milliseconds, so 1,999,999 ns gives 1. A clock that cannot be read gives 0
// rather than holding up the exit report.
std::uint64_t runtimeMs(platform::MonotonicTime start) noexcept {
  const std::optional<platform::MonotonicTime> now = platform::monotonicClock();
  if (!now) return 0;
  return (now->total() - start.total()) / 1'000'000;
}

// A reader that is not running leaves nothing to wait for, so it counts as done.
bool outputProcessed(const ExecThreadData& data) noexcept { return !data.reader.running() || data.reader.ended(); }

void tellExit(ExecThreadData& data) noexcept {
  tellSurface(data.termio, SurfaceMessage{.payload = {.child_exited = {.exit_code = data.exit_code,
                                                                        .runtime_ms = data.exit_runtime_ms}},
                                          .tag = SurfaceMessage::Tag::child_exited});
}

platform::CallbackAction drainPolled(void* userdata, platform::EventLoop& loop, platform::Completion& completion,
                                     platform::OperationResult result) noexcept {
  ExecThreadData& data = *static_cast<ExecThreadData*>(userdata);
  // A canceled drain tells nothing. With any other error the checks below still run, so the exit
  // is still told.
  if (!result && result.error() == Error::Canceled) return platform::CallbackAction::disarm;
  const platform::MonotonicTime now = loop.now();
  if (outputProcessed(data) || now.total() >= data.exit_drain_deadline.total()) {
    tellExit(data);
    return platform::CallbackAction::disarm;
  }
  std::get<platform::Timer>(completion.operation).deadline = platform::MonotonicTime::after(now, exit_drain_poll_ns);
  return platform::CallbackAction::rearm;
}

platform::CallbackAction exited(void* userdata, platform::EventLoop&, platform::Completion& completion,
                                platform::OperationResult result) noexcept {
  ExecThreadData& data = *static_cast<ExecThreadData*>(userdata);
  if (!result) {
    // The child is still ours to stop when the surface goes.
    log(Level::warning, watch_scope, "child exit watch failed err={}", result.error());
    return platform::CallbackAction::disarm;
  }
  // The exit code comes from the watch's result, so waitpid is asked for no status: it only
  // removes the zombie, without blocking, and is repeated when a signal interrupts it.
  const pid_t pid = std::get<platform::operation::Proc>(completion.operation).pid;
  // Reaped elsewhere already: the kernel's exit code is still the one told.
  while (::waitpid(pid, nullptr, WNOHANG) < 0 && errno == EINTR) {
  }
  // From here queueWrite drops bytes, even while the drain below still waits for output. The
  // runtime is taken now too, so the drain does not lengthen it.
  data.exited = true;
  data.exit_code = result->exit_code;
  data.exit_runtime_ms = runtimeMs(data.start);
  if (outputProcessed(data)) {
    tellExit(data);
    return platform::CallbackAction::disarm;
  }
  data.exit_drain_deadline = platform::MonotonicTime::after(data.loop.now(), exit_drain_limit_ns);
  data.exit_drain = {
      .operation = platform::Timer{.deadline = platform::MonotonicTime::after(data.loop.now(), exit_drain_poll_ns)},
      .userdata = &data,
      .callback = &drainPolled,
  };
  data.loop.add(data.exit_drain);
  return platform::CallbackAction::disarm;
}

// The master answers for the modes the child set on its side. On failure the default, canonical
// with echo, is returned, which reads as no password prompt.
TermiosMode readMode(int master) noexcept {
  termios mode{};
  if (::tcgetattr(master, &mode) != 0) {
    log(Level::warning, watch_scope, "error getting termios mode err={}", Error::GetModeFailed);
    return {};
  }
  return {.canonical = (mode.c_lflag & ICANON) != 0, .echo = (mode.c_lflag & ECHO) != 0};
}

platform::CallbackAction termiosPolled(void* userdata, platform::EventLoop& loop, platform::Completion& completion,
                                       platform::OperationResult result) noexcept {
  ExecThreadData& data = *static_cast<ExecThreadData*>(userdata);
  if (!result) {
    if (result.error() == Error::Canceled) return platform::CallbackAction::disarm;
    log(Level::error, watch_scope, "error in termios timer callback err={}", result.error());
    log(Level::error, watch_scope, "crash in termios timer callback");
    std::abort();
  }
  checkTermiosMode(data);
  std::atomic<Termio::OutputWatch>& watch = data.termio.output_watch;
  // The poll ends here and armTermiosPoll must start it again; the value stored keeps an old mark
  // of rest from outliving it.
  if (!data.focused) {
    data.termios_resting = false;
    watch.store(Termio::OutputWatch::output_seen);
    return platform::CallbackAction::disarm;
  }
  // Reads and resets the mark in one step, so output arriving meanwhile is either seen now or left
  // for the next poll. At rest the old value is `resting`, which also counts as quiet, so the slow
  // poll goes on.
  const bool quiet = watch.exchange(Termio::OutputWatch::watching) != Termio::OutputWatch::output_seen;
  data.termios_quiet_polls = quiet ? data.termios_quiet_polls + 1 : 0;
  Termio::OutputWatch watching = Termio::OutputWatch::watching;
  // Output between the two steps keeps the poll awake.
  data.termios_resting = data.termios_quiet_polls >= termios_quiet_polls_to_rest &&
                         watch.compare_exchange_strong(watching, Termio::OutputWatch::resting);
  std::get<platform::Timer>(completion.operation).deadline =
      platform::MonotonicTime::after(loop.now(), data.termios_resting ? termios_rest_poll_ns : termios_poll_ns);
  return platform::CallbackAction::rearm;
}

platform::CallbackAction resetDone(void*, platform::EventLoop&, platform::Completion&,
                                   platform::OperationResult) noexcept {
  return platform::CallbackAction::disarm;
}

}  // namespace

void watchExit(ExecThreadData& data, pid_t pid) noexcept {
  data.exit_watch = {
      .operation = platform::operation::Proc{.pid = pid},
      .userdata = &data,
      .callback = &exited,
  };
  data.loop.add(data.exit_watch);
}

// Replaces the whole completion, so the timer must not be in the loop at that time;
// termiosPollArmed tells.
void armTermiosPoll(ExecThreadData& data) noexcept {
  data.termios_quiet_polls = 0;
  data.termios_resting = false;
  data.termios_timer = {
      .operation = platform::Timer{.deadline = platform::MonotonicTime::after(data.loop.now(), termios_poll_ns)},
      .userdata = &data,
      .callback = &termiosPolled,
  };
  data.loop.add(data.termios_timer);
}

bool termiosPollArmed(const ExecThreadData& data) noexcept {
  return data.termios_timer.state != platform::CompletionState::dead;
}

// Acts when the poll believes it rests but the atomic has already left `resting`; a wakeup for
// another reason finds the mark unchanged and returns.
void wakeTermiosPoll(ExecThreadData& data) noexcept {
  if (!data.termios_resting || data.termio.output_watch.load() == Termio::OutputWatch::resting) return;
  data.termios_resting = false;
  data.termios_quiet_polls = 0;
  checkTermiosMode(data);
  // A cancel still in the loop must not be overwritten, and without an armed timer there is
  // nothing to bring forward.
  if (!termiosPollArmed(data) || data.termios_reset.state != platform::CompletionState::dead) return;
  // The pending deadline may be up to a second away; the new one, 200 ms from now, is left in the
  // timer's `reset` before the cancel is added.
  std::get<platform::Timer>(data.termios_timer.operation).reset =
      platform::MonotonicTime::after(data.loop.now(), termios_poll_ns);
  data.termios_reset = {
      .operation = platform::operation::Cancel{.target = &data.termios_timer},
      .userdata = &data,
      .callback = &resetDone,
  };
  data.loop.add(data.termios_reset);
}

// An unchanged mode returns before the lock is taken. ICANON set with ECHO cleared gives a
// password prompt; both cleared, as in raw mode, does not.
void checkTermiosMode(ExecThreadData& data) noexcept {
  const TermiosMode mode = readMode(data.writer.fd);
  if (mode == data.termios_mode) return;
  data.termios_mode = mode;
  const bool password_input = mode.canonical && !mode.echo;
  {
    // Held just for reading the flag: the block ends before the message is pushed, so the push
    // runs without the lock.
    std::lock_guard lock(data.termio.renderer_state);
    if (data.termio.terminal.flags.password_input == password_input) return;
  }
  tellSurface(data.termio, SurfaceMessage{.payload = {.password_input = password_input},
                                          .tag = SurfaceMessage::Tag::password_input});
}

}  // namespace nimbrel::termio::Exec
