/*
 * Runs a small blocking HTTP server on one thread of its own. The constructor binds and listens
 * before starting that thread, which runs the handler on a connection to its end and closes it
 * before accepting the next. Bytes read beyond one request stay in the connection's buffer for the
 * next read.
 */
#include "net/testing/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>
#include <fmt/format.h>

namespace vorlix::testing {

namespace {

int listeningSocket(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port, which getsockname then reads back.
  address.sin_port = 0;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

}  // namespace

std::string LoopbackConnection::readRequest() {
  char buffer[4096];
  std::size_t head_end = std::string::npos;
  // The blank line that ends the head may be split across reads, so the whole buffer is searched
  // again after each one.
  while ((head_end = pending_.find("\r\n\r\n")) == std::string::npos) {
    const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
    if (got <= 0) return std::exchange(pending_, {});
    pending_.append(buffer, static_cast<std::size_t>(got));
  }
  std::size_t length = 0;
  const auto field = pending_.find("Content-Length: ");
  // The 16 is the length of "Content-Length: ". A match past the head belongs to the body and is
  // ignored.
  if (field != std::string::npos && field < head_end) length = std::strtoul(pending_.c_str() + field + 16, nullptr, 10);
  while (pending_.size() < head_end + 4 + length) {
    const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    pending_.append(buffer, static_cast<std::size_t>(got));
  }
  // With the blank line at 100 and a length of 5 the request is 109 bytes; after an early close
  // substr gives what there is.
  std::string request = pending_.substr(0, head_end + 4 + length);
  pending_.erase(0, request.size());
  return request;
}

void LoopbackConnection::write(std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL makes a closed peer an error return instead of a SIGPIPE, which by default ends
    // the process. send may take only part of the bytes, hence the loop.
    const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
}

void LoopbackConnection::waitForClose() {
  char buffer[4096];
  while (::recv(fd_, buffer, sizeof buffer, 0) > 0) {
  }
}

LoopbackServer::LoopbackServer(Handler handler) : listener_(listeningSocket(port_)) {
  ::listen(listener_, 16);
  thread_ = std::thread([this, handler = std::move(handler)] {
    for (;;) {
      const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) return;
      ++connections_;
      LoopbackConnection connection(fd);
      handler(connection);
      ::close(fd);
    }
  });
}

LoopbackServer::~LoopbackServer() {
  // Wakes the accept so the thread ends.
  ::shutdown(listener_, SHUT_RDWR);
  // Waits for a handler still running, so one that never returns would block here. The descriptor
  // is closed only once the thread no longer uses it.
  thread_.join();
  ::close(listener_);
}

std::string LoopbackServer::url(std::string_view path) const {
  return fmt::format("http://127.0.0.1:{}{}", port_, path);
}

int closedLoopbackPort() {
  int port = 0;
  // Bound, never listened on, then closed: a connect is refused.
  ::close(listeningSocket(port));
  return port;
}

std::string closingReply(int status, std::string_view extra_headers, std::string_view body) {
  return fmt::format("HTTP/1.1 {} Status\r\nConnection: close\r\nContent-Length: {}\r\n{}\r\n{}", status, body.size(),
                     extra_headers, body);
}

}  // namespace vorlix::testing
