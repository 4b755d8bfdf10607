#pragma once

// Fitting a native local-model request into the model's context window by
// leaving things out of the request only, never out of the transcript:
// older tool output first, then long earlier messages, then the oldest
// exchanges, the compacted summary last; or refusing it with a text that
// says what to do. Sizes are compact JSON bytes at fixed bytes per token.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace vorlix {

struct OllamaContextFit {
  // What was left out of one message.
  enum class Edit { toolResult, message };

  struct Overflow {
    enum class Kind { fixedPart, latestTurn };
    Kind kind = Kind::fixedPart;
    // For the latest turn: whether it holds messages after its user message.
    bool includesToolResults = false;
    bool operator==(const Overflow&) const = default;
  };

  struct Fitted {
    std::vector<nlohmann::json> messages;
    std::int64_t toolResultsLeftOut = 0;
    std::int64_t messagesShortened = 0;
    std::int64_t messagesDropped = 0;
  };
  struct TooLarge {
    std::int64_t tokensNeeded = 0;
    Overflow overflow;
  };
  using Outcome = std::variant<Fitted, TooLarge>;

  struct LastFit {
    std::int64_t shortened = 0;
    std::int64_t dropped = 0;
    bool operator==(const LastFit&) const = default;
  };

  // `fixedBytes` is what the request weighs without its messages.
  static Outcome fit(std::vector<nlohmann::json> messages, std::int64_t fixedBytes, std::int64_t window);

  static std::int64_t estimatedTokens(std::int64_t bytes);
  // The looser measure at four bytes per token that refuses a request.
  static bool exceedsWindow(std::int64_t bytes, std::int64_t window);

  static std::string tooLargeMessage(std::int64_t tokensNeeded, Overflow overflow, std::string_view model,
                                     std::int64_t window);
  static std::string requestTooLargeMessage(std::int64_t tokensNeeded, std::int64_t window, std::string_view model);
  static std::string notice(std::int64_t toolResultsLeftOut, std::int64_t messagesShortened,
                            std::int64_t messagesDropped, std::string_view model, std::int64_t window);
  static std::string meterNote(std::int64_t shortened, std::int64_t dropped);

  // The last fit per model name as sent; any thread.
  static void recordLastFit(std::int64_t toolResultsLeftOut, std::int64_t messagesShortened,
                            std::int64_t messagesDropped, const std::string& model);
  static std::optional<LastFit> lastFit(const std::string& model);
};

}  // namespace vorlix
