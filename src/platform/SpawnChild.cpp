/*
 * Starts programs in two ways, as a child through posix_spawn or in place of this process through
 * execve, and gives both the same clean signal state. Ignored signals and the signal mask survive
 * an exec, so both paths must reset them explicitly. For a child the reset is described in spawn
 * attributes and this process stays untouched. For a replacement it is applied to this process
 * itself and undone if execve returns.
 */
#include "platform/SpawnChild.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

#include "platform/Errno.h"

namespace nimbrel::platform {

namespace {

// What a started program must not inherit: a writer that ignores a closed
// pipe, or a shell that cannot be interrupted.
constexpr std::array default_signals = {SIGPIPE, SIGINT, SIGQUIT};

// Both numbers mean that the system lacks room for another process or its memory, so callers see
// one error for them; the rest go through the general mapping.
Error spawnError(int error_number) noexcept {
  return error_number == EAGAIN || error_number == ENOMEM ? Error::SystemResources : errorFromErrno(error_number);
}

// What the child is started with, released on every way out.
class SpawnSettings {
 public:
  // Each initialisation is remembered on its own, because destroying an object that was never
  // initialised is undefined.
  SpawnSettings() noexcept
      : actions_ready_(posix_spawn_file_actions_init(&actions_) == 0),
        attributes_ready_(posix_spawnattr_init(&attributes_) == 0) {}
  ~SpawnSettings() {
    if (actions_ready_) posix_spawn_file_actions_destroy(&actions_);
    if (attributes_ready_) posix_spawnattr_destroy(&attributes_);
  }
  // The C objects may own memory, and a copy would have it released twice.
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;

  // 0, or the error number of the first step that failed.
  int prepare(std::optional<int> input) noexcept {
    // A failed initialisation is reported as ENOMEM, which spawnError turns into SystemResources.
    if (!actions_ready_ || !attributes_ready_) return ENOMEM;
    sigset_t defaults;
    sigset_t none;
    sigemptyset(&defaults);
    for (const int signal : default_signals) sigaddset(&defaults, signal);
    sigemptyset(&none);
    // The signal set and the mask stored below take effect only when these flags are set.
    int error = posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    if (error == 0) error = posix_spawnattr_setsigdefault(&attributes_, &defaults);
    if (error == 0) error = posix_spawnattr_setsigmask(&attributes_, &none);
    // The duplicate made in the child does not carry close-on-exec, so the caller may keep that
    // flag on its own descriptor.
    if (error == 0 && input) error = posix_spawn_file_actions_adddup2(&actions_, *input, STDIN_FILENO);
    return error;
  }

  const posix_spawn_file_actions_t* actions() const noexcept { return &actions_; }
  const posix_spawnattr_t* attributes() const noexcept { return &attributes_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
  bool actions_ready_;
  bool attributes_ready_;
};

}  // namespace

Result<pid_t> spawnChild(char* const* arguments, std::optional<int> input) noexcept {
  SpawnSettings settings;
  int error = settings.prepare(input);
  pid_t child = 0;
  // posix_spawnp returns its error number instead of setting errno, so it fits the same variable
  // as the steps of prepare().
  if (error == 0) error = posix_spawnp(&child, arguments[0], settings.actions(), settings.attributes(), arguments, environ);
  if (error != 0) return fail(spawnError(error));
  return child;
}

Result<void> replaceProcess(const char* path, char* const* arguments) noexcept {
  // SIG_DFL is set even where a handler is installed; exec would reset a handler by itself, but
  // not SIG_IGN.
  struct sigaction defaulted {};
  defaulted.sa_handler = SIG_DFL;
  sigemptyset(&defaulted.sa_mask);
  // Entry i holds the previous action of default_signals[i]; the restoring loop relies on the same
  // order.
  std::array<struct sigaction, default_signals.size()> saved_actions;
  for (std::size_t i = 0; i < default_signals.size(); ++i) {
    (void)::sigaction(default_signals[i], &defaulted, &saved_actions[i]);
  }
  sigset_t none;
  sigset_t saved_mask;
  sigemptyset(&none);
  (void)::sigprocmask(SIG_SETMASK, &none, &saved_mask);

  ::execve(path, arguments, environ);
  // Reached only when execve failed. The restoring calls below may change errno, so it is saved
  // first.
  const int error_number = errno;

  (void)::sigprocmask(SIG_SETMASK, &saved_mask, nullptr);
  for (std::size_t i = 0; i < default_signals.size(); ++i) {
    (void)::sigaction(default_signals[i], &saved_actions[i], nullptr);
  }
  return fail(spawnError(error_number));
}

Result<int> waitChild(pid_t child) noexcept {
  int status = 0;
  // A signal handled while waiting ends waitpid with EINTR though the child still runs, so the
  // wait starts again.
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return fail(errorFromErrno(errno));
  }
  // This is the raw status: callers need WIFEXITED and WEXITSTATUS to get an exit code from it.
  return status;
}

}  // namespace nimbrel::platform
