#pragma once

// The one failure of a model call: the agent's own error, a failure of the
// transport with its kind, a cancellation, or another error known by its
// type's name and description.

#include <string>
#include <variant>

#include "agent/model/AgentError.h"
#include "net/ByteStream.h"
#include "net/StreamingHTTP.h"
#include "net/TransportError.h"

namespace vorlix {

class AgentFailure {
 public:
  struct Canceled {
    friend bool operator==(const Canceled&, const Canceled&) = default;
  };
  struct Other {
    std::string typeName;
    std::string description;
    friend bool operator==(const Other&, const Other&) = default;
  };

  using Case = std::variant<AgentError, TransportError, Canceled, Other>;

  template <class C>
    requires std::constructible_from<Case, C>
  AgentFailure(C value) : case_(std::move(value)) {}

  // A body that ended early: its transport failure, or the cancellation.
  static AgentFailure from(const StreamFailure& failure);
  // A retrying request that gave no response: its transport failure, the
  // request's cancellation as the agent's, or the caller's own.
  static AgentFailure fromRequest(const StreamingHTTP::BytesFailure& failure);

  const Case& value() const { return case_; }
  bool isCancellation() const;
  // A sentence for the user; never a header or a request body.
  std::string description() const;

  friend bool operator==(const AgentFailure&, const AgentFailure&) = default;

 private:
  Case case_;
};

}  // namespace vorlix
