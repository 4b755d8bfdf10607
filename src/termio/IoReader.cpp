#include "termio/IoReader.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>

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
  if (!buffer_) buffer_.reset(new (std::nothrow) std::uint8_t[read_size_]);
  if (!buffer_) return fail(Error::OutOfMemory);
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

// Before each slice a thread waiting for the lock (the renderer, for its
// frame) takes it first, so that a flood holds it up for one slice at most;
// the stream keeps whatever a slice cut off, so where the cuts fall changes
// nothing.
void IoReader::process(std::span<const std::uint8_t> bytes) const noexcept {
  Termio& termio = *termio_;
  while (!bytes.empty()) {
    if (termio.lock_waiters != nullptr) termio.lock_waiters->awaitNone();
    const std::lock_guard lock(termio.renderer_state);
    const std::span<const std::uint8_t> slice = bytes.first(std::min(bytes.size(), parse_slice));
    termio.processChildOutput(slice);
    bytes = bytes.subspan(slice.size());
  }
}

void IoReader::run() const noexcept {
  Termio& termio = *termio_;
  const crash::ThreadContextScope crash_context(crash::ThreadType::io, termio.crash_size);
  nameThread("io-reader");
  makeNonBlocking(master_);

  std::array<pollfd, 2> waits = {pollfd{.fd = master_, .events = POLLIN, .revents = 0},
                                 pollfd{.fd = quit_->fd(), .events = POLLIN, .revents = 0}};
  // Linux reports a hang-up while output is still queued: once it has been
  // seen, reading goes on until nothing is left.
  bool hung_up = false;
  // The kernel hands over at most about 4 KiB a read whatever was asked: the
  // reader takes what it holds until it has nothing more or the buffer is
  // full, and processes that at once.
  std::size_t filled = 0;
  for (;;) {
    ssize_t count;
    do {
      count = read(master_, buffer_.get() + filled, read_size_ - filled);
    } while (count < 0 && errno == EINTR);
    const int failure = count < 0 ? errno : 0;

    if (count > 0) {
      filled += std::size_t(count);
      if (filled < read_size_) continue;
    }
    if (filled > 0) {
      process({buffer_.get(), filled});
      filled = 0;
    }
    if (count > 0) continue;
    if (count == 0 || failure == EAGAIN) {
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
    if (failure == EIO || failure == EBADF) {
      log(Level::info, reader_scope, "io reader exiting");
      break;
    }
    // Anything else would only repeat: the reader ends like at the end of output.
    error_log::ioReaderFailed(platform::loop_errors::ofTransfer(failure));
    break;
  }
  ended_.store(true, std::memory_order_release);
}

}  // namespace nimbrel::termio
