#include "shell/InstanceHandover.h"

#include <sys/socket.h>

#include <cerrno>

#include "base/BundleIdentifier.h"
#include "base/ShortSocketPath.h"
#include "base/UnixSocket.h"
#include "platform/AppDataDirectory.h"

namespace vorlix {
namespace {

constexpr double handover_timeout_seconds = 2;
// A reply is a short line; a peer that sends more is not one.
constexpr std::size_t longest_reply = 64 * 1024;

// The first line the peer sends, without its line feed.
std::expected<std::string, std::string> readReplyLine(int fd) {
  std::string line;
  char buffer[512];
  while (line.find('\n') == std::string::npos) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return std::unexpected("no reply within 2 seconds");
    if (count < 0) return std::unexpected("reading the reply failed: " + errorText(errno));
    if (count == 0) return std::unexpected("the running instance closed the connection without a reply");
    line.append(buffer, std::size_t(count));
    if (line.size() > longest_reply) return std::unexpected("the reply is too long");
  }
  return line.substr(0, line.find('\n'));
}

// The whole line; a peer gone meanwhile is an error, not a SIGPIPE.
bool sendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0) return false;
    bytes.remove_prefix(std::size_t(sent));
  }
  return true;
}

HandoverOutcome failed(std::string reason) { return {HandoverOutcome::Kind::failed, std::move(reason)}; }

}  // namespace

std::filesystem::path instanceHandoverSocketURL(const Environment& environment) {
  return fittingSocketURL(appDataDirectory(environment) / ("instance" + instanceSuffix() + ".sock"), environment);
}

HandoverOutcome handOver(const std::filesystem::path& socket, pid_t runningInstance, const HandoverRequest& request) {
  auto connection = UnixSocketClient::connect(socket.native(), handover_timeout_seconds);
  if (!connection) return {HandoverOutcome::Kind::noListener};
  const int fd = connection->get();
  // Only the instance holding the lock may learn where and what this
  // launch opens.
  const std::optional<PeerCredentials> peer = peerCredentials(fd);
  if (!peer) return failed("the hand-over socket's process cannot be told");
  if (peer->pid != runningInstance) {
    return failed("the hand-over socket is served by process " + std::to_string(peer->pid) + ", not by the instance");
  }
  if (!sendAll(fd, encodeHandoverRequest(request))) return failed("sending the request failed: " + errorText(errno));
  const auto line = readReplyLine(fd);
  if (!line) return failed(line.error());
  const auto reply = decodeHandoverReply(*line);
  if (!reply) return failed(reply.error());
  if (!reply->ok) return failed(reply->error);
  return {HandoverOutcome::Kind::handedOver};
}

}  // namespace vorlix
