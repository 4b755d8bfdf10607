#include "agent/mcp/AgentMCPServerBridge.h"

#include <fcntl.h>
#include <sys/socket.h>

#include <cerrno>

#include <nlohmann/json.hpp>

#include "base/Logger.h"
#include "base/MainThread.h"
#include "base/UnixSocket.h"
#include "base/UserFolders.h"
#include "platform/MCPServerSocket.h"

namespace vorlix {

namespace {

const Logger bridge_log{"AgentMCPServerBridge"};

constexpr int listen_backlog = 16;
// A client that sends more than this without a line feed is answered as if
// its bytes were the line, and dropped.
constexpr std::size_t maximum_request_bytes = 1 << 20;

// The request's id when it is a JSON object with one; null for anything else.
std::string unavailableReply(std::string_view line) {
  const nlohmann::json request = nlohmann::json::parse(line, nullptr, false);
  const nlohmann::json id = request.is_object() && request.contains("id") ? request["id"] : nlohmann::json(nullptr);
  return R"({"jsonrpc":"2.0","id":)" + id.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
         R"(,"error":{"code":-32000,"message":")" + std::string(AgentMCPServerBridge::unavailableMessage) +
         "\"}}\n";
}

// Never raises SIGPIPE when the client has gone; what does not fit now is dropped.
void sendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
}

}  // namespace

std::filesystem::path AgentMCPServerBridge::socketURL(const Environment& environment) {
  return mcpServerSocketPath(environment);
}

AgentMCPServerBridge::AgentMCPServerBridge(std::filesystem::path socket, const Defaults& defaults, MainQueue& queue)
    : socket_(std::move(socket)), queue_(queue) {
  State initial;
  initial.exposureEnabled = defaults.boolValue("vorlix.agent.mcpServerEnabled");
  if (initial.exposureEnabled) initial.lastError = std::string(unavailableMessage);
  state.set(std::move(initial));
}

AgentMCPServerBridge::~AgentMCPServerBridge() { closeAll(); }

AgentMCPServerBridge& AgentMCPServerBridge::shared() {
  static AgentMCPServerBridge& bridge = *new AgentMCPServerBridge(socketURL(), Defaults::standard());
  return bridge;
}

void AgentMCPServerBridge::startAtLaunch() {
  assertMainThread("AgentMCPServerBridge::startAtLaunch");
  if (listener_.valid()) return;
  makePrivateFolders(socket_.parent_path());
  std::expected<FileDescriptor, SocketListener::Failure> listening =
      SocketListener::listen(socket_.string(), listen_backlog);
  if (!listening) {
    bridge_log.error("the MCP socket is not bound: {}", listening.error().description());
    return;
  }
  listener_ = std::move(*listening);
  // Accepting never waits for a client that went away in between.
  ::fcntl(listener_.get(), F_SETFL, ::fcntl(listener_.get(), F_GETFL) | O_NONBLOCK);
  listener_watch_ = queue_.watchFd(listener_.get(), FdEvents::readable, [this](FdEvents) { acceptClients(); });
}

void AgentMCPServerBridge::stop() {
  assertMainThread("AgentMCPServerBridge::stop");
  closeAll();
  State stopped = state.get();
  stopped.isRunning = false;
  stopped.clientCount = 0;
  state.set(std::move(stopped));
}

void AgentMCPServerBridge::closeAll() {
  if (listener_.valid()) {
    queue_.unwatch(listener_watch_);
    // Removed before the descriptor closes, so that it is never the file of
    // a copy that binds the path once ours is gone.
    ::unlink(socket_.c_str());
    listener_.reset();
  }
  for (auto& [fd, client] : clients_) queue_.unwatch(client.watch);
  clients_.clear();
}

void AgentMCPServerBridge::acceptClients() {
  // The socket file is private already; a peer of another user is refused all the same.
  SocketListener::acceptOwnersClients(listener_.get(), ::geteuid(), [this](FileDescriptor client) {
    const int fd = client.get();
    const WatchId watch = queue_.watchFd(fd, FdEvents::readable, [this, fd](FdEvents) { readFrom(fd); });
    clients_.emplace(fd, Client{std::move(client), watch, {}});
  });
}

void AgentMCPServerBridge::readFrom(int fd) {
  Client& client = clients_.at(fd);
  bool ended = false;
  for (;;) {
    char bytes[4096];
    const ssize_t count = ::recv(fd, bytes, sizeof bytes, 0);
    if (count > 0) {
      client.received.append(bytes, static_cast<std::size_t>(count));
      if (client.received.size() <= maximum_request_bytes) continue;
      ended = true;
    } else if (count < 0 && errno == EINTR) {
      continue;
    } else {
      ended = count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
    }
    break;
  }
  std::string replies;
  std::string_view rest = client.received;
  for (std::size_t end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
    replies += unavailableReply(rest.substr(0, end));
    rest.remove_prefix(end + 1);
  }
  // A last line without its line feed.
  if (ended && !rest.empty()) replies += unavailableReply(rest);
  // Nothing whole yet: wait for the rest.
  if (replies.empty() && !ended) return;
  sendAll(fd, replies);
  queue_.unwatch(client.watch);
  clients_.erase(fd);
}

}  // namespace vorlix
