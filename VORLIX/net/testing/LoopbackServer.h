#pragma once

// An HTTP/1.1 server on 127.0.0.1 for the transport's tests: each accepted
// connection runs the test's handler, one after another, which reads the
// request and writes whatever bytes the case needs (chunked, cut, silent).

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace vorlix::testing {

class LoopbackConnection {
 public:
  explicit LoopbackConnection(int fd) : fd_(fd) {}
  // The request head and the body its Content-Length announces.
  std::string readRequest();
  void write(std::string_view bytes);
  // Blocks until the client closes the connection.
  void waitForClose();

 private:
  int fd_;
  std::string pending_;
};

class LoopbackServer {
 public:
  using Handler = std::function<void(LoopbackConnection&)>;

  explicit LoopbackServer(Handler handler);
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;
  ~LoopbackServer();

  int port() const { return port_; }
  std::string url(std::string_view path = "/") const;
  // Connections accepted so far.
  int connections() const { return connections_.load(); }

 private:
  // Before the listener, which sets it.
  int port_ = 0;
  int listener_ = -1;
  std::atomic<int> connections_ = 0;
  std::thread thread_;
};

// A port on 127.0.0.1 that nothing listens on.
int closedLoopbackPort();

// A whole response that closes its connection: the status line, the
// headers given (each ending in CRLF) and the body with its length.
std::string closingReply(int status, std::string_view extra_headers = "", std::string_view body = "");

}  // namespace vorlix::testing
