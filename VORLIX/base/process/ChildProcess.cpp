#include "base/process/ChildProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "base/Logger.h"
#include "base/process/DescriptorThread.h"

extern char** environ;

namespace vorlix {

namespace {

const Logger child_process_logger{"ProcessRunner"};

std::vector<char*> nullTerminated(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// posix_spawn's attributes and file actions, freed with their owner.
class SpawnSetup {
 public:
  SpawnSetup() {
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_init(&actions);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  posix_spawnattr_t attributes;
  posix_spawn_file_actions_t actions;
};

// The application ignores SIGPIPE, and threads block what they like: the
// child starts as a fresh program would, so that `yes | head -1` ends.
int setDefaultSignals(posix_spawnattr_t& attributes) {
  sigset_t none;
  sigemptyset(&none);
  // sigfillset leaves out the C library's own two signals, which its
  // posix_spawn would otherwise hand on ignored.
  sigset_t all;
  std::memset(&all, 0xff, sizeof all);
  if (const int error = posix_spawnattr_setflags(
          &attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF)) {
    return error;
  }
  if (const int error = posix_spawnattr_setpgroup(&attributes, 0)) return error;
  if (const int error = posix_spawnattr_setsigmask(&attributes, &none)) return error;
  return posix_spawnattr_setsigdefault(&attributes, &all);
}

}  // namespace

AppError posixError(int error) { return AppError{"POSIX", error, errorText(error), nullptr}; }

void ChildProcess::setStandardStream(int index, FileDescriptor fd) { streams_.at(static_cast<std::size_t>(index)) = std::move(fd); }

void ChildProcess::onTermination(std::function<void(ChildProcess&)> handler) {
  termination_handlers_.push_back(std::move(handler));
}

Expected<void> ChildProcess::launch(const std::shared_ptr<ChildProcess>& process) {
  ChildProcess& child = *process;
  std::vector<std::string> argument_texts{child.executable};
  argument_texts.insert(argument_texts.end(), child.arguments.begin(), child.arguments.end());
  std::vector<char*> argv = nullTerminated(argument_texts);
  std::vector<std::string> environment_texts = child.environment.value_or(std::vector<std::string>{});
  std::vector<char*> own_environment = nullTerminated(environment_texts);
  char** const envp = child.environment ? own_environment.data() : environ;

  SpawnSetup setup;
  int error = setDefaultSignals(setup.attributes);
  for (int index = 0; index < 3 && error == 0; ++index) {
    const FileDescriptor& stream = child.streams_[static_cast<std::size_t>(index)];
    if (stream.valid()) error = posix_spawn_file_actions_adddup2(&setup.actions, stream.get(), index);
  }
  if (error == 0 && child.merge_standard_error_) error = posix_spawn_file_actions_adddup2(&setup.actions, 1, 2);
  if (error == 0 && child.workingDirectory) {
    error = posix_spawn_file_actions_addchdir_np(&setup.actions, child.workingDirectory->c_str());
  }
  // Nothing of ours reaches the child: a leaked listening socket or pty
  // master would outlive our closing it.
  if (error == 0) error = posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);
  pid_t pid = -1;
  if (error == 0) {
    error = posix_spawn(&pid, child.executable.c_str(), &setup.actions, &setup.attributes, argv.data(), envp);
  }
  for (FileDescriptor& stream : child.streams_) stream.reset();
  if (error != 0) return std::unexpected(posixError(error));

  child.pid_ = pid;
  child.pidfd_.reset(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
  if (!child.pidfd_.valid()) {
    const int open_error = errno;
    child_process_logger.error("cannot open a pidfd for {}: {}", pid, errorText(open_error));
    (void)::kill(pid, SIGKILL);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return std::unexpected(posixError(open_error));
  }
  // Read before the wait thread may reap it.
  child.launched_group_ = ::getpgid(pid);
  child.state_.store(State::running, std::memory_order_release);
  DescriptorThread::wait().add(child.pidfd_.get(), [process](std::uint64_t self) { process->reap(self); });
  return {};
}

bool ChildProcess::sendSignal(int signal) const {
  if (!isRunning()) return false;
  return ::syscall(SYS_pidfd_send_signal, pidfd_.get(), signal, nullptr, 0) == 0;
}

void ChildProcess::reap(std::uint64_t watch) {
  siginfo_t info{};
  int reaped = 0;
  while ((reaped = ::waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(pidfd_.get()), &info, WEXITED)) < 0 &&
         errno == EINTR) {
  }
  if (reaped < 0) {
    // Reaped by someone else: the child is gone, its status lost.
    child_process_logger.error("cannot reap {}: {}", pid_, errorText(errno));
    status_ = -1;
  } else {
    status_ = info.si_status;
    reason_ = info.si_code == CLD_EXITED ? TerminationReason::exit : TerminationReason::uncaughtSignal;
  }
  // The handlers go with this call, and with them what they hold.
  std::vector<std::function<void(ChildProcess&)>> handlers = std::move(termination_handlers_);
  state_.store(State::terminated, std::memory_order_release);
  DescriptorThread::wait().remove(watch);
  for (const auto& handler : handlers) handler(*this);
}

}  // namespace vorlix
