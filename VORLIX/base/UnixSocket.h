#pragma once

// Blocking helpers around local stream sockets: listening after making sure
// nobody serves the path, connecting with time-outs, and asking whether (and
// which process) serves a path. They keep no state and check no peer;
// listeners that must refuse other users ask `peerCredentials`.

#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/FileDescriptor.h"

namespace vorlix {

// At most this many path bytes fit an address. Linux's path field is longer,
// but every role keeps the same limit so that all of them shorten a path
// alike and agree on where a socket lives.
inline constexpr std::size_t maximumSocketPathBytes = 103;

// The whole zeroed address with the path and its NUL; nothing when the path
// does not fit.
std::optional<sockaddr_un> makeUnixSocketAddress(std::string_view path);

struct SocketTimeval {
  std::int64_t seconds = 0;
  std::int32_t microseconds = 0;
  bool operator==(const SocketTimeval&) const = default;
};

// A finite, non-negative interval in seconds as whole seconds and microseconds.
SocketTimeval timevalFromInterval(double seconds);

namespace SocketListener {

struct Failure {
  enum class Kind { socketFailed, bindFailed, listenFailed, inUse, pathTooLong };
  Kind kind;
  // The errno text, or the socket path for inUse.
  std::string detail = {};

  std::string description() const;
};

// A bound, listening, blocking descriptor with close-on-exec set, its file
// mode 0600. A socket file nobody answers on is replaced; a live one is left
// alone and reported as inUse.
std::expected<FileDescriptor, Failure> listen(std::string_view path, int backlog);

// Takes every connection waiting on a non-blocking listener. A client whose
// peer runs as `owner` goes to `accepted`, non-blocking and close-on-exec;
// any other is closed once `refused` has heard its user (nothing when the
// kernel does not say).
void acceptOwnersClients(int listener, uid_t owner, const std::function<void(FileDescriptor)>& accepted,
                         const std::function<void(std::optional<uid_t>)>& refused = {});

}  // namespace SocketListener

namespace UnixSocketClient {

// The callers word these themselves.
struct Failure {
  enum class Kind { socketFailed, connectFailed, pathTooLong };
  Kind kind;
  std::string message = {};
  std::int32_t errorNumber = 0;
};

// A connected, blocking descriptor; with a timeout both directions time out
// after it.
std::expected<FileDescriptor, Failure> connect(std::string_view path, std::optional<double> timeoutSeconds = {});

// Whether a listener answers at the path. Never blocks, sends nothing.
bool probe(std::string_view path);

// The listening process's id, when a connection completes at once.
std::optional<std::int32_t> peerProcessID(std::string_view path);

}  // namespace UnixSocketClient

struct PeerCredentials {
  pid_t pid = 0;
  uid_t uid = 0;
  gid_t gid = 0;
};

// Who is at the other end of a connected local socket, as the kernel recorded
// it when that end connected or listened.
std::optional<PeerCredentials> peerCredentials(int fd);

}  // namespace vorlix
