// vorlix-agent-turn: the agent turn loop's provider-side values from the
// command line, for tests and reviewers. Each command prints one line.
//
//   vorlix-agent-turn stop fold anthropic|openai RAW
//       the stop reason the provider's word folds to: a case name
//       ("endTurn") or "other:RAW"
//   vorlix-agent-turn stop log CASE
//       the reason's word in logs; CASE is a case name or "other:RAW"
//   vorlix-agent-turn stop notice RAW
//       the user's sentence for a reply that stopped with RAW
//   vorlix-agent-turn blocks joined FILE
//       the one system text of the blocks in FILE (a JSON array of
//       {"text": ...}), or "(none)"
//
// Exit 2 for a bad command line, 1 for a file that cannot be read.

#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "agent/providers/CanonicalStopReason.h"
#include "agent/providers/LLMSystemBlock.h"

namespace {

using vorlix::CanonicalStopReason;

constexpr std::string_view usage =
    "usage: vorlix-agent-turn stop fold anthropic|openai RAW | stop log CASE | stop notice RAW\n"
    "       vorlix-agent-turn blocks joined FILE\n";

constexpr std::string_view other_prefix = "other:";

// By case, in declaration order.
constexpr std::array<std::string_view, 8> case_names{"other",        "endTurn",   "toolUse",  "maxTokens",
                                                     "stopSequence", "pauseTurn", "canceled", "error"};

int badUsage() {
  std::fputs(usage.data(), stderr);
  return 2;
}

std::string caseText(const CanonicalStopReason& reason) {
  if (reason.value() == CanonicalStopReason::other) return std::string(other_prefix) + reason.otherText();
  return std::string(case_names[reason.value()]);
}

std::optional<CanonicalStopReason> reasonNamed(std::string_view text) {
  if (text.starts_with(other_prefix)) return CanonicalStopReason::makeOther(std::string(text.substr(other_prefix.size())));
  for (std::size_t index = 1; index < case_names.size(); ++index) {
    if (case_names[index] == text) return CanonicalStopReason(static_cast<CanonicalStopReason::Case>(index));
  }
  return std::nullopt;
}

int stop(const std::vector<std::string_view>& args) {
  if (args.size() == 3 && args[0] == "fold" && (args[1] == "anthropic" || args[1] == "openai")) {
    const auto reason = args[1] == "anthropic" ? CanonicalStopReason::fromAnthropic(args[2])
                                               : CanonicalStopReason::fromOpenAI(args[2]);
    std::cout << caseText(reason) << '\n';
    return 0;
  }
  if (args.size() == 2 && args[0] == "log") {
    const auto reason = reasonNamed(args[1]);
    if (!reason) return badUsage();
    std::cout << reason->logName() << '\n';
    return 0;
  }
  if (args.size() == 2 && args[0] == "notice") {
    std::cout << CanonicalStopReason::noticeText(args[1]) << '\n';
    return 0;
  }
  return badUsage();
}

int blocks(const std::vector<std::string_view>& args) {
  if (args.size() != 2 || args[0] != "joined") return badUsage();
  std::ifstream file{std::string(args[1])};
  if (!file) {
    std::cerr << "vorlix-agent-turn: cannot read " << args[1] << '\n';
    return 1;
  }
  const nlohmann::json list = nlohmann::json::parse(file, nullptr, false);
  if (!list.is_array()) {
    std::cerr << "vorlix-agent-turn: " << args[1] << " is not a JSON array\n";
    return 1;
  }
  std::vector<vorlix::LLMSystemBlock> system;
  for (const nlohmann::json& element : list) {
    if (!element.is_object() || !element.contains("text") || !element["text"].is_string()) {
      std::cerr << "vorlix-agent-turn: a block is not {\"text\": string}\n";
      return 1;
    }
    system.push_back({.text = element["text"].get<std::string>(), .cacheable = false, .chat = std::nullopt});
  }
  std::cout << vorlix::LLMSystemBlock::joinedText(system).value_or("(none)") << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) return badUsage();
  const std::vector<std::string_view> rest(args.begin() + 1, args.end());
  if (args[0] == "stop") return stop(rest);
  if (args[0] == "blocks") return blocks(rest);
  return badUsage();
}
