/*
 * Serves the hand-over socket from main queue callbacks. listen() binds and watches the socket,
 * acceptClients() gives each admitted client a read watch and a timer, and readFrom() gathers
 * bytes until a line is complete. Whether a client is answered, refused as unreadable or timed
 * out, it ends in drop(), which releases its watch, timer and map entry together.
 */
#include "shell/InstanceHandoverServer.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "base/Logger.h"
#include "base/MainThread.h"
#include "base/UnixSocket.h"

namespace vorlix {

namespace {

constexpr Logger handover_log{"InstanceHandover"};
constexpr int handover_backlog = 8;

// The reply is one short line; a peer that does not take it is gone.
void sendReply(int fd, const std::string& line) { static_cast<void>(::send(fd, line.data(), line.size(), MSG_NOSIGNAL)); }

}  // namespace

InstanceHandoverServer::InstanceHandoverServer(std::filesystem::path socket, MainQueue& queue, Handler handler,
                                               uid_t owner)
    : socket_(std::move(socket)), queue_(queue), handler_(std::make_shared<Handler>(std::move(handler))), owner_(owner) {}

InstanceHandoverServer::~InstanceHandoverServer() {
  // The callbacks capture `this`, so they are withdrawn before the members go.
  for (auto& [fd, client] : clients_) {
    queue_.unwatch(client.watch);
    queue_.cancel(client.timeout);
  }
  // A server that never bound must not unlink the path, where another instance's socket may be.
  if (!listener_.valid()) return;
  queue_.unwatch(listener_watch_);
  ::unlink(socket_.c_str());
}

bool InstanceHandoverServer::listen() {
  assertMainThread("InstanceHandoverServer::listen");
  if (listener_.valid()) return true;
  std::expected<FileDescriptor, SocketListener::Failure> listening =
      SocketListener::listen(socket_.string(), handover_backlog);
  if (!listening) {
    handover_log.error("the hand-over socket is not bound: {}", listening.error().description());
    return false;
  }
  listener_ = std::move(*listening);
  // Accepting never waits for a client that went away in between.
  ::fcntl(listener_.get(), F_SETFL, ::fcntl(listener_.get(), F_GETFL) | O_NONBLOCK);
  listener_watch_ = queue_.watchFd(listener_.get(), FdEvents::readable, [this](FdEvents) { acceptClients(); });
  return true;
}

void InstanceHandoverServer::acceptClients() {
  // What a launch opens and where is its user's business alone.
  SocketListener::acceptOwnersClients(
      listener_.get(), owner_,
      [this](FileDescriptor client) {
        // Taken before `client` is moved into the map; the callbacks keep this number and find the
        // client by it.
        const int fd = client.get();
        const WatchId watch = queue_.watchFd(fd, FdEvents::readable, [this, fd](FdEvents) { readFrom(fd); });
        const TimerId timeout = queue_.postAfter(requestTimeout, [this, fd] {
          handover_log.notice("dropped a hand-over request not finished within 2 seconds");
          drop(fd);
        });
        clients_.emplace(fd, Client{std::move(client), watch, timeout, {}});
      },
      [](std::optional<uid_t> user) {
        handover_log.notice("refused a hand-over from user {}", user ? std::to_string(*user) : "unknown");
      });
}

void InstanceHandoverServer::readFrom(int fd) {
  // The watch lasts as long as the map entry, so the entry is there. The reference dangles after
  // drop(), hence the return that follows each failing drop().
  Client& client = clients_.at(fd);
  for (;;) {
    char bytes[4096];
    const ssize_t count = ::recv(fd, bytes, sizeof bytes, 0);
    if (count < 0 && errno == EINTR) continue;
    // The partial line stays in `received` for the next call.
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (count <= 0) {
      drop(fd);
      return;
    }
    client.received.append(bytes, static_cast<std::size_t>(count));
    const std::size_t end = client.received.find('\n');
    if (end == std::string::npos && client.received.size() <= longestRequest) continue;
    // The limit leaves out the line feed: one at index 65536 still ends an accepted line, one at
    // 65537 does not.
    if (end == std::string::npos || end > longestRequest) {
      handover_log.notice("dropped a hand-over request longer than 64 KiB");
      drop(fd);
      return;
    }
    // Bytes after the first line feed are ignored.
    std::expected<HandoverRequest, std::string> request = decodeHandoverRequest(client.received.substr(0, end));
    if (!request) {
      handover_log.notice("dropped a hand-over request that does not read: {}", request.error());
      sendReply(fd, encodeHandoverReply({.ok = false, .error = request.error()}));
      drop(fd);
      return;
    }
    sendReply(fd, encodeHandoverReply({}));
    drop(fd);
    // The request owns its strings, so it outlives the client dropped above.
    queue_.post([handler = std::weak_ptr(handler_), request = std::move(*request)]() mutable {
      if (const std::shared_ptr<Handler> alive = handler.lock()) (*alive)(std::move(request));
    });
    return;
  }
}

void InstanceHandoverServer::drop(int fd) {
  const auto found = clients_.find(fd);
  if (found == clients_.end()) return;
  // Both are withdrawn before the erase closes the descriptor, whose number a later client may
  // get.
  queue_.unwatch(found->second.watch);
  queue_.cancel(found->second.timeout);
  clients_.erase(found);
}

}  // namespace vorlix
