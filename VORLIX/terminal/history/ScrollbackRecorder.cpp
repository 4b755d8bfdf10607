/*
 * Carries pane output from the tap to two places: scrollback files, written on the recorder's own
 * serial queue, and the history log, written on the writer's queue. Chunks enter a pane's buffer
 * on the tap's queue; the main thread drains it at a timer tick, at a full batch, when the pane
 * closes and at quit. The map of buffers and the flags belong to the main thread, so work queued
 * for the files or the log takes its own copy of the bytes.
 */
#include "terminal/history/ScrollbackRecorder.h"

#include <chrono>
#include <utility>

#include "base/MainThread.h"
#include "bridge/PaneHooks.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/history/ScrollbackStore.h"
#include "terminal/history/TerminalHistoryWriter.h"

namespace vorlix {

namespace {

constexpr std::string_view pane_closed_reason = "pane closed";
constexpr std::string_view history_off_reason = "history turned off";

double monotonicSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

ScrollbackRecorder::Services completed(ScrollbackRecorder::Services services) {
  if (services.tap == nullptr) services.tap = &PaneOutputTap::shared();
  if (services.store == nullptr) services.store = &ScrollbackStore::shared();
  if (services.history == nullptr) services.history = &TerminalHistoryWriter::shared();
  if (!services.uptime) services.uptime = monotonicSeconds;
  if (!services.now) services.now = Date::now;
  return services;
}

}  // namespace

ScrollbackRecorder::ScrollbackRecorder(Services services) : services_(completed(std::move(services))) {}

ScrollbackRecorder::~ScrollbackRecorder() { stopFlushTimer(); }

// Never destroyed: the file queue may still run while the process ends.
ScrollbackRecorder& ScrollbackRecorder::shared() {
  static ScrollbackRecorder* const recorder = new ScrollbackRecorder({});
  return *recorder;
}

void ScrollbackRecorder::startRecording(const UUID& pane, nimbrel_surface_t surface) {
  assertMainThread("ScrollbackRecorder::startRecording");
  if (buffers_.contains(pane)) return;
  auto buffer = std::make_shared<Buffer>(services_.uptime(), history_enabled_);
  // The callback runs on the tap's queue, so it has its own copy of the clock and only a weak hold
  // on the buffer: a chunk that comes after the pane was dropped finds nothing and is let go.
  PaneOutputTap::Subscription subscription =
      services_.tap->subscribe(surface, [weak = std::weak_ptr(buffer), uptime = services_.uptime,
                                         requestBatch = batchRequester(pane)](PaneOutputTap::Bytes chunk) {
        const std::shared_ptr<Buffer> alive = weak.lock();
        if (alive && alive->append(chunk, uptime())) requestBatch();
      });
  buffers_.emplace(pane, Recording{std::move(buffer), std::move(subscription)});
  ensureFlushTimer();
}

void ScrollbackRecorder::stopRecording(const UUID& pane) {
  assertMainThread("ScrollbackRecorder::stopRecording");
  const auto found = buffers_.find(pane);
  if (found == buffers_.end()) return;
  Recording recording = std::move(found->second);
  buffers_.erase(found);
  recording.subscription.release();
  if (!quit_flushed_) {
    if (history_enabled_) {
      handOverHistory(pane, recording.buffer->takeHistory(), std::nullopt);
      services_.history->closePane(pane, std::string(pane_closed_reason), services_.now());
    }
    // Goes through the file queue to run after any save already waiting for this pane; removed
    // directly, the file could be written again by that save.
    io_.async([store = services_.store, pane] { store->remove(pane); });
  }
  if (buffers_.empty()) stopFlushTimer();
}

void ScrollbackRecorder::flushAll(bool synchronous) {
  assertMainThread("ScrollbackRecorder::flushAll");
  if (synchronous) {
    // A save still queued holds older bytes; if it ran after the writes below, it would put them
    // back over the newest ones.
    io_.sync();
    quit_flushed_ = true;
  }
  for (const auto& [pane, recording] : buffers_) {
    Buffer& buffer = *recording.buffer;
    if (history_enabled_) {
      handOverHistory(pane, buffer.takeHistory(), historyContext ? historyContext(pane) : std::nullopt);
    }
    const double now = services_.uptime();
    if (synchronous) {
      if (std::optional<std::string> bytes = buffer.takeDirty(now)) services_.store->save(*bytes, pane, services_.now());
      continue;
    }
    // Ticks come every 3 s and a pane needs 3 s of quiet, so output just after a tick is not yet
    // due at the next one and is saved at the one after, less than 6 s later. Until then it stays
    // in the buffer.
    if (!buffer.isDue(now, quiet_seconds, longest_unsaved_seconds)) continue;
    if (std::optional<std::string> bytes = buffer.takeDirty(now)) {
      io_.async([store = services_.store, pane, bytes = std::move(*bytes)] { store->saveNow(bytes, pane); });
    }
  }
  if (history_enabled_) services_.history->flushIdle(services_.now());
}

// A batch with a dropped count but no bytes still goes through. The time is read here, so the
// writer is given the moment of the hand-over, not that of its own turn.
void ScrollbackRecorder::handOverHistory(const UUID& pane, std::optional<Buffer::HistoryBatch> batch,
                                         std::optional<TerminalHistoryContext> context) {
  if (!batch) return;
  TerminalHistoryWriter& writer = *services_.history;
  writer.queue().async([&writer, pane, batch = std::move(*batch), context = std::move(context),
                        now = services_.now()] { writer.append(pane, batch.bytes, batch.dropped, context, now); });
}

std::function<void()> ScrollbackRecorder::batchRequester(const UUID& pane) {
  // The queue is looked up now, on the main thread, because the returned function runs on the
  // tap's queue. The bare `this` is used only inside the posted task, once the alive check has
  // passed.
  return [queue = &mainQueue(), alive = std::weak_ptr(alive_), this, pane] {
    queue->post([alive, this, pane] {
      if (alive.lock()) handOverBatch(pane);
    });
  };
}

// The context is the main thread's, as at a flush.
void ScrollbackRecorder::handOverBatch(const UUID& pane) {
  // Between the request and its turn the pane may have closed or history may have been switched
  // off.
  const auto found = buffers_.find(pane);
  if (!history_enabled_ || found == buffers_.end()) return;
  handOverHistory(pane, found->second.buffer->takeBatch(), historyContext ? historyContext(pane) : std::nullopt);
}

void ScrollbackRecorder::setHistoryEnabled(bool on) {
  assertMainThread("ScrollbackRecorder::setHistoryEnabled");
  if (on == history_enabled_) return;
  // Must run while the flag is still on, since flushAll hands history over only then; with the
  // flag cleared first, pending output would not go ahead of the closing line.
  if (!on) flushAll(false);
  history_enabled_ = on;
  for (const auto& [pane, recording] : buffers_) {
    recording.buffer->setRecordsHistory(on);
    if (!on) services_.history->closePane(pane, std::string(history_off_reason), services_.now());
  }
}

std::vector<Connection> ScrollbackRecorder::followPanes(PaneHooks& hooks) {
  std::vector<Connection> connections;
  // Both callbacks hold a bare `this`, so neither hook may fire once the recorder is gone.
  connections.push_back(
      hooks.surfaceCreated.connect([this](SurfaceViewModel& pane) { startRecording(pane.id, pane.surface()); }));
  connections.push_back(hooks.surfaceClosed.connect([this](const UUID& pane) { stopRecording(pane); }));
  return connections;
}

std::shared_ptr<ScrollbackRecorder::Buffer> ScrollbackRecorder::buffer(const UUID& pane) const {
  const auto found = buffers_.find(pane);
  return found == buffers_.end() ? nullptr : found->second.buffer;
}

MainQueue& ScrollbackRecorder::mainQueue() const {
  return services_.queue != nullptr ? *services_.queue : MainQueue::shared();
}

void ScrollbackRecorder::ensureFlushTimer() {
  if (flush_timer_) return;
  flush_timer_ = mainQueue().startTimer(flush_interval, true, [this] { flushAll(false); });
}

void ScrollbackRecorder::stopFlushTimer() {
  if (!flush_timer_) return;
  mainQueue().cancel(flush_timer_);
  flush_timer_ = {};
}

}  // namespace vorlix
