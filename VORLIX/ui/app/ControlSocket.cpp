/*
 * Opens a listening Unix socket in the constructor and turns each accepted client of the same user
 * into a ControlConnection, which is a child of this object and gets a copy of the dispatcher. A
 * failed step leaves fd_ at -1 and its reason in error_.
 */
#include "ui/app/ControlSocket.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QtCore/QSocketNotifier>
#include <cerrno>
#include <cstring>

#include "ui/app/ControlConnection.h"

namespace vorlix::ui {

ControlSocket::ControlSocket(std::string path, Dispatch dispatch)
    : path_(std::move(path)), dispatch_(std::move(dispatch)) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // One byte stays free for the closing zero: with Linux's 108-byte sun_path the longest path has
  // 107.
  if (path_.empty() || path_.size() >= sizeof address.sun_path) {
    error_ = "the path is empty or longer than a socket's";
    return;
  }
  std::memcpy(address.sun_path, path_.data(), path_.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error_ = std::strerror(errno);
    return;
  }
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    error_ = std::strerror(errno);
    ::close(fd);
    // The path is not removed here: when bind() fails, a file there is not this socket's.
    return;
  }
  // Private before anyone can connect: listen() comes after the mode is set.
  if (::chmod(path_.c_str(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, SOMAXCONN) != 0) {
    error_ = std::strerror(errno);
    ::close(fd);
    ::unlink(path_.c_str());
    return;
  }
  // Set only after every step has worked, so the destructor removes only a path this object bound.
  fd_ = fd;
  notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { accept(); });
}

ControlSocket::~ControlSocket() {
  if (fd_ < 0) return;
  // The notifier goes before the descriptor it watches is closed.
  notifier_.reset();
  ::close(fd_);
  ::unlink(path_.c_str());
}

void ControlSocket::accept() {
  for (;;) {
    const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;
    }
    ucred peer{};
    socklen_t length = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != ::geteuid()) {
      ::close(fd);
      continue;
    }
    new ControlConnection(fd, dispatch_, this);
  }
}

}  // namespace vorlix::ui
