#pragma once

// Why a reply stopped, folded from each provider's own words. `other` keeps
// the provider's raw text; two values are equal when they are the same case
// and, for `other`, their texts are equal byte for byte.

#include <cstdint>
#include <string>
#include <string_view>

namespace vorlix {

class CanonicalStopReason {
 public:
  enum Case : std::uint8_t { other, endTurn, toolUse, maxTokens, stopSequence, pauseTurn, canceled, error };

  // Implicit, so that a case without text reads as a reason.
  CanonicalStopReason(Case value) : case_(value) {}
  static CanonicalStopReason makeOther(std::string raw);

  // Exact, case-sensitive folds of an Anthropic `stop_reason` and of an
  // OpenAI-style `finish_reason`; any other word is `other`.
  static CanonicalStopReason fromAnthropic(std::string_view raw);
  static CanonicalStopReason fromOpenAI(std::string_view raw);

  // The sentence for a stop outside the standard set; the rules compare the
  // upper-cased text and insert the raw one.
  static std::string noticeText(std::string_view raw);

  Case value() const { return case_; }
  // Empty but for `other`.
  const std::string& otherText() const { return raw_; }
  // The word of logs and turn traces: "end_turn", or the raw text of `other`.
  std::string logName() const;

  friend bool operator==(const CanonicalStopReason&, const CanonicalStopReason&) = default;

 private:
  CanonicalStopReason(Case value, std::string raw) : case_(value), raw_(std::move(raw)) {}

  Case case_;
  std::string raw_;
};

}  // namespace vorlix
