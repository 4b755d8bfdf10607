/*
 * Opens the controlling terminal, makes it raw and later gives it back. The attributes are read
 * before they are changed, so the copy the Tty keeps is the state it found, and the restore
 * applies that copy through the same retrying call that set raw mode.
 */
#include "tui/Tty.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Errno.h"
#include "platform/log/Log.h"

namespace nimbrel::tui {

termios rawAttributes(termios attributes) noexcept {
  attributes.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  attributes.c_oflag &= ~tcflag_t(OPOST);
  attributes.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  // CSIZE is a field of several bits, so it is cleared whole before CS8 goes in.
  attributes.c_cflag &= ~tcflag_t(CSIZE | PARENB);
  attributes.c_cflag |= CS8;
  attributes.c_cc[VMIN] = 1;
  attributes.c_cc[VTIME] = 0;
  return attributes;
}

Result<termios> readAttributes(int descriptor) noexcept {
  termios attributes;
  while (::tcgetattr(descriptor, &attributes) != 0) {
    if (errno == EINTR) continue;
    return fail(errno == ENOTTY ? Error::NotATerminal : Error::Unexpected);
  }
  return attributes;
}

Result<void> applyAttributes(int descriptor, const termios& attributes) noexcept {
  // TCSAFLUSH waits until written output is out and discards input not yet read, so keys typed
  // before the switch are lost.
  while (::tcsetattr(descriptor, TCSAFLUSH, &attributes) != 0) {
    switch (errno) {
      case EINTR:
        continue;
      case EIO:
        return fail(Error::ProcessOrphaned);
      case ENOTTY:
        return fail(Error::NotATerminal);
      default:
        return fail(Error::Unexpected);
    }
  }
  return {};
}

Result<Tty> Tty::init(std::span<char> buffer) noexcept {
  const int descriptor = ::open("/dev/tty", O_RDWR);
  if (descriptor < 0) return fail(platform::errorFromErrno(errno));
  // The lambda catches what TRY returns: a failure lands in `made`, so the descriptor is closed
  // below instead of leaking.
  const auto made = [&]() -> Result<Tty> {
    const termios saved = TRY(readAttributes(descriptor));
    TRY(applyAttributes(descriptor, rawAttributes(saved)));
    return Tty(saved, descriptor, buffer);
  }();
  if (!made) {
    ::close(descriptor);
    return made;
  }
  installWinchHandler();
  return made;
}

void Tty::deinit() noexcept {
  if (const Result<void> restored = applyAttributes(descriptor_, saved_); !restored) {
    log(Level::error, defaultScope, "couldn't restore terminal: {}", restored.error());
  }
}

}  // namespace nimbrel::tui
