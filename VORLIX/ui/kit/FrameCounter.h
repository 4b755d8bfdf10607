#pragma once

// The frames the application's windows have finished painting, counted for
// the whole process: widget repaints of a top-level window, and the core's
// frames presented in a surface. A frame begins with a ticket and is counted
// when it has finished, so that a waiter can tell a frame that began after
// it from one already under way.

#include <QtCore/QObject>
#include <cstdint>

class QWidget;

namespace vorlix::ui {

class FrameCounter : public QObject {
  Q_OBJECT

 public:
  static FrameCounter& shared();

  // A frame begins; its ticket is greater than every earlier one.
  std::uint64_t beginFrame() { return ++begun_; }
  // The ticket of the last frame begun: a frame with a greater ticket
  // began after this call.
  std::uint64_t lastBegun() const { return begun_; }

  // The frame of `window` that began with `ticket` has finished painting.
  void finishFrame(QWidget* window, std::uint64_t ticket);

 Q_SIGNALS:
  // `frame` is the count of finished frames, this one included.
  void frameFinished(QWidget* window, quint64 ticket, quint64 frame);

 private:
  std::uint64_t begun_ = 0;
  std::uint64_t finished_ = 0;
};

}  // namespace vorlix::ui
