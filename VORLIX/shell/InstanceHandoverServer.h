#pragma once

// The running instance's end of the hand-over socket: it takes one request
// line from a later launch of the same user, answers {"ok":true} at once so
// that the launch never waits on the work, and hands the request on on the
// next turn of the main queue. Another user's connection is closed unread;
// a line over 64 KiB, or one not finished within 2 seconds, is dropped with
// a log line. Main thread.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "base/FileDescriptor.h"
#include "base/MainQueue.h"
#include "shell/InstanceHandover.h"

namespace vorlix {

class InstanceHandoverServer {
 public:
  using Handler = std::function<void(HandoverRequest)>;

  static constexpr std::size_t longestRequest = 64 * 1024;
  static constexpr std::chrono::seconds requestTimeout{2};

  // Serves requests of the user `owner`.
  InstanceHandoverServer(std::filesystem::path socket, MainQueue& queue, Handler handler, uid_t owner);
  // Removes the socket file.
  ~InstanceHandoverServer();
  InstanceHandoverServer(const InstanceHandoverServer&) = delete;
  InstanceHandoverServer& operator=(const InstanceHandoverServer&) = delete;

  // Binds the socket; a failure is logged. True while bound.
  bool listen();
  bool isBound() const { return listener_.valid(); }

 private:
  struct Client {
    FileDescriptor fd;
    WatchId watch;
    TimerId timeout;
    std::string received;
  };

  void acceptClients();
  void readFrom(int fd);
  void drop(int fd);

  std::filesystem::path socket_;
  MainQueue& queue_;
  // Posted work holds it weakly, so that it does nothing once the server is gone.
  std::shared_ptr<Handler> handler_;
  uid_t owner_;
  FileDescriptor listener_;
  WatchId listener_watch_;
  std::map<int, Client> clients_;
};

}  // namespace vorlix
