#include "base/process/PipeReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "base/process/ChildProcess.h"
#include "base/process/DescriptorThread.h"

namespace vorlix::ProcessRunner {

Expected<Pipe> makePipe() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return std::unexpected(posixError(errno));
  return Pipe{FileDescriptor(ends[0]), FileDescriptor(ends[1])};
}

void OutputCollector::append(std::string_view bytes) {
  std::lock_guard guard(lock_);
  const auto room = static_cast<std::size_t>(std::max<std::int64_t>(cap_ - static_cast<std::int64_t>(data_.size()), 0));
  data_.append(bytes.substr(0, std::min(room, bytes.size())));
}

std::string OutputCollector::bytes() const {
  std::lock_guard guard(lock_);
  return data_;
}

PipeReader::PipeReader(FileDescriptor handle)
    : handle_(std::move(handle)), fd_(handle_.get()), buffer_(buffer_size, '\0') {
  if (const int flags = ::fcntl(fd_, F_GETFL); flags >= 0) (void)::fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
}

PipeReader::Chunk PipeReader::readChunk() {
  if (fd_ == -1) return {{}, true};
  for (;;) {
    const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
    if (got > 0) return {std::string_view(buffer_.data(), static_cast<std::size_t>(got)), false};
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return {};
    return {{}, true};
  }
}

void PipeReader::installHandler(Handler handler) {
  // The handler keeps the reader until it is removed, so output is read to
  // its end whoever else lets go of the reader.
  watch_ = DescriptorThread::io().add(fd_, [reader = shared_from_this(), handler = std::move(handler)](
                                               std::uint64_t self) {
    if (!handler(*reader)) DescriptorThread::io().remove(self);
  });
}

void PipeReader::removeHandler() {
  if (const std::uint64_t watch = watch_.exchange(0)) DescriptorThread::io().remove(watch);
}

void PipeReader::finish(OutputCollector* collector) {
  removeHandler();
  std::lock_guard guard(lock);
  if (fd_ == -1) return;
  while (collector != nullptr) {
    const Chunk chunk = readChunk();
    if (chunk.ended || chunk.bytes.empty()) break;
    collector->append(chunk.bytes);
  }
  fd_ = -1;
  handle_.reset();
}

}  // namespace vorlix::ProcessRunner
