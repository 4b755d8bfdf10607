#pragma once

// One pane's recorded output: the newest 262,144 bytes for its scrollback
// file, and, while history is on, the output not yet handed to the history
// writer. `append` runs on the output tap's queue, everything else on the
// main thread; each call holds the one lock for its whole run and does no
// file work. Times are seconds of the monotonic clock.
//
// History keeps at most 8 MiB from one flush's hand-over to the next; a
// pane that prints more loses whole chunks. Pending history that reaches
// 1 MiB is handed over at once in a batch, which still counts against the
// 8 MiB: a flood's history is converted while the pane prints rather than
// all at the next flush, and what is kept or lost stays the same.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vorlix {

class ScrollbackBuffer {
 public:
  static constexpr std::size_t scrollback_limit = 262'144;
  static constexpr std::size_t history_limit = 8'388'608;
  // Pending history up to this size keeps its storage between hand-overs.
  static constexpr std::size_t kept_history_capacity = 65'536;
  // Pending history that reaches this size asks for a batch hand-over.
  static constexpr std::size_t history_batch = 1'048'576;

  using Bytes = std::span<const std::uint8_t>;

  struct HistoryBatch {
    std::string bytes;
    // Bytes refused since the last hand-over because the history was full.
    std::int64_t dropped = 0;

    friend bool operator==(const HistoryBatch&, const HistoryBatch&) = default;
  };

  ScrollbackBuffer(double uptime, bool recordsHistory);
  ScrollbackBuffer(const ScrollbackBuffer&) = delete;
  ScrollbackBuffer& operator=(const ScrollbackBuffer&) = delete;

  // True when the chunk took pending history to a batch: the caller asks
  // for `takeBatch`, once until a hand-over takes it.
  bool append(Bytes chunk, double uptime);
  // The scrollback about to be fed back into the pane, kept out of the
  // history when it comes back as output. Only while recording history.
  void setReplay(std::string bytes);
  // The flush's hand-over: the next 8 MiB are allowed from here.
  std::optional<HistoryBatch> takeHistory();
  // A hand-over between flushes, within the same 8 MiB.
  std::optional<HistoryBatch> takeBatch();
  // The scrollback when output came since the last save, which this starts.
  std::optional<std::string> takeDirty(double uptime);
  // Quiet for `quiet` seconds, or unsaved for `longest`.
  bool isDue(double uptime, double quiet, double longest) const;
  // Switching off forgets pending history and replay.
  void setRecordsHistory(bool on);

 private:
  // The bytes of `chunk` past the replayed scrollback they repeat.
  Bytes stripReplayEcho(Bytes chunk);
  void keep(Bytes chunk);
  // Under the lock.
  std::optional<HistoryBatch> take();
  std::string scrollback() const;

  mutable std::mutex lock_;
  // A ring: `size_` bytes ending just before `end_`, wrapping.
  std::vector<std::uint8_t> bytes_;
  std::size_t end_ = 0;
  std::size_t size_ = 0;
  bool dirty_ = false;
  double last_append_;
  double last_save_;
  bool records_history_;
  std::string history_;
  std::int64_t history_dropped_ = 0;
  // Handed over in batches since the flush's last hand-over.
  std::size_t history_batched_ = 0;
  bool batch_asked_ = false;
  std::string replay_;
  std::size_t replay_offset_ = 0;
};

}  // namespace vorlix
