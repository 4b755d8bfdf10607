#include "ui/kit/QtMainQueue.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>
#include <QtCore/QObject>
#include <QtCore/QSocketNotifier>
#include <QtCore/QTimer>
#include <climits>

#include "base/MainThread.h"

namespace vorlix::ui {

namespace {

// Rounded up, so that a timer never fires early, and within QTimer's range.
std::chrono::milliseconds timerInterval(std::chrono::nanoseconds interval) {
  const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(interval);
  return std::clamp(milliseconds, std::chrono::milliseconds(0), std::chrono::milliseconds(INT_MAX));
}

// Deleted once the event loop is back, so that a timer or a notifier may be
// dropped from its own callback.
void retire(QObject* object) {
  object->disconnect();
  object->deleteLater();
}

}  // namespace

QtMainQueue::QtMainQueue() : previous_(MainQueue::installed()), context_(std::make_unique<QObject>()) {
  assertMainThread("QtMainQueue::QtMainQueue");
  MainQueue::install(this);
}

QtMainQueue::~QtMainQueue() { MainQueue::install(previous_); }

void QtMainQueue::post(std::function<void()> fn) {
  ++posted_not_run_;
  // Qt keeps the order of the events one thread posts to one receiver. The
  // receiver goes with this queue, and with it the calls still queued.
  QMetaObject::invokeMethod(
      context_.get(),
      [this, fn = std::move(fn)] {
        --posted_not_run_;
        fn();
      },
      Qt::QueuedConnection);
}

void QtMainQueue::runPosted() {
  assertMainThread("QtMainQueue::runPosted");
  constexpr int rounds = 64;
  for (int round = 0; round < rounds && posted_not_run_ > 0; ++round) {
    QCoreApplication::sendPostedEvents(context_.get(), QEvent::MetaCall);
  }
}

TimerId QtMainQueue::startTimer(std::chrono::nanoseconds interval, bool repeating, std::function<void()> fn) {
  assertMainThread("QtMainQueue::startTimer");
  const std::uint64_t id = ++last_id_;
  auto* const timer = new QTimer(context_.get());
  timer->setTimerType(Qt::PreciseTimer);
  timer->setSingleShot(!repeating);
  timer->setInterval(timerInterval(interval));
  QObject::connect(timer, &QTimer::timeout, context_.get(), [this, id] { fire(id); });
  timers_.emplace(id, Timer{timer, std::make_shared<std::function<void()>>(std::move(fn))});
  timer->start();
  return TimerId{id};
}

void QtMainQueue::fire(std::uint64_t id) {
  const auto found = timers_.find(id);
  if (found == timers_.end()) return;
  // Kept alive while it runs, even when it cancels its own timer.
  const std::shared_ptr<std::function<void()>> fn = found->second.fn;
  if (found->second.timer->isSingleShot()) cancel(TimerId{id});
  (*fn)();
}

void QtMainQueue::cancel(TimerId timer) {
  assertMainThread("QtMainQueue::cancel");
  const auto found = timers_.find(timer.value);
  if (found == timers_.end()) return;
  found->second.timer->stop();
  retire(found->second.timer);
  timers_.erase(found);
}

WatchId QtMainQueue::watchFd(int fd, FdEvents events, std::function<void(FdEvents)> fn) {
  assertMainThread("QtMainQueue::watchFd");
  const std::uint64_t id = ++last_id_;
  const auto shared_fn = std::make_shared<std::function<void(FdEvents)>>(std::move(fn));
  Watch watch;
  if (any(events & FdEvents::readable)) watch.readable = notifier(fd, FdEvents::readable, shared_fn);
  if (any(events & FdEvents::writable)) watch.writable = notifier(fd, FdEvents::writable, shared_fn);
  watches_.emplace(id, watch);
  return WatchId{id};
}

QSocketNotifier* QtMainQueue::notifier(int fd, FdEvents kind,
                                       const std::shared_ptr<std::function<void(FdEvents)>>& fn) {
  // Qt's read notifier also fires on a hang-up or an error, as the watch's
  // readable does.
  const auto type = kind == FdEvents::readable ? QSocketNotifier::Read : QSocketNotifier::Write;
  auto* const notifier = new QSocketNotifier(fd, type, context_.get());
  QObject::connect(notifier, &QSocketNotifier::activated, context_.get(), [fn, kind] {
    // Kept alive while it runs, even when it unwatches its descriptor.
    const auto keep = fn;
    (*keep)(kind);
  });
  return notifier;
}

void QtMainQueue::unwatch(WatchId watch) {
  assertMainThread("QtMainQueue::unwatch");
  const auto found = watches_.find(watch.value);
  if (found == watches_.end()) return;
  for (QSocketNotifier* const notifier : {found->second.readable, found->second.writable}) {
    if (notifier == nullptr) continue;
    notifier->setEnabled(false);
    retire(notifier);
  }
  watches_.erase(found);
}

std::chrono::steady_clock::time_point QtMainQueue::now() const { return std::chrono::steady_clock::now(); }

std::chrono::system_clock::time_point QtMainQueue::wallNow() const { return std::chrono::system_clock::now(); }

}  // namespace vorlix::ui
