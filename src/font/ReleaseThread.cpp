/*
 * Moves the release of shaped objects onto a background thread fed by a bounded mailbox. handOver
 * queues a batch and then notifies the thread, whose event loop calls onWakeup and, through it,
 * receive, which empties the mailbox. A batch that finds no slot is disposed of on the calling
 * thread. destroy notifies the stop wakeup, joins the thread and only then frees the record,
 * because the loop, mailbox and wakeups the thread uses all live in it.
 */
#include "font/ReleaseThread.h"

#include "platform/ThreadSpawn.h"
#include "platform/log/ErrorMessages.h"
#include "platform/log/Log.h"

namespace nimbrel::font {

namespace {

constexpr Scope thread_scope = "cf_release_thread";

void freeArray(const ReleaseBatch& batch) noexcept { batch.allocator->freeArray(batch.items()); }

}  // namespace

void dispose(const ReleaseBatch& batch) noexcept {
  for (const ReleaseObject& object : batch.items()) object.release(object.object);
  // Last, since the loop above still reads the array.
  freeArray(batch);
}

ReleaseThread::ReleaseThread(Allocator& allocator, platform::EventLoop&& loop, platform::Async&& wakeup,
                             platform::Async&& stop) noexcept
    : allocator_(allocator), loop_(std::move(loop)), wakeup_(std::move(wakeup)), stop_(std::move(stop)) {}

Result<ReleaseThread*> ReleaseThread::create(Allocator& allocator) noexcept {
  platform::EventLoop loop = TRY(platform::EventLoop::init());
  platform::Async wakeup = TRY(platform::Async::init());
  platform::Async stop = TRY(platform::Async::init());
  ReleaseThread* const thread =
      TRY(allocator.create<ReleaseThread>(allocator, std::move(loop), std::move(wakeup), std::move(stop)));
  // The record itself is the thread's argument: it outlives the thread,
  // which the record's owner joins before freeing it.
  const Result<pthread_t> handle = platform::spawnThread(&ReleaseThread::main, thread);
  if (!handle) {
    // No thread was started, so nothing else refers to the record.
    allocator.destroy(thread);
    return fail(handle.error());
  }
  // Written while the thread may already be running; that works because the thread does not read
  // handle_, which is used for the join in destroy.
  thread->handle_ = *handle;
  return thread;
}

void ReleaseThread::destroy(ReleaseThread* thread) noexcept {
  if (const Result<void> notified = thread->stop_.notify(); !notified) {
    error_log::releaseThreadStopNotifyFailed(notified.error());
  }
  pthread_join(thread->handle_, nullptr);
  // The mailbox releases what the thread left queued as it goes.
  thread->allocator_.destroy(thread);
}

void ReleaseThread::handOver(ReleaseBatch batch) noexcept {
  // A result of 0 means the batch was not queued and still has to be released here.
  if (mailbox_.push(batch, platform::PushMode::timed(full_mailbox_wait)) == 0) {
    dispose(batch);
    return;
  }
  // Notified after the push, so that the woken thread finds the batch. If this fails the batch
  // stays queued, and the next wakeup that gets through takes it out with the rest.
  if (const Result<void> notified = wakeup_.notify(); !notified) {
    log(Level::warning, "font_shaper", "error notifying cf release thread to wake up, may stall err={}",
        notified.error());
  }
}

void* ReleaseThread::main(void* start) noexcept {
  platform::nameThread("cf_release");
  static_cast<ReleaseThread*>(start)->run();
  return nullptr;
}

void ReleaseThread::run() noexcept {
  wakeup_.wait(loop_, wakeup_wait_, this, &ReleaseThread::onWakeup);
  stop_.wait(loop_, stop_wait_, this, &ReleaseThread::onStop);
  if (const Result<void> ran = loop_.run(platform::RunMode::until_done); !ran) {
    log(Level::warning, thread_scope, "error in cf release thread err={}", ran.error());
  }
  // onStop has ended the loop, which is the normal way out. Otherwise the loop ended or failed by
  // itself, and it is run once more.
  if (loop_.stopped()) return;
  log(Level::warning, thread_scope,
      "abrupt cf release thread exit detected, starting the event loop again to drain mailbox");
  // Set before the second run, so that receive frees the arrays of remaining batches without
  // calling their release functions.
  drain = true;
  if (const Result<void> ran = loop_.run(platform::RunMode::until_done); !ran) {
    error_log::releaseThreadDrainFailed(ran.error());
  }
}

platform::CallbackAction ReleaseThread::onWakeup(void* userdata, platform::EventLoop&, platform::Completion&,
                                                 platform::OperationResult result) noexcept {
  auto& thread = *static_cast<ReleaseThread*>(userdata);
  if (!result) {
    error_log::releaseThreadWakeupFailed(result.error());
    return platform::CallbackAction::rearm;
  }
  // Cleared before the mailbox is emptied: in the other order, the notification for a batch pushed
  // after the last pop could be swallowed.
  thread.wakeup_.drain();
  thread.receive();
  return platform::CallbackAction::rearm;
}

platform::CallbackAction ReleaseThread::onStop(void* userdata, platform::EventLoop& loop, platform::Completion&,
                                               platform::OperationResult) noexcept {
  static_cast<ReleaseThread*>(userdata)->stop_.drain();
  // Makes run see a stopped loop and return. Batches still queued are not taken out here.
  loop.stop();
  return platform::CallbackAction::disarm;
}

void ReleaseThread::receive() noexcept {
  // Runs until the mailbox is empty, as several hand-overs may share one wakeup. drain is read
  // again for each batch, so setting it takes effect from the next one.
  while (const std::optional<ReleaseBatch> batch = mailbox_.pop()) {
    if (drain) {
      freeArray(*batch);
    } else {
      dispose(*batch);
    }
  }
}

}  // namespace nimbrel::font
