/*
 * Filters records on the caller's side and passes the accepted ones to the sink through a serial
 * queue, with a counter limiting how many wait.
 */
#include "terminal/StandInEventLog.h"

#include <utility>

#include "base/Logger.h"

namespace vorlix {
namespace {

const Logger events_log{"TerminalEventLog"};
constexpr std::string_view enabled_key = "surfaceEventLogEnabled";

}  // namespace

StandInEventLog::StandInEventLog(const Defaults& defaults, Sink sink) : defaults_(defaults), sink_(std::move(sink)) {}

StandInEventLog::~StandInEventLog() {
  // Another log may have been installed since, and that one must stay.
  if (&TerminalEventLog::shared() == this) TerminalEventLog::install(nullptr);
}

void StandInEventLog::record(std::string_view type, const TerminalEventRefs& refs, std::optional<Payload> payload) {
  // The first test tells a missing value from a stored false.
  if (defaults_.object(enabled_key) && !defaults_.boolValue(enabled_key)) return;
  if (!sink_) {
    if (!std::exchange(said_unavailable_, true)) events_log.notice("terminal event log not available yet");
    return;
  }
  if (pending_ >= maximumPending) {
    ++dropped_;
    return;
  }
  ++pending_;
  queue_.async([this, record = TerminalEventRecord{std::string(type), refs, std::move(payload)}]() mutable {
    sink_(std::move(record));
    // Counted down after the sink returns, so the record being written still counts as pending.
    --pending_;
  });
}

}  // namespace vorlix
