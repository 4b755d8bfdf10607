/*
 * Turns a provider's stop word into a common reason, and a raw word into a sentence for the user.
 * Folding looks the word up in the provider's table by exact match and keeps an unknown word as
 * the text of `other`. The notice rules instead compare an upper-cased copy, are tried from top to
 * bottom, and end in a general sentence, so every input gets a text.
 */
#include "agent/providers/CanonicalStopReason.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "base/TextCase.h"

namespace vorlix {
namespace {

// One table row. The view points at a string literal, so it stays valid for the whole run.
struct Fold {
  std::string_view raw;
  CanonicalStopReason::Case reason;
};

constexpr std::array<Fold, 5> anthropic_folds{{
    {"end_turn", CanonicalStopReason::endTurn},
    {"tool_use", CanonicalStopReason::toolUse},
    {"max_tokens", CanonicalStopReason::maxTokens},
    {"stop_sequence", CanonicalStopReason::stopSequence},
    {"pause_turn", CanonicalStopReason::pauseTurn},
}};

// Two words share toolUse here, so the table cannot be read backwards to recover what the provider
// sent.
constexpr std::array<Fold, 4> openai_folds{{
    {"tool_calls", CanonicalStopReason::toolUse},
    {"function_call", CanonicalStopReason::toolUse},
    {"length", CanonicalStopReason::maxTokens},
    {"stop", CanonicalStopReason::endTurn},
}};

// By case, `other` first (its word is its text).
constexpr std::array<std::string_view, 8> log_names{"",           "end_turn",   "tool_use", "max_tokens",
                                                    "stop_sequence", "pause_turn", "canceled", "error"};

template <std::size_t N>
CanonicalStopReason folded(const std::array<Fold, N>& folds, std::string_view raw) {
  // The first equal word wins. The case then becomes a full reason through the implicit
  // constructor.
  for (const Fold& fold : folds) {
    if (fold.raw == raw) return fold.reason;
  }
  // Copies the word, because the result may outlive the memory that the view points into.
  return CanonicalStopReason::makeOther(std::string(raw));
}

// Upper case, as the text it is compared with has been upper-cased. The colon belongs to the
// prefix.
constexpr std::string_view blocked_prefix = "PROMPT_BLOCKED:";
constexpr std::string_view rephrase = "Rephrase the request, or switch to another model.";

// Compared as whole words in upper case, so an entry added in lower case would not match.
constexpr std::array<std::string_view, 8> content_filter_words{
    "CONTENT_FILTER", "SAFETY", "RECITATION", "BLOCKLIST", "PROHIBITED_CONTENT", "SPII", "IMAGE_SAFETY", "LANGUAGE"};

}  // namespace

CanonicalStopReason CanonicalStopReason::makeOther(std::string raw) { return {other, std::move(raw)}; }

CanonicalStopReason CanonicalStopReason::fromAnthropic(std::string_view raw) { return folded(anthropic_folds, raw); }

CanonicalStopReason CanonicalStopReason::fromOpenAI(std::string_view raw) { return folded(openai_folds, raw); }

// The case's number is the index into log_names, so that array must keep the order of the enum:
// toolUse is 2 and finds "tool_use".
std::string CanonicalStopReason::logName() const { return case_ == other ? raw_ : std::string(log_names[case_]); }

std::string CanonicalStopReason::noticeText(std::string_view raw) {
  const std::string upper = uppercased(raw);
  const std::string text(raw);
  // The prefix is ASCII and upper-casing keeps ASCII in place, so the raw
  // text's first bytes are the prefix in some mix of cases.
  if (upper.starts_with(blocked_prefix) && raw.size() >= blocked_prefix.size()) {
    // The prefix has 15 characters, so "PROMPT_BLOCKED:Safety" leaves "Safety". With nothing after
    // the colon, substr starts at the end of the text and gives an empty string; the size check
    // keeps it from starting beyond that and throwing.
    return "The provider blocked this prompt (" + text.substr(blocked_prefix.size()) +
           ") before the model answered. " + std::string(rephrase);
  }
  if (upper == "REFUSAL") {
    return "The model declined to continue this reply (refusal). " + std::string(rephrase);
  }
  // The search uses the upper-cased copy but the sentence shows the raw word: "Safety" matches
  // SAFETY and is printed as "Safety".
  if (std::ranges::find(content_filter_words, upper) != content_filter_words.end()) {
    return "The provider's content filter stopped this reply (" + text + "). " + std::string(rephrase);
  }
  if (upper == "MODEL_CONTEXT_WINDOW_EXCEEDED") {
    return "The reply stopped because the conversation filled the model's context window. Start a new chat or "
           "compact this one to continue.";
  }
  if (upper == "MALFORMED_FUNCTION_CALL" || upper == "UNEXPECTED_TOOL_CALL") {
    return "The provider ended the reply over a malformed tool call (" + text + "). Send `continue` to try again.";
  }
  // Reached by any word that no rule above took, the empty one included, which prints as "()".
  return "The model stopped this reply early (" + text + "). Send `continue` to try again, or switch to another model.";
}

}  // namespace vorlix
