#pragma once

// Every pane's newest output, recorded from the output tap: a buffer per
// pane, saved to its scrollback file a few seconds after the pane goes
// quiet (at most every 120 s while it keeps printing) on the serial file
// queue, and, while history is on, handed to the history writer on its
// queue at each flush, and at once when a pane's pending history reaches
// a batch. A 3-second timer on the main queue runs while any pane is
// recorded. At quit `flushAll(true)` writes every changed buffer
// before the process ends. Main thread, but for the tap's appends.

#include <nimbrel/nimbrel.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/Connection.h"
#include "base/Date.h"
#include "base/MainQueue.h"
#include "base/SerialQueue.h"
#include "base/UUID.h"
#include "bridge/PaneOutputTap.h"
#include "terminal/history/ScrollbackBuffer.h"
#include "terminal/history/TerminalHistoryContext.h"

namespace vorlix {

class PaneHooks;
class ScrollbackStore;
class TerminalHistoryWriter;

class ScrollbackRecorder {
 public:
  using Buffer = ScrollbackBuffer;
  using HistoryContextProvider = std::function<std::optional<TerminalHistoryContext>(const UUID&)>;

  static constexpr std::chrono::seconds flush_interval{3};
  // A pane quiet this long is saved; one that never stops, this often.
  static constexpr double quiet_seconds = 3;
  static constexpr double longest_unsaved_seconds = 120;

  struct Services {
    PaneOutputTap* tap = nullptr;
    ScrollbackStore* store = nullptr;
    TerminalHistoryWriter* history = nullptr;
    // None: the one installed when the timer starts.
    MainQueue* queue = nullptr;
    // Monotonic seconds, read on the tap's queue too.
    std::function<double()> uptime{};
    std::function<Date()> now{};
  };

  // Unset services are the application's own.
  explicit ScrollbackRecorder(Services services);
  ScrollbackRecorder(const ScrollbackRecorder&) = delete;
  ScrollbackRecorder& operator=(const ScrollbackRecorder&) = delete;
  ~ScrollbackRecorder();

  static ScrollbackRecorder& shared();

  // A pane already recorded is left as it is.
  void startRecording(const UUID& pane, nimbrel_surface_t surface);
  // The pane's pending history handed over and its file removed: a closed
  // pane leaves no scrollback behind.
  void stopRecording(const UUID& pane);
  // Synchronous: every queued save finished first, then every changed
  // buffer saved here and now; after it, panes that go keep their files.
  void flushAll(bool synchronous);
  void setHistoryEnabled(bool on);
  bool historyEnabled() const { return history_enabled_; }

  // Recording follows the panes' surfaces from their creation to their end.
  [[nodiscard]] std::vector<Connection> followPanes(PaneHooks& hooks);

  std::shared_ptr<Buffer> buffer(const UUID& pane) const;
  bool flushTimerRunning() const { return static_cast<bool>(flush_timer_); }
  SerialQueue& io() { return io_; }

  // The pane's place for its history; installed by the history's start-up.
  HistoryContextProvider historyContext;

 private:
  struct Recording {
    std::shared_ptr<Buffer> buffer;
    PaneOutputTap::Subscription subscription;
  };

  MainQueue& mainQueue() const;
  void ensureFlushTimer();
  void stopFlushTimer();
  void handOverHistory(const UUID& pane, std::optional<Buffer::HistoryBatch> batch,
                       std::optional<TerminalHistoryContext> context);
  // On the tap's queue: the pane's batch handed over on the main thread.
  std::function<void()> batchRequester(const UUID& pane);
  void handOverBatch(const UUID& pane);

  Services services_;
  std::map<UUID, Recording> buffers_;
  TimerId flush_timer_;
  bool history_enabled_ = false;
  // Set by the quit's flush: what it wrote stays.
  bool quit_flushed_ = false;
  // Batch requests still queued when the recorder goes find it gone.
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
  // Last: going, it finishes the saves queued before the rest goes.
  SerialQueue io_{"com.densworthy.vorlix.scrollback"};
};

}  // namespace vorlix
