// vorlix-provider ollama endpoint URL
//   {"resolved": TEXT, "compat": BOOL}
// vorlix-provider ollama facts --endpoint URL --model NAME [--again-after S]
//   {"maxWindow", "configuredWindow", "supportsTools", "loadedContext"}, null
//   for what the server did not say; with --again-after, a second line for a
//   lookup S seconds later on the cache's clock (the server is asked again
//   only when the first answer went stale).
// vorlix-provider ollama fit --window N --fixed-bytes N --model NAME
//   standard input: the request's message list as JSON. Prints
//   {"outcome": "fitted", "messages", "toolResultsLeftOut", "messagesShortened",
//   "messagesDropped", "notice": TEXT|null} or {"outcome": "tooLarge",
//   "tokensNeeded", "overflow": "fixedPart"|"latestTurn"|"latestTurnWithToolResults",
//   "message": TEXT}, numbers in the texts as LC_ALL/LANG group them.

#include "vorlix-provider-ollama.h"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "agent/providers/OllamaClient.h"
#include "agent/providers/OllamaContextFit.h"
#include "base/FileDescriptor.h"
#include "base/Overloaded.h"
#include "base/testing/ManualMainQueue.h"
#include "net/HTTPSession.h"
#include "vorlix-provider-output.h"

namespace {

using nlohmann::json;
using vorlix::OllamaClient;
using vorlix::OllamaContextFit;

// Wrapping both arms gives the conditional one type, and an absent value keeps its key in the
// printed object, as null.
template <class T>
json orNull(const std::optional<T>& value) {
  return value ? json(*value) : json(nullptr);
}

// The whole text must be one decimal number that fits 64 bits. For "12x" the parse stops at the x,
// so end is short of the text's end and the result is none; "" and "+5" fail to parse, while "-5"
// is accepted.
std::optional<std::int64_t> integerOption(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "--name VALUE" pairs; none when one is unknown or lacks its value.
std::optional<std::map<std::string_view, std::string_view>> namedOptions(const std::vector<std::string_view>& options,
                                                                          std::initializer_list<std::string_view> known) {
  // Keys and values are views into the caller's option texts, which must outlive the map.
  std::map<std::string_view, std::string_view> values;
  // Options are read in steps of two, so an odd count leaves a last name without a value and is
  // refused. A value is not checked against the known names.
  for (std::size_t i = 0; i < options.size(); i += 2) {
    if (i + 1 >= options.size() || std::find(known.begin(), known.end(), options[i]) == known.end()) {
      return std::nullopt;
    }
    // A name given twice keeps its last value.
    values[options[i]] = options[i + 1];
  }
  return values;
}

// Builds one line from two sources: the model information, looked up as of the time `at`, and the
// loaded context from api/ps, which is given no time. For an OpenAI-compatible endpoint neither is
// asked, so loadedContext is null.
json factsLine(const std::string& endpoint, const std::string& model, vorlix::OllamaModelInfoCache::Clock::time_point at) {
  const auto resolved = OllamaClient::resolveEndpoint(endpoint);
  std::optional<vorlix::OllamaModelInfo> info;
  std::optional<std::int64_t> loaded;
  if (!resolved.isOpenAICompat) {
    vorlix::HTTPSession& session = *vorlix::HTTPSession::shared();
    info = OllamaClient::modelInfo(resolved.resolvedEndpoint, model, session, at);
    const auto ps = OllamaClient::fetchJSONObject(OllamaClient::requestURL(resolved.resolvedEndpoint, "api/ps"),
                                                  std::nullopt, session);
    if (ps) loaded = OllamaClient::parseLoadedContextLength(*ps, model);
  }
  // Without an answer the three model fields come from a default-constructed record, so the
  // printed line has the same four keys in either case.
  const vorlix::OllamaModelInfo facts = info.value_or(vorlix::OllamaModelInfo{});
  return json::object({{"maxWindow", orNull(facts.maxWindow)},
                       {"configuredWindow", orNull(facts.configuredWindow)},
                       {"supportsTools", orNull(facts.supportsTools)},
                       {"loadedContext", orNull(loaded)}});
}

// All options are checked before the first lookup, so a misuse returns none without printing or
// asking the server.
std::optional<int> factsCommand(const std::vector<std::string_view>& options) {
  const auto values = namedOptions(options, {"--endpoint", "--model", "--again-after"});
  if (!values || !values->contains("--endpoint") || !values->contains("--model")) return std::nullopt;
  std::optional<std::int64_t> againAfter;
  if (values->contains("--again-after")) {
    againAfter = integerOption(values->at("--again-after"));
    if (!againAfter) return std::nullopt;
  }
  // The queue exists before the first lookup and is run once both lines are out, so work left on
  // it is done before the command returns.
  vorlix::testing::ManualMainQueue queue;
  const std::string endpoint(values->at("--endpoint"));
  const std::string model(values->at("--model"));
  // Read once, so that both lookups share one base. The second does not wait: with --again-after
  // 30 it runs at once but passes start plus 30 seconds as its time.
  const auto start = vorlix::OllamaModelInfoCache::Clock::now();
  answer(factsLine(endpoint, model, start));
  if (againAfter) answer(factsLine(endpoint, model, start + std::chrono::seconds(*againAfter)));
  queue.runUntilIdle();
  return 0;
}

// The outcome is taken by value and visited through mutable references, which lets the fitted
// message list be moved into the printed object without a copy.
json outcomeForm(OllamaContextFit::Outcome outcome, const std::string& model, std::int64_t window) {
  return std::visit(
      vorlix::Overloaded{
          [&](OllamaContextFit::Fitted& fitted) {
            // The sum decides whether there is a notice: counts of 1, 0 and 2 give 3 and a notice
            // text, while three zeros give null.
            const std::int64_t cut = fitted.toolResultsLeftOut + fitted.messagesShortened + fitted.messagesDropped;
            return json::object(
                {{"outcome", "fitted"},
                 {"messages", std::move(fitted.messages)},
                 {"toolResultsLeftOut", fitted.toolResultsLeftOut},
                 {"messagesShortened", fitted.messagesShortened},
                 {"messagesDropped", fitted.messagesDropped},
                 {"notice", cut >= 1 ? json(OllamaContextFit::notice(fitted.toolResultsLeftOut, fitted.messagesShortened,
                                                                     fitted.messagesDropped, model, window))
                                     : json(nullptr)}});
          },
          [&](OllamaContextFit::TooLarge& refused) {
            // Whether tool results are included is looked at just for the latest turn; an overflow
            // of another kind prints as "fixedPart".
            const bool latest = refused.overflow.kind == OllamaContextFit::Overflow::Kind::latestTurn;
            const char* overflow = !latest ? "fixedPart"
                                   : refused.overflow.includesToolResults ? "latestTurnWithToolResults"
                                                                          : "latestTurn";
            return json::object(
                {{"outcome", "tooLarge"},
                 {"tokensNeeded", refused.tokensNeeded},
                 {"overflow", overflow},
                 {"message", OllamaContextFit::tooLargeMessage(refused.tokensNeeded, refused.overflow, model, window)}});
          }},
      outcome);
}

// Two kinds of failure leave here differently. Missing, unknown or non-numeric options give none
// before standard input is read; input that is not a JSON array prints an error object and gives
// exit code 1.
std::optional<int> fitCommand(const std::vector<std::string_view>& options) {
  const auto values = namedOptions(options, {"--window", "--fixed-bytes", "--model"});
  if (!values || !values->contains("--window") || !values->contains("--fixed-bytes") || !values->contains("--model")) {
    return std::nullopt;
  }
  const auto window = integerOption(values->at("--window"));
  const auto fixedBytes = integerOption(values->at("--fixed-bytes"));
  if (!window || !fixedBytes) return std::nullopt;
  const std::optional<std::string> input = vorlix::readAll(STDIN_FILENO);
  // A failed read becomes a null value and malformed text a discarded one. Neither is an array, so
  // the one check below covers both. The elements themselves are not checked here.
  const json messages = input ? json::parse(*input, nullptr, false) : json();
  if (!messages.is_array()) {
    answer(json::object({{"error", "standard input must be a JSON array of messages"}}));
    return 1;
  }
  const std::string model(values->at("--model"));
  // The fit takes the fixed bytes before the window. Both are 64-bit integers, so the compiler
  // would not notice them swapped.
  answer(outcomeForm(OllamaContextFit::fit(messages.get<std::vector<json>>(), *fixedBytes, *window), model, *window));
  return 0;
}

}  // namespace

// The first option picks the command and the rest go to it. "endpoint" needs exactly one text
// after it; with another count it matches no branch and ends as a misuse.
std::optional<int> ollamaCommand(const std::vector<std::string_view>& options) {
  if (options.size() == 2 && options[0] == "endpoint") {
    const auto resolved = OllamaClient::resolveEndpoint(options[1]);
    return answer(json::object({{"resolved", resolved.resolvedEndpoint}, {"compat", resolved.isOpenAICompat}}));
  }
  // With no options at all the start must stay at begin, since one step further would pass the
  // end. For "fit --window 4096" the rest is "--window" and "4096".
  const std::vector<std::string_view> rest(options.begin() + (options.empty() ? 0 : 1), options.end());
  if (!options.empty() && options[0] == "facts") return factsCommand(rest);
  if (!options.empty() && options[0] == "fit") return fitCommand(rest);
  return std::nullopt;
}
