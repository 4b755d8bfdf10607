#include "base/process/StdinFeeder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "base/Logger.h"
#include "base/process/PipeReader.h"

namespace vorlix::ProcessRunner {

namespace {

const Logger stdin_feeder_logger{"ProcessRunner"};

}  // namespace

Expected<std::shared_ptr<StdinFeeder>> attachStdin(ChildProcess& process, const std::optional<std::string>& stdin) {
  if (!stdin) return nullptr;
  Expected<Pipe> pipe = makePipe();
  if (!pipe) return std::unexpected(std::move(pipe.error()));
  process.setStandardStream(0, std::move(pipe->readEnd));
  if (stdin->size() > StdinFeeder::inline_limit) return std::make_shared<StdinFeeder>(std::move(pipe->writeEnd), *stdin);
  // An empty pipe takes this much without blocking.
  if (!stdin->empty()) (void)writeAll(pipe->writeEnd.get(), *stdin);
  return nullptr;
}

void StdinFeeder::start(const std::shared_ptr<StdinFeeder>& feeder) {
  try {
    std::thread([feeder] { feeder->feed(); }).detach();
  } catch (const std::system_error& error) {
    stdin_feeder_logger.error("cannot start the standard input thread: {}", error.what());
    feeder->close();
  }
}

void StdinFeeder::feed() {
  (void)::prctl(PR_SET_NAME, "ProcessRunner.stdin");
  // Linux has no descriptor that writes without SIGPIPE: the signal a failed
  // write raises is directed at this thread, which blocks it and takes it
  // back, so the process never sees it, whatever its disposition.
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  (void)pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
  std::string_view rest = data_;
  while (!rest.empty()) {
    const ssize_t written = ::write(handle_.get(), rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) {
      if (errno == EPIPE) {
        const timespec now{};
        (void)sigtimedwait(&pipe_signal, nullptr, &now);
      }
      break;
    }
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
  handle_.reset();
}

}  // namespace vorlix::ProcessRunner
