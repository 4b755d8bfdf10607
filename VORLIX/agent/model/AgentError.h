#pragma once

// The one error of the agent's model requests and sends. Each carries what
// two texts need: a complete sentence for the user, and a short label for
// log lines that never holds a response body or an unscrubbed message.
//
//   const AgentError error = AgentError::Http{429, "rate limited"};
//   error.errorDescription();  // "API error 429: rate limited"
//   error.logSummary();        // "HTTP 429"

#include <concepts>
#include <expected>
#include <string>
#include <variant>

#include "agent/providers/AgentProviderID.h"
#include "base/AppError.h"

namespace vorlix {

class AgentError {
 public:
  // No API key is stored for the provider the model needs.
  struct MissingAPIKey {
    AgentProviderID provider;
    friend bool operator==(const MissingAPIKey&, const MissingAPIKey&) = default;
  };
  // The model runs on the hosted credits, but this computer is not paired.
  struct CreditsNeedPairing {
    AgentProviderID provider;
    friend bool operator==(const CreditsNeedPairing&, const CreditsNeedPairing&) = default;
  };
  // An answer with a status other than 200, and its text.
  struct Http {
    int status = 0;
    std::string body;
    friend bool operator==(const Http&, const Http&) = default;
  };
  // An answer that could not be understood.
  struct Decoding {
    std::string message;
    friend bool operator==(const Decoding&, const Decoding&) = default;
  };
  // Dollars: the chat's cost after this send, and the project's cap.
  struct CostCapWouldExceed {
    double projected = 0;
    double cap = 0;
    friend bool operator==(const CostCapWouldExceed&, const CostCapWouldExceed&) = default;
  };
  // Dollars: today's spend after this send, and the daily cap.
  struct DailyCapWouldExceed {
    double projected = 0;
    double cap = 0;
    friend bool operator==(const DailyCapWouldExceed&, const DailyCapWouldExceed&) = default;
  };
  // Any other failure, its message a complete sentence.
  struct Other {
    std::string message;
    friend bool operator==(const Other&, const Other&) = default;
  };
  struct Canceled {
    friend bool operator==(const Canceled&, const Canceled&) = default;
  };

  using Case = std::variant<MissingAPIKey, CreditsNeedPairing, Http, Decoding, CostCapWouldExceed,
                            DailyCapWouldExceed, Other, Canceled>;

  template <class C>
    requires std::constructible_from<Case, C>
  AgentError(C value) : case_(std::move(value)) {}

  const Case& value() const { return case_; }

  // Amounts with two decimals and a point, whatever the user's locale.
  std::string errorDescription() const;
  std::string logSummary() const;

  friend bool operator==(const AgentError&, const AgentError&) = default;

 private:
  Case case_;
};

// The agent error travelling as an application error: its description as
// the message, itself carried along.
AppError toAppError(AgentError error);
// The agent error an application error carries, if it carries one.
const AgentError* agentErrorIn(const AppError& error);
// The long text of any failure: an agent error's description, "canceled"
// for a cancelled task, else the error's own message.
std::string failureDescription(const AppError& error);

}  // namespace vorlix
