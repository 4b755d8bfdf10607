/*
 * Folds the failures of a stream and of a request into one type, then answers from the held case
 * whether it was a cancellation and how to word it.
 */
#include "agent/providers/AgentFailure.h"

#include "base/Overloaded.h"

namespace vorlix {

AgentFailure AgentFailure::from(const StreamFailure& failure) {
  return std::visit(Overloaded{[](const TransportError& error) { return AgentFailure(error); },
                               [](const StreamCanceled&) { return AgentFailure(Canceled{}); }},
                    failure);
}

// Keeps the two cancellations apart: StreamCanceled becomes the agent's own error, TaskCanceled
// the plain Canceled case. They compare unequal.
AgentFailure AgentFailure::fromRequest(const StreamingHTTP::BytesFailure& failure) {
  return std::visit(Overloaded{[](const TransportError& error) { return AgentFailure(error); },
                               [](const StreamCanceled&) { return AgentFailure(AgentError(AgentError::Canceled{})); },
                               [](const StreamingHTTP::TaskCanceled&) { return AgentFailure(Canceled{}); }},
                    failure);
}

// True for both forms of cancellation, so a caller testing just for the Canceled case would miss
// the agent's.
bool AgentFailure::isCancellation() const {
  if (std::holds_alternative<Canceled>(case_)) return true;
  const auto* agent = std::get_if<AgentError>(&case_);
  return agent != nullptr && std::holds_alternative<AgentError::Canceled>(agent->value());
}

// For Other only the description is given; its type name is left out.
std::string AgentFailure::description() const {
  return std::visit(Overloaded{[](const AgentError& error) { return error.errorDescription(); },
                               [](const TransportError& error) { return error.message; },
                               [](const Canceled&) { return std::string("canceled"); },
                               [](const Other& other) { return other.description; }},
                    case_);
}

}  // namespace vorlix
