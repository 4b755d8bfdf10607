#pragma once

// One client of the control socket: its requests in order, each dispatched
// once the reply to the one before has been given, and the replies written
// as the socket takes them. It deletes itself once the client has closed and
// every reply is written, or when the client breaks off.

#include <QtCore/QObject>
#include <string>

#include "ui/app/ControlSocket.h"
#include "ui/app/RequestLines.h"

class QSocketNotifier;

namespace vorlix::ui {

class ControlConnection : public QObject {
 public:
  ControlConnection(int fd, ControlSocket::Dispatch dispatch, QObject* parent);
  ~ControlConnection() override;

 private:
  void readable();
  void writable();
  // Dispatches the next request when none is waiting for its reply.
  void pump();
  void reply(std::string line);
  void finishWhenIdle();

  int fd_;
  ControlSocket::Dispatch dispatch_;
  QSocketNotifier* reading_;
  QSocketNotifier* writing_;
  RequestLines lines_;
  std::string output_;
  bool waiting_ = false;  // a request waits for its reply
  bool pumping_ = false;
  bool requests_ended_ = false;  // the client sends no more, or may not
  bool refused_ = false;         // an overlong line has had its reply
};

}  // namespace vorlix::ui
