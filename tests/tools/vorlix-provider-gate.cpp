// vorlix-provider gate --offered NAME[,NAME...] [--flush]
//   standard input: one JSON array of text chunks, fed in order. Prints
//   {"delivered": TEXT} for each text the gate gives back, then
//   {"outcome": "calls", "calls": [{"name": N, "inputJSON": J}, …]},
//   {"outcome": "toolLikeText"|"text", "text": TEXT} or {"outcome": "none"};
//   with --flush, {"flushed": TEXT|null} instead of the outcome.

#include "vorlix-provider-gate.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "agent/providers/LocalToolCallGate.h"
#include "base/FileDescriptor.h"
#include "base/Overloaded.h"

namespace {

using nlohmann::json;
using vorlix::LocalToolCallGate;

// Invalid UTF-8 is written as the replacement character, where the default error handler would
// throw and end the run. The flush sends each line out as soon as it is made.
void print(const json& value) {
  std::printf("%s\n", value.dump(-1, ' ', false, json::error_handler_t::replace).c_str());
  std::fflush(stdout);
}

// Empty names are skipped: "a,,b," takes "a", drops two characters, meets a comma at 0 and drops
// it, takes "b", and ends with the set {a, b}.
vorlix::LocalToolCallText::TextSet namesOf(std::string_view list) {
  vorlix::LocalToolCallText::TextSet names;
  while (!list.empty()) {
    // Without a comma, find gives npos, and the minimum turns that into the length, so the rest of
    // the list is the last name. The same clamp below keeps remove_prefix within the view, since
    // going past its end is undefined.
    const std::size_t comma = std::min(list.find(','), list.size());
    if (comma > 0) names.emplace(list.substr(0, comma));
    list.remove_prefix(std::min(comma + 1, list.size()));
  }
  return names;
}

json outcomeForm(const LocalToolCallGate::Outcome& outcome) {
  return std::visit(
      vorlix::Overloaded{[](const LocalToolCallGate::Calls& found) {
                           json calls = json::array();
                           for (const auto& call : found.calls) {
                             calls.push_back(json::object({{"name", call.name}, {"inputJSON", call.inputJSON}}));
                           }
                           return json::object({{"outcome", "calls"}, {"calls", calls}});
                         },
                         [](const LocalToolCallGate::ToolLikeText& held) {
                           return json::object({{"outcome", "toolLikeText"}, {"text", held.text}});
                         },
                         [](const LocalToolCallGate::Text& held) {
                           return json::object({{"outcome", "text"}, {"text", held.text}});
                         },
                         [](const LocalToolCallGate::None&) { return json::object({{"outcome", "none"}}); }},
      outcome);
}

// The chunks on standard input; none unless it is an array of texts.
std::optional<std::vector<std::string>> inputChunks() {
  const std::optional<std::string> input = vorlix::readAll(STDIN_FILENO);
  if (!input) return std::nullopt;
  // With exceptions off, malformed input gives a discarded value, which is not an array, so it
  // leaves by the same return as well-formed JSON of another kind.
  const json chunks = json::parse(*input, nullptr, false);
  if (!chunks.is_array()) return std::nullopt;
  std::vector<std::string> texts;
  for (const json& chunk : chunks) {
    // One element of another type refuses the whole input: ["a", 1] gives none, not a list of "a".
    // An empty array is accepted and gives an empty list.
    if (!chunk.is_string()) return std::nullopt;
    texts.push_back(chunk.get<std::string>());
  }
  return texts;
}

}  // namespace

std::optional<int> gateCommand(const std::vector<std::string_view>& options) {
  vorlix::LocalToolCallText::TextSet offered;
  bool flush = false;
  for (std::size_t i = 0; i < options.size(); ++i) {
    if (options[i] == "--flush") {
      flush = true;
    } else if (options[i] == "--offered" && i + 1 < options.size()) {
      // The increment consumes the value, so the loop does not read it as an option. A repeated
      // --offered replaces the earlier set and does not add to it.
      offered = namesOf(options[++i]);
    } else {
      return std::nullopt;
    }
  }
  const std::optional<std::vector<std::string>> chunks = inputChunks();
  if (!chunks) {
    std::fputs("vorlix-provider gate: standard input must be a JSON array of texts\n", stderr);
    return std::nullopt;
  }
  LocalToolCallGate gate(std::move(offered));
  for (const std::string& chunk : *chunks) {
    if (const std::optional<std::string> delivered = gate.feed(chunk)) print(json::object({{"delivered", *delivered}}));
  }
  // A run ends the gate with either finish or flush, not both.
  if (!flush) {
    print(outcomeForm(gate.finish()));
    return 0;
  }
  const std::optional<std::string> flushed = gate.flush();
  // Both arms are made json so that the conditional has one type. Null stands for no text at all
  // and stays distinct from an empty text.
  print(json::object({{"flushed", flushed ? json(*flushed) : json(nullptr)}}));
  return 0;
}
