/*
 * Words each agent error twice, for the user and for the log, and carries it in and out of the
 * general AppError. The user's text may quote a response body or a parser message; the log's text
 * leaves those out and scrubs free text. toAppError() stores the error itself next to its
 * description, which lets agentErrorIn() recover it and failureDescription() word it afresh.
 */
#include "agent/model/AgentError.h"

#include <fmt/format.h>

#include <any>

#include "agent/safety/secrets/AgentSecretsScrubber.h"
#include "base/IcuRegex.h"
#include "base/Overloaded.h"
#include "base/UserCharacters.h"
#include "base/VorlixRequestID.h"

namespace vorlix {
namespace {

constexpr std::size_t other_label_characters = 160;

// fmt's "{:.2f}" ignores every locale, as printf's "%.2f" in the C locale.
std::string dollars(double amount) { return fmt::format("{:.2f}", amount); }

// Every run of white space (ICU's \s) as one space.
std::string oneLine(std::string_view text) {
  // Compiled once, on first use, and shared by later calls.
  static const std::optional<IcuRegex> white_space = IcuRegex::compile(R"(\s+)");
  return toUtf8(white_space->replaceAll(toUtf16(text), u" "));
}

}  // namespace

// The visitor has no catch-all, so a case added to the variant does not compile until it is
// handled here and in logSummary().
std::string AgentError::errorDescription() const {
  return std::visit(
      Overloaded{
          [](const MissingAPIKey& error) {
            return std::string(error.provider.displayName()) + " API key is missing. Open agent settings to add one.";
          },
          [](const CreditsNeedPairing& error) {
            return "This chat runs " + std::string(error.provider.displayName()) +
                   " on VORLIX credits, but this computer isn't paired to a VORLIX account. Pair it, or switch to "
                   "your own API key.";
          },
          [](const Http& error) { return "API error " + std::to_string(error.status) + ": " + error.body; },
          [](const Decoding& error) { return "Couldn't parse model response: " + error.message; },
          [](const CostCapWouldExceed& error) {
            // Amounts are rounded to cents: a projection of 5.128 against a cap of 5 reads
            // "~$5.13, past your $5.00 cap."
            return "This send would push session cost to ~$" + dollars(error.projected) + ", past your $" +
                   dollars(error.cap) + " cap.";
          },
          [](const DailyCapWouldExceed& error) {
            return "This send would push today's spend to ~$" + dollars(error.projected) + ", past your $" +
                   dollars(error.cap) + " daily cap.";
          },
          [](const Other& error) { return error.message; },
          [](const Canceled&) { return std::string("Request canceled."); },
      },
      case_);
}

std::string AgentError::logSummary() const {
  return std::visit(
      Overloaded{
          [](const MissingAPIKey& error) { return "missing API key for " + std::string(error.provider.rawValue()); },
          [](const CreditsNeedPairing& error) {
            return "credits need pairing for " + std::string(error.provider.rawValue());
          },
          [](const Http& error) {
            std::string label = "HTTP " + std::to_string(error.status);
            // Of the body only the request id is logged, when one is found: "HTTP 500 request" and
            // the id, otherwise just "HTTP 500".
            if (const std::optional<std::string> id = extractRequestID(error.body)) label += " request " + *id;
            return label;
          },
          [](const Decoding&) { return std::string("undecodable response"); },
          [](const CostCapWouldExceed&) { return std::string("session cost cap"); },
          [](const DailyCapWouldExceed&) { return std::string("daily cost cap"); },
          [](const Other& error) {
            // Scrubbing comes before the cut to 160 characters: a secret cut short might no longer
            // be recognised, and its beginning would reach the log.
            const std::string clean = oneLine(AgentSecretsScrubber::scrub(error.message).text);
            return "other: " + std::string(firstUserCharacters(clean, other_label_characters));
          },
          [](const Canceled&) { return std::string("canceled"); },
      },
      case_);
}

// The code is the case's position in the variant, so reordering the cases changes the codes.
// Initialisers run in the order written, so the move into `typed` must stay last, after the code
// and message have been read.
AppError toAppError(AgentError error) {
  return {.domain = "AgentError",
          .code = static_cast<int>(error.value().index()),
          .message = error.errorDescription(),
          .underlying = nullptr,
          .typed = std::move(error)};
}

// The pointer form of any_cast gives null, not an exception, when `typed` is empty or holds
// another type. The result points into `error` and must not outlive it.
const AgentError* agentErrorIn(const AppError& error) { return std::any_cast<AgentError>(&error.typed); }

// An agent error is tried first, so its own cancellation reads "Request canceled." while other
// cancellations read "canceled".
std::string failureDescription(const AppError& error) {
  if (const AgentError* agent = agentErrorIn(error)) return agent->errorDescription();
  if (isCancellation(error)) return "canceled";
  return error.message;
}

}  // namespace vorlix
