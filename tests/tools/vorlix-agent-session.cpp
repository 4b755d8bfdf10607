// vorlix-agent's session, usage and scope commands.

#include <charconv>
#include <iostream>
#include <map>
#include <optional>
#include <set>

#include "agent/model/AgentSession.h"
#include "base/SharedJSONCoders.h"
#include "vorlix-agent.h"

namespace vorlix_agent {

using nlohmann::json;
using vorlix::AgentSessionContextScope;
using vorlix::AgentTokenUsage;
using vorlix::UUID;

namespace {

// The value encoded again, or the decoding error.
template <class T>
int recoded(std::string_view text) {
  // Decoding and encoding again shows what of the input the type keeps. If either step fails, the
  // coder's message is reported and nothing is printed on standard output here.
  const vorlix::Expected<T> decoded = vorlix::sharedISO8601Decoder.decode<T>(text);
  if (!decoded) return failed(decoded.error().message);
  const vorlix::Expected<std::string> encoded = vorlix::sharedISO8601Encoder.encode(*decoded);
  if (!encoded) return failed(encoded.error().message);
  std::cout << *encoded << '\n';
  return 0;
}

// The whole text has to be the number: "12" gives 12, while "12x" stops at the x, short of the
// end, and gives none. Empty text and values beyond 64 bits give none too. from_chars takes a
// leading minus but no plus sign or space.
std::optional<std::int64_t> integer(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (problem != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The options after the scope, each given at most once.
std::optional<std::map<std::string_view, std::string_view>> options(const Args& args, std::size_t from) {
  // Keys and values are views of the argument text, which has to outlive the map.
  std::map<std::string_view, std::string_view> found;
  for (std::size_t index = from; index < args.size(); index += 2) {
    // Words are taken in pairs, so an option left without a value refuses the whole list. Only the
    // first word of a pair needs the dashes: "--name --x" sets the name to "--x".
    if (index + 1 >= args.size() || !args[index].starts_with("--")) return std::nullopt;
    // emplace leaves an existing key alone and reports false, which is how a repeated option is
    // refused instead of one value silently winning.
    if (!found.emplace(args[index], args[index + 1]).second) return std::nullopt;
  }
  return found;
}

int resolve(const AgentSessionContextScope& scope, const std::map<std::string_view, std::string_view>& given) {
  // The size check catches options that do not belong here: --projects alone allows one entry,
  // --active with it two. With --projects and --name the size is 2 against a limit of 1, so it is
  // bad usage.
  if (!given.contains("--projects") || given.size() > (given.contains("--active") ? 2u : 1u)) return badUsage();
  std::optional<UUID> active;
  if (given.contains("--active")) {
    active = UUID::fromString(given.at("--active"));
    if (!active) return failed("not an id: " + std::string(given.at("--active")));
  }
  // The project store's order, as given.
  const std::optional<std::vector<UUID>> projects = idList(given.at("--projects"));
  if (!projects) return failed("not an id list: " + std::string(given.at("--projects")));
  json ordered = json::array();
  for (const std::optional<UUID>& id : scope.orderedProjectIds(active, *projects)) {
    // An entry without an id keeps its place in the order and is printed as null.
    ordered.push_back(id ? json(id->string()) : json());
  }
  return printed(ordered);
}

int summary(const AgentSessionContextScope& scope, const std::map<std::string_view, std::string_view>& given) {
  // These stay empty unless their option is given, so summaryText can tell a missing option from
  // an empty list: --projects "" yields a set with no ids, not an absent set.
  std::optional<std::string> name;
  std::optional<std::set<UUID>> projects;
  std::optional<std::set<UUID>> panes;
  for (const auto& [option, value] : given) {
    if (option == "--name") {
      name = std::string(value);
    } else if (option == "--projects" || option == "--panes") {
      // The ids end up in a set, so duplicates collapse and the given order is lost, unlike in
      // resolve, which passes the list on as it stands.
      const std::optional<std::vector<UUID>> ids = idList(value);
      if (!ids) return failed("not an id list: " + std::string(value));
      (option == "--projects" ? projects : panes) = std::set<UUID>(ids->begin(), ids->end());
    } else {
      return badUsage();
    }
  }
  return printed({{"summary", scope.summaryText(name, projects, panes)}});
}

}  // namespace

// Reads ids separated by commas, keeping their order and any duplicates. Empty text is an empty
// list, and one piece that is no id refuses the whole text.
std::optional<std::vector<UUID>> idList(std::string_view text) {
  std::vector<UUID> ids;
  while (!text.empty()) {
    // For the last piece find returns npos, so the cap makes the piece run to the end of the text.
    const std::size_t comma = std::min(text.find(','), text.size());
    const std::optional<UUID> id = UUID::fromString(text.substr(0, comma));
    if (!id) return std::nullopt;
    ids.push_back(*id);
    // Drops the piece and its comma. The cap matters for the last piece: with 36 characters left
    // and no comma, comma + 1 is 37, and removing more than the view holds is undefined.
    text.remove_prefix(std::min(comma + 1, text.size()));
  }
  return ids;
}

int session(const Args& args) {
  if (args.size() != 1 || args[0] != "decode") return badUsage();
  return recoded<vorlix::AgentSession>(standardInput());
}

int usage(const Args& args) {
  if (args.size() == 3 && args[0] == "price") {
    const vorlix::Expected<AgentTokenUsage> counts = vorlix::sharedISO8601Decoder.decode<AgentTokenUsage>(args[1]);
    if (!counts) return failed(counts.error().message);
    const vorlix::AgentModel model = vorlix::AgentModel::fromStorageKey(args[2]);
    return printed({{"listPriceUSD", AgentTokenUsage::listPriceUSD(*counts, model)}});
  }
  if (args.size() != 7 || args[0] != "add") return badUsage();
  const vorlix::Expected<AgentTokenUsage> before = vorlix::sharedISO8601Decoder.decode<AgentTokenUsage>(args[1]);
  if (!before) return failed(before.error().message);
  // With exceptions turned off, malformed text gives a discarded value, which is not an object, so
  // the next check covers both bad JSON and JSON of another kind.
  const json request = json::parse(args[2], nullptr, false);
  if (!request.is_object()) return failed("the request is not a JSON object");
  // A missing count is 0, so a request names just the counts it has. One that is present but not
  // an integer, such as "5" or 5.0, gives none and fails the command.
  const auto count = [&](const char* key) -> std::optional<std::int64_t> {
    if (!request.contains(key)) return 0;
    if (!request[key].is_number_integer()) return std::nullopt;
    return request[key].get<std::int64_t>();
  };
  const auto input = count("input"), output = count("output"), cacheRead = count("cacheRead"),
             cacheCreation = count("cacheCreation"), reasoning = count("reasoning");
  if (!input || !output || !cacheRead || !cacheCreation || !reasoning) return failed("a request count is no integer");
  const std::optional<std::int64_t> messages = integer(args[5]);
  const std::optional<std::int64_t> summaryLength = integer(args[6]);
  if (!messages || !summaryLength) return badUsage();
  const vorlix::LLMUsage counts{.input = *input, .output = *output, .cacheRead = *cacheRead,
                                .cacheCreation = *cacheCreation, .reasoning = *reasoning};
  // The two model keys have the same type, so the compiler would not notice them swapped; args[3]
  // has to stay ahead of args[4].
  const AgentTokenUsage after =
      AgentTokenUsage::addRequest(*before, counts, vorlix::AgentModel::fromStorageKey(args[3]),
                                  vorlix::AgentModel::fromStorageKey(args[4]), *messages, *summaryLength);
  return printed(after);
}

int scope(const Args& args) {
  if (args.size() == 1 && args[0] == "decode") return recoded<AgentSessionContextScope>(standardInput());
  // Checking the word here, before anything is decoded, is what lets the last line treat
  // everything other than resolve as summary.
  if (args.size() < 2 || (args[0] != "resolve" && args[0] != "summary")) return badUsage();
  const vorlix::Expected<AgentSessionContextScope> decoded =
      vorlix::sharedISO8601Decoder.decode<AgentSessionContextScope>(args[1]);
  if (!decoded) return failed(decoded.error().message);
  const auto given = options(args, 2);
  if (!given) return badUsage();
  return args[0] == "resolve" ? resolve(*decoded, *given) : summary(*decoded, *given);
}

}  // namespace vorlix_agent
