#include "termio/ExecChild.h"

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/ErrnoName.h"
#include "platform/log/Log.h"

namespace nimbrel::termio::Exec {

namespace {

constexpr Scope exec_scope = "io_exec";

void sleepOneRound() noexcept {
  timespec left{.tv_sec = 0, .tv_nsec = 10'000'000};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

// Whether waiting is over: the child was reaped here or elsewhere (ECHILD),
// or waiting fails for another reason.
bool reaped(pid_t pid, int options) noexcept {
  for (;;) {
    const pid_t waited = waitpid(pid, nullptr, options);
    if (waited == 0) return false;
    if (waited > 0 || errno != EINTR) return true;
  }
}

// What the signals go to: the child's group, or the child alone while it
// shares ours.
struct Target {
  pid_t pid;
  pid_t group;
  bool alone;

  int signal(int number) const noexcept { return alone ? kill(pid, number) : killpg(group, number); }
};

void hangUpUntilReaped(const Target& target, unsigned rounds) noexcept {
  if (target.signal(SIGHUP) != 0 && errno != EPERM) {
    log(Level::error, exec_scope, "error killing process group pgid={} err={}", target.group,
        platform::ErrnoName{errno});
    return;
  }
  for (unsigned round = 0; !reaped(target.pid, WNOHANG); ++round) {
    if (round == rounds) {
      target.signal(SIGKILL);
      reaped(target.pid, 0);
      return;
    }
    sleepOneRound();
    target.signal(SIGHUP);
  }
}

void end(pid_t pid, const KillBounds& bounds) noexcept {
  const pid_t own = getpgid(0);
  pid_t group = getpgid(pid);
  // The child moves to a group of its own right after it starts.
  for (unsigned round = 0; group == own && round < bounds.own_group_rounds; ++round) {
    log(Level::warning, exec_scope, "pgid is our own, retrying");
    sleepOneRound();
    group = getpgid(pid);
  }
  if (group < 0) {
    log(Level::warning, exec_scope, "error getting pgid for kill");
    return;
  }
  if (group == own) {
    hangUpUntilReaped(Target{pid, group, true}, bounds.hangup_rounds);
    return;
  }
  // No group of a child of ours: 0 is none, 1 is init's; 3 is refused as well.
  if (group == 0 || group == 1 || group == 3) return;
  hangUpUntilReaped(Target{pid, group, false}, bounds.hangup_rounds);
}

}  // namespace

void killCommand(Child& child, KillBounds bounds) noexcept {
  if (child.started && child.pid > 0 && !child.exited) end(child.pid, bounds);
  child = {};
}

}  // namespace nimbrel::termio::Exec
