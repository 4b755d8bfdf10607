/*
 * Translates the record kinds and statuses to their stored words and back, for plain text and for
 * JSON. Two word tables carry it all: an enumerator's number is its index in the table, so
 * encoding is an array access and decoding a search whose index is cast back. The JSON decoders go
 * through the same search, but turn a missing match into `unknown` where the plain functions
 * return none.
 */
#include "agent/tools/audit/AgentRecordWords.h"

#include <string>

#include <nlohmann/json.hpp>

namespace vorlix {
namespace {

// Must keep the order of the enumerators: ruleBlock is number 4 and finds "rule_block" at index 4.
// A word too few still compiles and leaves an empty word at the end, so add to the enum and the
// table together.
constexpr std::array<std::string_view, 12> kind_words{
    "tool_call",   "tool_denied",  "approval_granted", "sandbox_violation",  "rule_block",          "safety_block",
    "mcp_server",  "panic",        "user_message",     "assistant_message", "assistant_text_grow", "unknown"};

constexpr std::array<std::string_view, 10> status_words{"success",  "error",  "denied", "canceled", "blocked",
                                                        "approved", "locked", "ok",     "failed",   "unknown"};

// Casts 0 to count - 1, which relies on enumerators numbered from zero without gaps.
template <class Word, std::size_t count>
constexpr std::array<Word, count> allCasesOf() {
  std::array<Word, count> cases{};
  for (std::size_t index = 0; index < count; ++index) cases[index] = static_cast<Word>(index);
  return cases;
}

constexpr auto all_kinds = allCasesOf<AgentRecordKind, kind_words.size()>();
constexpr auto all_statuses = allCasesOf<AgentRecordStatus, status_words.size()>();

template <class Word, std::size_t count>
std::optional<Word> caseOfWord(const std::array<std::string_view, count>& words, std::string_view raw) {
  for (std::size_t index = 0; index < count; ++index) {
    if (words[index] == raw) return static_cast<Word>(index);
  }
  return std::nullopt;
}

// The word a JSON value holds; null and other types fail as the decoder's
// missing-value and type-mismatch errors.
const std::string& wordOf(const nlohmann::json& json) {
  // Null has to be tested first, since it is no string either and would otherwise be reported as a
  // type mismatch.
  if (json.is_null()) {
    throw nlohmann::json::out_of_range::create(403, "value not found: a word is required, but is null", &json);
  }
  if (!json.is_string()) {
    throw nlohmann::json::type_error::create(302, std::string("type must be string, but is ") + json.type_name(),
                                             &json);
  }
  // A reference into the JSON value, good only as long as that value lives unchanged.
  return json.get_ref<const std::string&>();
}

}  // namespace

std::span<const AgentRecordKind> allAgentRecordKinds() { return all_kinds; }
std::span<const AgentRecordStatus> allAgentRecordStatuses() { return all_statuses; }

// The index is not checked, so the kind must be one of the declared enumerators.
std::string_view rawValue(AgentRecordKind kind) { return kind_words[static_cast<std::size_t>(kind)]; }
std::string_view rawValue(AgentRecordStatus status) { return status_words[static_cast<std::size_t>(status)]; }

std::optional<AgentRecordKind> agentRecordKindFromRaw(std::string_view raw) {
  return caseOfWord<AgentRecordKind>(kind_words, raw);
}

std::optional<AgentRecordStatus> agentRecordStatusFromRaw(std::string_view raw) {
  return caseOfWord<AgentRecordStatus>(status_words, raw);
}

// Without an overload of its own, nlohmann's library would store the enum as its number.
void to_json(nlohmann::json& json, AgentRecordKind kind) { json = std::string(rawValue(kind)); }
void to_json(nlohmann::json& json, AgentRecordStatus status) { json = std::string(rawValue(status)); }

void from_json(const nlohmann::json& json, AgentRecordKind& kind) {
  // The word that was read is lost here: writing the kind out again gives "unknown".
  kind = agentRecordKindFromRaw(wordOf(json)).value_or(AgentRecordKind::unknown);
}

void from_json(const nlohmann::json& json, AgentRecordStatus& status) {
  status = agentRecordStatusFromRaw(wordOf(json)).value_or(AgentRecordStatus::unknown);
}

}  // namespace vorlix
