/*
 * Sets up, accepts and queries local stream sockets with direct system calls. Each descriptor sits
 * in a FileDescriptor from the moment it is made, so the early returns need no clean-up of their
 * own. A listener first probes its path with a non-blocking connect and replaces the socket file
 * only if nobody answers; accepted clients are then sorted by the user id the kernel reports.
 * Failures come back as values, with the errno text where a system call failed.
 */
#include "base/UnixSocket.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>

namespace vorlix {

namespace {

FileDescriptor streamSocket() { return FileDescriptor(::socket(AF_UNIX, SOCK_STREAM, 0)); }

bool connectTo(int fd, const sockaddr_un& address) {
  return ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

// Reads the present flags and adds one, so the others survive. The get and set commands are
// parameters because status flags (F_GETFL) and descriptor flags (F_GETFD) are kept apart.
void addFlag(int fd, int get, int set, int flag) {
  const int flags = ::fcntl(fd, get);
  if (flags >= 0) ::fcntl(fd, set, flags | flag);
}

// A socket for the path, switched to non-blocking so that connecting never
// waits; nothing when the socket cannot be made or the path does not fit.
std::optional<std::pair<FileDescriptor, sockaddr_un>> nonBlockingSocketFor(std::string_view path) {
  FileDescriptor fd = streamSocket();
  if (!fd.valid()) return std::nullopt;
  const std::optional<sockaddr_un> address = makeUnixSocketAddress(path);
  if (!address) return std::nullopt;
  addFlag(fd.get(), F_GETFL, F_SETFL, O_NONBLOCK);
  return std::pair{std::move(fd), *address};
}

}  // namespace

std::optional<sockaddr_un> makeUnixSocketAddress(std::string_view path) {
  if (path.size() > maximumSocketPathBytes) return std::nullopt;
  // Zeroed first, which supplies the NUL after the path: even the longest path allowed, 103 bytes,
  // leaves room in the field.
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), path.size());
  return address;
}

SocketTimeval timevalFromInterval(double seconds) {
  // 2.5 gives 2 seconds and 500000 microseconds; anything finer than a microsecond is cut off, not
  // rounded.
  return {static_cast<std::int64_t>(std::trunc(seconds)),
          static_cast<std::int32_t>((seconds - std::floor(seconds)) * 1000000.0)};
}

namespace SocketListener {

std::string Failure::description() const {
  switch (kind) {
    case Kind::socketFailed: return "socket() failed: " + detail;
    case Kind::bindFailed: return "bind() failed: " + detail;
    case Kind::listenFailed: return "listen() failed: " + detail;
    case Kind::inUse: return "Another process is already serving " + detail + ".";
    case Kind::pathTooLong: return "Socket path is too long for sockaddr_un.";
  }
  return {};
}

std::expected<FileDescriptor, Failure> listen(std::string_view path, int backlog) {
  // A string_view need not end in NUL, which unlink and chmod require.
  const std::string file(path);
  // Must come before the unlink, which would otherwise take the file from under a running server.
  if (UnixSocketClient::probe(path)) return std::unexpected(Failure{Failure::Kind::inUse, file});
  // Nobody answers: whatever is there is a stale socket file.
  ::unlink(file.c_str());
  FileDescriptor fd = streamSocket();
  if (!fd.valid()) return std::unexpected(Failure{Failure::Kind::socketFailed, errorText(errno)});
  addFlag(fd.get(), F_GETFD, F_SETFD, FD_CLOEXEC);
  const std::optional<sockaddr_un> address = makeUnixSocketAddress(path);
  if (!address) return std::unexpected(Failure{Failure::Kind::pathTooLong});
  if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
    return std::unexpected(Failure{Failure::Kind::bindFailed, errorText(errno)});
  }
  ::chmod(file.c_str(), 0600);
  // Until this call connecting is refused, so the file's mode is already set when the first client
  // can get in.
  if (::listen(fd.get(), backlog) != 0) {
    return std::unexpected(Failure{Failure::Kind::listenFailed, errorText(errno)});
  }
  return fd;
}

void acceptOwnersClients(int listener, uid_t owner, const std::function<void(FileDescriptor)>& accepted,
                         const std::function<void(std::optional<uid_t>)>& refused) {
  for (;;) {
    // On Linux an accepted socket does not inherit the listener's non-blocking flag, so both flags
    // are asked for here.
    FileDescriptor client(::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!client.valid()) {
      // These two errors concern a single attempt, so the loop goes on. Any other ends it,
      // normally EAGAIN once no connection is waiting; a blocking listener would wait in accept4
      // instead.
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;
    }
    const std::optional<PeerCredentials> peer = peerCredentials(client.get());
    if (peer && peer->uid == owner) {
      accepted(std::move(client));
    } else if (refused) {
      // An empty value means the credentials could not be read, as distinct from a known user who
      // is not the owner.
      refused(peer ? std::optional<uid_t>(peer->uid) : std::nullopt);
    }
  }
}

}  // namespace SocketListener

namespace UnixSocketClient {

std::expected<FileDescriptor, Failure> connect(std::string_view path, std::optional<double> timeoutSeconds) {
  FileDescriptor fd = streamSocket();
  if (!fd.valid()) return std::unexpected(Failure{Failure::Kind::socketFailed, errorText(errno), errno});
  const std::optional<sockaddr_un> address = makeUnixSocketAddress(path);
  if (!address) return std::unexpected(Failure{Failure::Kind::pathTooLong});
  if (!connectTo(fd.get(), *address)) {
    // Saved at once, since building the message may itself change errno.
    const int error = errno;
    return std::unexpected(Failure{Failure::Kind::connectFailed, errorText(error), error});
  }
  if (timeoutSeconds) {
    // Set only after connecting, so the limit covers reads and writes and not the connect. The
    // kernel takes a zero interval as no limit, so a timeout of 0 waits indefinitely.
    const SocketTimeval interval = timevalFromInterval(*timeoutSeconds);
    const timeval value{static_cast<time_t>(interval.seconds), static_cast<suseconds_t>(interval.microseconds)};
    for (const int option : {SO_RCVTIMEO, SO_SNDTIMEO}) ::setsockopt(fd.get(), SOL_SOCKET, option, &value, sizeof value);
  }
  return fd;
}

bool probe(std::string_view path) {
  const auto socket = nonBlockingSocketFor(path);
  if (!socket) return false;
  // A full backlog still means somebody serves the path.
  return connectTo(socket->first.get(), socket->second) || errno == EAGAIN || errno == EINPROGRESS;
}

std::optional<std::int32_t> peerProcessID(std::string_view path) {
  const auto socket = nonBlockingSocketFor(path);
  // Stricter than probe: a full backlog is not enough, because the peer's credentials exist only
  // on a completed connection.
  if (!socket || !connectTo(socket->first.get(), socket->second)) return std::nullopt;
  const std::optional<PeerCredentials> peer = peerCredentials(socket->first.get());
  // The kernel reports process 0 for a peer it cannot name in this process's pid namespace.
  if (!peer || peer->pid < 1) return std::nullopt;
  return peer->pid;
}

}  // namespace UnixSocketClient

std::optional<PeerCredentials> peerCredentials(int fd) {
  ucred credentials{};
  socklen_t length = sizeof credentials;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || length != sizeof credentials) {
    return std::nullopt;
  }
  return PeerCredentials{credentials.pid, credentials.uid, credentials.gid};
}

}  // namespace vorlix
