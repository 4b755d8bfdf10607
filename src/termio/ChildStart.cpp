/*
 * Starts a child in two halves joined by a pipe. ChildLaunch::prepare does the allocating
 * beforehand, and startChild then forks. The child resets signals, takes the terminal, closes what
 * it inherited and executes the program, sending set-up errors as ChildReport records. The parent
 * logs those records until the pipe ends, which happens when the child executes or exits, and so
 * startChild blocks until then.
 */
#include "termio/ChildStart.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "platform/Errno.h"
#include "platform/ErrnoName.h"
#include "platform/log/ErrorMessages.h"
#include "termio/ProgramSearch.h"

namespace nimbrel::termio {

namespace {

// The dispositions a child must not inherit from the application.
constexpr std::array reset_signals = {SIGABRT, SIGALRM, SIGBUS,  SIGCHLD, SIGFPE,  SIGHUP, SIGILL,
                                      SIGINT,  SIGPIPE, SIGSEGV, SIGTRAP, SIGTERM, SIGQUIT};

constexpr std::string_view not_found_text =
    "Requested executable not found. Please verify the command is on\nthe PATH and try again.\n";

// What the child reports over the status pipe.
struct ChildReport {
  // The record crosses the pipe as raw bytes. Both ends are the same program, so its layout
  // agrees.
  enum class Step : std::int32_t { session, controlling_terminal };
  Step step;
  int error_number;
};

// -- In the child: async-signal-safe calls only. --

void writeAll(int fd, std::string_view text) noexcept {
  // A write may take only part of the text, so the rest is sent again. Other errors than an
  // interruption end the attempt, as the child has nowhere else to report them.
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text.remove_prefix(std::size_t(written));
  }
}

void report(int status, ChildReport::Step step, int error_number) noexcept {
  const ChildReport record{step, error_number};
  writeAll(status, {reinterpret_cast<const char*>(&record), sizeof record});
}

// A descriptor above the standard ones, so that setting those up leaves it
// alone: an application started with one of them closed hands out 0 to 2.
int aboveStandard(int fd) noexcept {
  if (fd > STDERR_FILENO) return fd;
  // If the pipe's write end was 1, the dup2 calls in runChild would replace it; here it moves to 3
  // or higher. The copy keeps close-on-exec, without which the parent would go on waiting after
  // exec.
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  return moved < 0 ? fd : moved;
}

[[noreturn]] void runChild(const ChildLaunch& launch, int slave, int status) noexcept {
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  // Exec resets caught signals by itself but leaves ignored ones ignored, so they are set to
  // default here.
  for (const int signal : reset_signals) ::sigaction(signal, &default_action, nullptr);
  sigset_t nothing;
  // The signal mask also survives exec, so it is emptied.
  sigemptyset(&nothing);
  ::sigprocmask(SIG_SETMASK, &nothing, nullptr);

  status = aboveStandard(status);
  slave = aboveStandard(slave);
  // The order matters: only a session leader can take a controlling terminal. A failure in either
  // step is reported, and the set-up goes on.
  if (::setsid() < 0) report(status, ChildReport::Step::session, errno);
  if (::ioctl(slave, TIOCSCTTY, 0) < 0) report(status, ChildReport::Step::controlling_terminal, errno);
  // The copies dup2 makes are not close-on-exec, so these three stay open in the program.
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    while (::dup2(slave, fd) < 0) {
      if (errno != EINTR) ::_exit(1);
    }
  }
  // Everything else goes, the status pipe at exec.
  if (status > STDERR_FILENO + 1) ::close_range(STDERR_FILENO + 1, unsigned(status) - 1, 0);
  ::close_range(unsigned(status) + 1, ~0U, 0);
  // Neither step is required: if one fails, the child keeps the inherited folder or limit and
  // still runs the program.
  if (launch.working_directory != nullptr) (void)::chdir(launch.working_directory);
  if (launch.file_limit) (void)::setrlimit(RLIMIT_NOFILE, &*launch.file_limit);

  // Control comes back only when no candidate could be executed. Descriptor 2 is the slave by now,
  // so the messages below appear in the terminal.
  const Error error = execvpe(launch.candidates, launch.argv, launch.envp);
  if (error == Error::FileNotFound) {
    writeAll(STDERR_FILENO, not_found_text);
  } else {
    writeAll(STDERR_FILENO, "exec syscall failed with unexpected error: error.");
    writeAll(STDERR_FILENO, errorName(error));
    writeAll(STDERR_FILENO, "\n");
  }
  ::_exit(1);
}

// -- In the parent. --

Result<char* const*> vectorOf(Allocator& allocator, std::span<const std::string_view> texts) noexcept {
  const std::span<char*> vector = TRY(allocator.allocArray<char*>(texts.size() + 1));
  // The pointers lead to the caller's texts, not to copies, so those must live until startChild
  // has forked. The cast is there for exec's signature; nothing is written through it.
  for (std::size_t i = 0; i < texts.size(); ++i) vector[i] = const_cast<char*>(texts[i].data());
  vector.back() = nullptr;
  return vector.data();
}

Result<char* const*> environmentOf(Allocator& allocator, const EnvMap& env) noexcept {
  const std::span<char*> vector = TRY(allocator.allocArray<char*>(env.size() + 1));
  std::size_t i = 0;
  for (const EnvMap::Entry& entry : env.entries()) {
    // The two extra bytes are for "=" and the zero: "A" with "b" takes 1 + 1 + 1 + 1 = 4.
    const std::span<char> text = TRY(allocator.allocArray<char>(entry.name.size() + 1 + entry.value.size() + 1));
    char* end = std::copy(entry.name.begin(), entry.name.end(), text.data());
    *end++ = '=';
    end = std::copy(entry.value.begin(), entry.value.end(), end);
    *end = '\0';
    vector[i++] = text.data();
  }
  vector.back() = nullptr;
  return vector.data();
}

// Logs what the child reported until it executed or ended.
void logReports(int status) noexcept {
  for (;;) {
    ChildReport record{};
    const ssize_t count = ::read(status, &record, sizeof record);
    if (count < 0 && errno == EINTR) continue;
    // A count of 0 is the end of the pipe, the usual way out: no process holds the write end any
    // more.
    if (count != ssize_t(sizeof record)) return;
    switch (record.step) {
      case ChildReport::Step::session:
        error_log::childInitFailed(Error::ProcessGroupFailed);
        break;
      case ChildReport::Step::controlling_terminal: {
        error_log::controllingTerminalFailed(platform::errnoEnumText(record.error_number));
        error_log::childInitFailed(Error::SetControllingTerminalFailed);
        break;
      }
    }
  }
}

}  // namespace

Result<ChildLaunch> ChildLaunch::prepare(Allocator& allocator, std::span<const std::string_view> args,
                                         const EnvMap& env, std::optional<std::string_view> working_directory,
                                         std::optional<rlimit> file_limit) noexcept {
  ChildLaunch launch{};
  launch.argv = TRY(vectorOf(allocator, args));
  launch.envp = TRY(environmentOf(allocator, env));
  // The search uses the PATH of the child's environment, not the application's own.
  launch.candidates = TRY(programCandidates(allocator, args.empty() ? "" : args.front(), env.get("PATH")));
  launch.working_directory = working_directory ? working_directory->data() : nullptr;
  launch.file_limit = file_limit;
  return launch;
}

Result<pid_t> startChild(const ChildLaunch& launch, int slave) noexcept {
  int status[2];
  // The flag is set as the pipe is made, so a program started by another thread at the same moment
  // cannot keep the write end open and hold up logReports.
  if (::pipe2(status, O_CLOEXEC) != 0) return fail(platform::errorFromErrno(errno));
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(status[0]);
    runChild(launch, slave, status[1]);
  }
  // Kept at once, since the calls to close may change errno before it is looked at.
  const int fork_error = errno;
  ::close(status[1]);
  // The parent's own write end must be closed before this, or the read would never meet the end of
  // the pipe.
  if (pid > 0) logReports(status[0]);
  ::close(status[0]);
  if (pid < 0) return fail(fork_error == EAGAIN || fork_error == ENOMEM ? Error::SystemResources : Error::Unexpected);
  return pid;
}

}  // namespace nimbrel::termio
