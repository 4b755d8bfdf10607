/*
 * Reads request lines from a non-blocking socket, hands them to the dispatcher one at a time and
 * queues the replies in output_. readable() feeds pump(), which dispatches; the callback leads to
 * reply(), which writes and pumps again. The flags waiting_ and requests_ended_, with output_,
 * decide when the object may go.
 */
#include "ui/app/ControlConnection.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QtCore/QPointer>
#include <QtCore/QSocketNotifier>
#include <cerrno>
#include <memory>

namespace vorlix::ui {

ControlConnection::ControlConnection(int fd, ControlSocket::Dispatch dispatch, QObject* parent)
    : QObject(parent),
      fd_(fd),
      dispatch_(std::move(dispatch)),
      reading_(new QSocketNotifier(fd, QSocketNotifier::Read, this)),
      writing_(new QSocketNotifier(fd, QSocketNotifier::Write, this)) {
  // A write notifier fires for as long as the socket has room, so it is on only while output_
  // holds bytes.
  writing_->setEnabled(false);
  QObject::connect(reading_, &QSocketNotifier::activated, this, [this] { readable(); });
  QObject::connect(writing_, &QSocketNotifier::activated, this, [this] { writable(); });
}

ControlConnection::~ControlConnection() {
  // What the socket takes at once of the replies still unwritten: the reply
  // to "quit" is written just before the application ends.
  if (!output_.empty()) (void)::send(fd_, output_.data(), output_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  ::close(fd_);
}

void ControlConnection::readable() {
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got > 0) {
      lines_.append({buffer, std::size_t(got)});
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    // End of the requests, or a broken connection: what was sent is answered.
    requests_ended_ = true;
    reading_->setEnabled(false);
    break;
  }
  pump();
}

void ControlConnection::pump() {
  // A reply given inside dispatch_ comes back here through reply(). It returns at once and the
  // outer loop takes the next line, so many quick requests don't nest calls.
  if (pumping_) return;
  pumping_ = true;
  while (!waiting_) {
    std::optional<std::string> line = lines_.next();
    if (!line) break;
    // Set before dispatching, since a reply given at once clears it again.
    waiting_ = true;
    // The reply may come after this connection has gone.
    auto answered = std::make_shared<bool>(false);
    // Copies of the callback share the flag, so only the first reply counts.
    dispatch_(*line, [self = QPointer(this), answered](std::string reply) {
      if (*answered || self == nullptr) return;
      *answered = true;
      self->reply(std::move(reply));
    });
  }
  pumping_ = false;
  // Refused only once no request is pending, so this reply follows those to the earlier lines.
  if (!waiting_ && lines_.overlong() && !refused_) {
    refused_ = true;
    reading_->setEnabled(false);
    requests_ended_ = true;
    output_ += ControlSocket::overlong_reply;
    output_ += '\n';
    writable();
  }
  finishWhenIdle();
}

void ControlConnection::reply(std::string line) {
  waiting_ = false;
  output_ += line;
  output_ += '\n';
  writable();
  pump();
}

void ControlConnection::writable() {
  while (!output_.empty()) {
    const ssize_t sent = ::send(fd_, output_.data(), output_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent > 0) {
      output_.erase(0, std::size_t(sent));
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    // The client has gone: nothing more can reach it.
    output_.clear();
    requests_ended_ = true;
    waiting_ = false;
    deleteLater();
    return;
  }
  // Bytes the socket did not take stay queued, and the notifier calls back here when there is
  // room.
  writing_->setEnabled(!output_.empty());
  finishWhenIdle();
}

void ControlConnection::finishWhenIdle() {
  if (requests_ended_ && !waiting_ && output_.empty()) deleteLater();
}

}  // namespace vorlix::ui
