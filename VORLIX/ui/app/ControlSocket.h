#pragma once

// The test control's Unix socket: mode 0600, removed when closed, and
// reachable by our own user only: a connection whose peer is another user is
// closed at once. Each connection sends requests one per line and gets one
// reply line per request, in order; the next request of a connection waits
// for the reply to the one before.

#include <QtCore/QObject>
#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;

namespace vorlix::ui {

class ControlSocket : public QObject {
 public:
  // Sends the reply line (without its "\n") for one request; once, now or
  // later. It does nothing when the connection has gone meanwhile.
  using Reply = std::function<void(std::string line)>;
  using Dispatch = std::function<void(const std::string& request, Reply reply)>;
  // The reply to a line longer than RequestLines::limit; the connection is
  // then closed.
  static constexpr const char* overlong_reply = R"({"ok":false,"error":"line too long"})";

  // Listens at `path`; `error()` says why not when it cannot.
  ControlSocket(std::string path, Dispatch dispatch);
  ~ControlSocket() override;

  const std::string& path() const { return path_; }
  bool listening() const { return fd_ >= 0; }
  const std::string& error() const { return error_; }

 private:
  void accept();

  std::string path_;
  Dispatch dispatch_;
  int fd_ = -1;
  std::string error_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace vorlix::ui
