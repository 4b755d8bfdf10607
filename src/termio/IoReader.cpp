#include "termio/IoReader.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <mutex>

#include "crash/ThreadContext.h"
#include "platform/ErrnoName.h"
#include "platform/log/ErrorMessages.h"
#include "platform/log/Log.h"
#include "platform/loop/LoopErrors.h"
#include "termio/Termio.h"
#include "termio/ThreadSpawn.h"

namespace nimbrel::termio {

namespace {

constexpr Scope reader_scope = "io_exec";
constexpr std::size_t read_chunk = 1024;

// Without O_NONBLOCK the reader still works: it blocks in read and sees the
// quit signal only between reads.
void makeNonBlocking(int fd) noexcept {
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0) {
    log(Level::warning, reader_scope, "read thread failed to get flags err=error{}", platform::ErrnoName{errno});
  } else if (fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) {
    log(Level::warning, reader_scope, "read thread failed to set flags err=error{}", platform::ErrnoName{errno});
  } else {
    return;
  }
  log(Level::warning, reader_scope, "this isn't a fatal error, but may cause performance issues");
}

}  // namespace

Result<void> IoReader::start(int master, Termio& termio) noexcept {
  if (thread_) return {};
  quit_.emplace(TRY(platform::Async::init()));
  master_ = master;
  termio_ = &termio;
  ended_ = false;
  const Result<pthread_t> thread = spawnThread(&IoReader::main, this);
  if (!thread) {
    quit_.reset();
    return fail(thread.error());
  }
  thread_ = *thread;
  return {};
}

void IoReader::stop() noexcept {
  if (!thread_) return;
  // Failing to notify leaves nothing to wait for: the join would hang.
  if (const Result<void> sent = quit_->notify(); !sent) {
    log(Level::error, reader_scope, "failed to notify read thread to quit err={}", sent.error());
  }
  pthread_join(*thread_, nullptr);
  thread_.reset();
  quit_.reset();
}

void* IoReader::main(void* self) noexcept {
  static_cast<const IoReader*>(self)->run();
  return nullptr;
}

void IoReader::run() const noexcept {
  Termio& termio = *termio_;
  const crash::ThreadContextScope crash_context(crash::ThreadType::io, termio.crash_size);
  nameThread("io-reader");
  makeNonBlocking(master_);

  std::array<std::uint8_t, read_chunk> buffer;
  std::array<pollfd, 2> waits = {pollfd{.fd = master_, .events = POLLIN, .revents = 0},
                                 pollfd{.fd = quit_->fd(), .events = POLLIN, .revents = 0}};
  // Linux reports a hang-up while output is still queued: once it has been
  // seen, reading goes on until nothing is left.
  bool hung_up = false;
  for (;;) {
    ssize_t count;
    do {
      count = read(master_, buffer.data(), buffer.size());
    } while (count < 0 && errno == EINTR);

    if (count > 0) {
      std::lock_guard lock(termio.renderer_state);
      termio.processOutput(std::span(buffer).first(std::size_t(count)));
      continue;
    }
    if (count == 0 || errno == EAGAIN) {
      if (hung_up) {
        log(Level::info, reader_scope, "pty fd closed, read thread exiting");
        break;
      }
      int ready;
      do {
        ready = poll(waits.data(), waits.size(), -1);
      } while (ready < 0 && errno == EINTR);
      if (ready < 0) {
        log(Level::error, reader_scope, "poll failed on read thread, exiting early err=error{}",
            platform::ErrnoName{errno});
        break;
      }
      if ((waits[1].revents & POLLIN) != 0) {
        log(Level::info, reader_scope, "read thread got quit signal");
        break;
      }
      hung_up = (waits[0].revents & POLLHUP) != 0;
      continue;
    }
    if (errno == EIO || errno == EBADF) {
      log(Level::info, reader_scope, "io reader exiting");
      break;
    }
    // Anything else would only repeat: the reader ends like at the end of output.
    error_log::ioReaderFailed(platform::loop_errors::ofTransfer(errno));
    break;
  }
  ended_.store(true, std::memory_order_release);
}

}  // namespace nimbrel::termio
