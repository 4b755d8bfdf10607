#pragma once

#include <variant>

#include "agent/tools/AgentToolRunner.h"
#include "terminal/queue/QueueEntry.h"

namespace vorlix {

// How an id names a queued entry: exactly one, several (how many), too
// short a prefix to name any, or none.
struct AgentToolRunner::QueueEntryMatch {
  struct Found {
    QueueEntry entry;
    friend bool operator==(const Found&, const Found&) = default;
  };
  struct Ambiguous {
    std::size_t count = 0;
    friend bool operator==(const Ambiguous&, const Ambiguous&) = default;
  };
  struct TooShort {
    friend bool operator==(const TooShort&, const TooShort&) = default;
  };
  struct None {
    friend bool operator==(const None&, const None&) = default;
  };

  std::variant<Found, Ambiguous, TooShort, None> outcome;

  friend bool operator==(const QueueEntryMatch&, const QueueEntryMatch&) = default;
};

}  // namespace vorlix
