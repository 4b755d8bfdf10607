#pragma once

// The terminal event log until its file writer exists: it keeps the log's
// rules (nothing while the user default "surfaceEventLogEnabled" is false,
// a missing value counting as true; at most 4096 records pending, the rest
// dropped and counted) and hands each record, on a serial queue of its own,
// to a sink. Without a sink records go nowhere, which it says once.

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "base/Defaults.h"
#include "base/SerialQueue.h"
#include "terminal/TerminalEventLog.h"

namespace vorlix {

struct TerminalEventRecord {
  std::string type;
  TerminalEventRefs refs;
  std::optional<TerminalEventLog::Payload> payload;

  friend bool operator==(const TerminalEventRecord&, const TerminalEventRecord&) = default;
};

class StandInEventLog final : public TerminalEventLog {
 public:
  // Called on the log's queue, one record at a time.
  using Sink = std::function<void(TerminalEventRecord)>;

  static constexpr std::size_t maximumPending = 4096;

  explicit StandInEventLog(const Defaults& defaults, Sink sink = {});
  // Uninstalls itself when installed.
  ~StandInEventLog() override;

  void record(std::string_view type, const TerminalEventRefs& refs, std::optional<Payload> payload) override;

  // Returns once every record handed over so far reached the sink.
  void drain() { queue_.sync(); }
  std::size_t droppedCount() const { return dropped_; }

 private:
  const Defaults& defaults_;
  const Sink sink_;
  std::atomic<std::size_t> pending_ = 0;
  std::atomic<std::size_t> dropped_ = 0;
  bool said_unavailable_ = false;
  SerialQueue queue_{"com.densworthy.vorlix.terminal-events"};
};

}  // namespace vorlix
