/*
 * Opens a pseudo-terminal pair step by step and owns both descriptors until they are moved or
 * closed. Both start at -1, so when a step of open fails, the destructor closes just those already
 * opened.
 */
#include "termio/Pty.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <utility>

namespace nimbrel::termio {

Result<Pty> Pty::open(const winsize& size) noexcept {
  Pty pty;
  // O_NOCTTY keeps the pair from becoming this process's own controlling terminal.
  pty.master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (pty.master_ < 0 || grantpt(pty.master_) != 0 || unlockpt(pty.master_) != 0 ||
      ioctl(pty.master_, TIOCSWINSZ, &size) != 0 || ptsname_r(pty.master_, pty.name_.data(), pty.name_.size()) != 0) {
    return fail(Error::OpenptyFailed);
  }
  pty.name_length_ = std::strlen(pty.name_.data());
  // Works only after unlockpt: a locked slave cannot be opened.
  pty.slave_ = ::open(pty.name_.data(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (pty.slave_ < 0) return fail(Error::OpenptyFailed);
  // Linux answers for the slave's settings through the master.
  termios mode{};
  if (tcgetattr(pty.master_, &mode) != 0) return fail(Error::OpenptyFailed);
  // With IUTF8 the kernel's line editing erases whole characters, not single bytes.
  mode.c_iflag |= IUTF8;
  if (tcsetattr(pty.master_, TCSANOW, &mode) != 0) return fail(Error::OpenptyFailed);
  const int flags = fcntl(pty.master_, F_GETFL);
  if (flags < 0 || fcntl(pty.master_, F_SETFL, flags | O_NONBLOCK) != 0) return fail(Error::OpenptyFailed);
  return pty;
}

// The source is left with -1 twice, so its destructor closes nothing.
Pty::Pty(Pty&& other) noexcept
    : master_(std::exchange(other.master_, -1)),
      slave_(std::exchange(other.slave_, -1)),
      name_(other.name_),
      name_length_(other.name_length_) {}

Pty::~Pty() {
  closeSlave();
  if (master_ >= 0) ::close(master_);
}

void Pty::closeSlave() noexcept {
  // Resetting to -1 makes a second call, or the destructor's, do nothing.
  if (slave_ >= 0) ::close(std::exchange(slave_, -1));
}

}  // namespace nimbrel::termio
