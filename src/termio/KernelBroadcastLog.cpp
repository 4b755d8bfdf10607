/*
 * Appends time-stamped lines to a log file that is opened when the first line arrives. Each append
 * goes through open(), which reuses the descriptor, tries to open one, or refuses once an attempt
 * has failed. A failed write drops the descriptor but does not set given_up_, so the next line
 * gets a fresh attempt.
 */
#include "termio/KernelBroadcastLog.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>

#include <fmt/format.h>

#include "platform/AllocatedPath.h"
#include "platform/Errno.h"
#include "platform/MakeDirectories.h"
#include "platform/XdgDir.h"
#include "platform/log/Log.h"

namespace nimbrel::termio {

namespace {

Result<int> openLog(const platform::Environment& environment) noexcept {
  const platform::AllocatedPath folder =
      TRY(platform::xdgDir(heapAllocator(), environment, platform::xdg::Kind::state, {.subdir = "vorlix"}));
  TRY(platform::makeDirectories(folder.view()));
  const platform::AllocatedPath path =
      TRY(platform::AllocatedPath::join(heapAllocator(), {folder.view(), "kernel-broadcasts.log"}));
  // O_APPEND puts each write at the file's current end, so lines from earlier runs stay.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return fail(platform::errorFromErrno(errno));
  return fd;
}

std::int64_t millisecondsSinceEpoch() noexcept {
  timespec now{};
  if (::clock_gettime(CLOCK_REALTIME, &now) != 0) return 0;
  return std::int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

bool writeAll(int fd, std::string_view text) noexcept {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    // Zero counts as a failure too, since retrying without progress could loop forever.
    if (written <= 0) return false;
    text.remove_prefix(std::size_t(written));
  }
  return true;
}

}  // namespace

KernelBroadcastLog::~KernelBroadcastLog() {
  if (fd_ >= 0) ::close(fd_);
}

bool KernelBroadcastLog::open() noexcept {
  if (fd_ >= 0) return true;
  if (given_up_) return false;
  const Result<int> fd = openLog(environment_);
  if (!fd) {
    log(Level::warning, "kernel_filter", "could not open kernel broadcast log err={}", fd.error());
    given_up_ = true;
    return false;
  }
  fd_ = *fd;
  return true;
}

void KernelBroadcastLog::append(std::string_view line) noexcept {
  if (!open()) return;
  // The 32 spare bytes hold the stamp and the line feed: with a 13-digit time a full line takes 1
  // + 13 + 2 + 1024 + 1 = 1041 of the 1056 bytes.
  std::array<char, max_line + 32> buffer;
  const auto end = fmt::format_to_n(buffer.data(), buffer.size(), "[{}] {}\n", millisecondsSinceEpoch(),
                                    line.substr(0, max_line));
  if (!writeAll(fd_, {buffer.data(), std::min(end.size, buffer.size())})) {
    ::close(fd_);
    fd_ = -1;
  }
}

}  // namespace nimbrel::termio
