/*
 * Finds tool calls that a model wrote into its reply as text. jsonValues() steps over markers and
 * separators and parses the run of JSON values, and callOf() turns each element into a name and an
 * input object, for any name or only for offered ones. A single element that isn't a call voids
 * the whole result. looksLikeToolCall() takes the same path and then asks for further evidence,
 * and filterHistory() uses it to drop such assistant messages. The only shared state is the marker
 * table, built on first use; the IDs already taken belong to the caller of uniqueCallID().
 */
#include <algorithm>
#include <array>
#include <ranges>
#include <string>

#include "agent/providers/LocalToolCallGate.h"
#include "base/AgentJSONValue.h"
#include "base/AsciiText.h"
#include "base/TextCase.h"
#include "base/TrimmedText.h"
#include "base/UUID.h"

namespace vorlix::LocalToolCallText {

namespace {

using nlohmann::json;

// A marker anywhere in the text says the model meant a call.
constexpr std::array<std::string_view, 3> announcingMarkers = {"<tool_call>", "[tool_calls]", "<|python_tag|>"};

// Only ASCII letters change, whatever the locale, so the bytes of a multi-byte UTF-8 character
// stay as they are and lengths never shift.
char asciiLower(char byte) { return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte; }

// The length of the longest marker at `at`, letters of any case.
std::optional<std::size_t> markerLengthAt(std::string_view text, std::size_t at) {
  const std::string_view rest = text.substr(at);
  // The first match is the longest because markers() is sorted that way. If "```" were tried
  // before "```json", the word "json" would be left over and jsonValues() would refuse the text.
  for (const Marker& marker : markers()) {
    if (rest.size() >= marker.lowered.size() &&
        std::ranges::equal(rest.substr(0, marker.lowered.size()), marker.lowered, {}, asciiLower)) {
      return marker.lowered.size();
    }
  }
  return std::nullopt;
}

// Just past the bracket that closes the one opening at `start`, counting
// both kinds alike and skipping strings; none when the text ends first or
// the nesting goes too deep to parse safely.
std::optional<std::size_t> valueEnd(std::string_view text, std::size_t start) {
  // `start` must be at an opening bracket, so the depth is at least 1 before a closing one is met.
  // Kinds aren't matched here: "[1}" ends after 3 bytes, and the parser then refuses it.
  int depth = 0;
  bool inString = false;
  for (std::size_t at = start; at < text.size(); ++at) {
    const char byte = text[at];
    if (inString) {
      if (byte == '\\') {
        // The escaped byte is stepped over, so \" doesn't end the string. A backslash as the last
        // byte moves past the end, and the text counts as cut off.
        ++at;
      } else if (byte == '"') {
        inString = false;
      }
      continue;
    }
    if (byte == '"') {
      inString = true;
    } else if (byte == '{' || byte == '[') {
      // Leaving at the first bracket too many keeps a long run of openings cheap and away from
      // json::parse.
      if (++depth > maxJSONDepth) return std::nullopt;
    } else if (byte == '}' || byte == ']') {
      if (--depth == 0) return at + 1;
    }
  }
  return std::nullopt;
}

// The values with arrays opened one level, in order.
std::vector<const json*> flattenedOnce(const std::vector<json>& values) {
  // The pointers lead into `values`, which must outlive them unchanged. An empty array adds
  // nothing, and an array inside an array stays whole, to be refused later because it isn't an
  // object.
  std::vector<const json*> elements;
  for (const json& value : values) {
    if (!value.is_array()) {
      elements.push_back(&value);
      continue;
    }
    for (const json& element : value) elements.push_back(&element);
  }
  return elements;
}

// The object that describes the call: an inner "function" object wins.
const json& callObject(const json& object) {
  // A "function" member of another type, such as a string, is ignored and the outer object is
  // used. The result refers into `object`.
  const auto function = object.find("function");
  return function != object.end() && function->is_object() ? *function : object;
}

// A model may repeat a tool's definition, where "parameters" is a schema and not arguments. Both
// signs are needed: {"type": "object"} without "properties" still counts as arguments.
bool isToolSchema(const json& parameters) {
  if (!parameters.is_object()) return false;
  const auto type = parameters.find("type");
  return type != parameters.end() && *type == "object" && parameters.contains("properties");
}

// The arguments as written, none when the object is not a call.
std::optional<json> writtenArguments(const json& object) {
  // "arguments" wins over "parameters" and is not tested for being a schema.
  if (const auto arguments = object.find("arguments"); arguments != object.end()) return *arguments;
  if (const auto parameters = object.find("parameters"); parameters != object.end()) {
    if (isToolSchema(*parameters)) return std::nullopt;
    return *parameters;
  }
  // With neither member, a further key means ordinary JSON: {"name": "list", "id": "7"} is a call
  // with no arguments, but adding "path" makes it none.
  for (const auto& [key, value] : object.items()) {
    if (key != "name" && key != "type" && key != "id") return std::nullopt;
  }
  return json::object();
}

// Arguments become one object: null and blank text stand for none, other
// text must be the JSON of an object.
std::optional<json> argumentObject(const json& arguments) {
  if (arguments.is_object()) return arguments;
  if (arguments.is_null()) return json::object();
  if (!arguments.is_string()) return std::nullopt;
  const std::optional<std::string> text = trimmedNonEmpty(arguments.get_ref<const std::string&>());
  if (!text) return json::object();
  // Exceptions are turned off, so broken JSON gives a discarded value. That isn't an object
  // either, so the one check below covers both broken text and text like "[1]".
  json parsed = json::parse(*text, nullptr, false);
  if (!parsed.is_object()) return std::nullopt;
  return parsed;
}

// `offered` null: any name.
std::optional<Call> callOf(const json& value, const TextSet* offered) {
  if (!value.is_object()) return std::nullopt;
  const json& object = callObject(value);
  const auto name = object.find("name");
  if (name == object.end() || !name->is_string()) return std::nullopt;
  std::optional<std::string> trimmed = trimmedNonEmpty(name->get_ref<const std::string&>());
  // The name is trimmed before the lookup, so " list\n" finds "list". A blank name is refused even
  // when any name will do.
  if (!trimmed || (offered != nullptr && !offered->contains(*trimmed))) return std::nullopt;
  const std::optional<json> arguments = writtenArguments(object);
  if (!arguments) return std::nullopt;
  const std::optional<json> input = argumentObject(*arguments);
  if (!input) return std::nullopt;
  std::optional<std::string> inputJSON = jsonDataLenient(*input);
  if (!inputJSON) return std::nullopt;
  return Call{.name = std::move(*trimmed), .inputJSON = std::move(*inputJSON)};
}

// All or nothing: after one element that isn't a call, those already found are dropped. No
// elements, as from "" or "[]", give none, so a result holds at least one call.
std::optional<std::vector<Call>> callsOf(const std::vector<json>& values, const TextSet* offered) {
  std::vector<Call> found;
  for (const json* element : flattenedOnce(values)) {
    std::optional<Call> one = callOf(*element, offered);
    if (!one) return std::nullopt;
    found.push_back(std::move(*one));
  }
  if (found.empty()) return std::nullopt;
  return found;
}

std::optional<std::vector<Call>> callsIn(std::string_view text, const TextSet* offered) {
  const std::optional<std::vector<json>> values = jsonValues(text);
  if (!values) return std::nullopt;
  return callsOf(*values, offered);
}

}  // namespace

const std::vector<Marker>& markers() {
  // A local static is initialised once, even when threads race for it, and the returned reference
  // stays valid for later calls.
  static const std::vector<Marker> sorted = [] {
    constexpr std::string_view given[] = {"</tool_call>", "<tool_call>", "[TOOL_CALLS]", "<|python_tag|>", "```json",
                                          "```"};
    // Each before the first shorter one: longest first, stable.
    std::vector<Marker> list;
    for (const std::string_view text : given) {
      // The test is strictly shorter, so equal lengths keep their given order: "[TOOL_CALLS]" with
      // 12 characters goes before "<tool_call>" with 11 but after "</tool_call>" with 12. When
      // none is shorter, the marker goes to the end.
      const auto shorter =
          std::ranges::find_if(list, [&](const Marker& marker) { return marker.text.size() < text.size(); });
      list.insert(shorter, Marker{.text = text, .lowered = asciiLowercased(text)});
    }
    return list;
  }();
  return sorted;
}

// An empty vector means that the text was read to its end without a value; none means that
// something else stood in it. Commas count as blanks, so they may stand anywhere between values.
std::optional<std::vector<nlohmann::json>> jsonValues(std::string_view text) {
  std::vector<json> values;
  for (std::size_t at = 0; at < text.size();) {
    const char byte = text[at];
    if (byte == '\t' || byte == '\n' || byte == '\r' || byte == ' ' || byte == ',') {
      ++at;
      continue;
    }
    // Markers come before brackets, as "[TOOL_CALLS]" would otherwise be taken for an array and
    // fail to parse.
    if (const auto marker = markerLengthAt(text, at)) {
      at += *marker;
      continue;
    }
    if (byte != '{' && byte != '[') return std::nullopt;
    const std::optional<std::size_t> end = valueEnd(text, at);
    if (!end) return std::nullopt;
    // The parser accepts just one value, so it gets exactly the bytes of this one. In {"a": 1} [2]
    // the object covers bytes 0 to 7, the blank is skipped, and the array is read from byte 9.
    json value = json::parse(text.substr(at, *end - at), nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    values.push_back(std::move(value));
    at = *end;
  }
  return values;
}

std::optional<Call> call(const nlohmann::json& value) { return callOf(value, nullptr); }

std::optional<Call> offeredCall(const nlohmann::json& value, const TextSet& offered) {
  return callOf(value, &offered);
}

std::optional<std::vector<Call>> calls(std::string_view text) { return callsIn(text, nullptr); }

std::optional<std::vector<Call>> offeredCalls(std::string_view text, const TextSet& offered) {
  return callsIn(text, &offered);
}

// A bare {"name": "x"} may be ordinary JSON, so it counts only when a marker stands in the text or
// when each element carries arguments or parameters.
bool looksLikeToolCall(std::string_view text) {
  const std::optional<std::vector<json>> values = jsonValues(text);
  if (!values || !callsOf(*values, nullptr)) return false;
  const std::string lowered = lowercased(text);
  for (const std::string_view marker : announcingMarkers) {
    if (lowered.find(marker) != std::string::npos) return true;
  }
  // all_of is true for an empty list, but callsOf() has already turned that case away above.
  return std::ranges::all_of(flattenedOnce(*values), [](const json* element) {
    const json& object = callObject(*element);
    return object.contains("arguments") || object.contains("parameters");
  });
}

bool isReplayableMessage(const nlohmann::json& message) {
  // The object check has to come first, because value() throws on other types. A missing role
  // reads as null and so isn't "assistant". The presence of "tool_calls" is enough, even when it
  // is empty.
  if (!message.is_object() || message.value("role", json()) != "assistant" || message.contains("tool_calls")) {
    return true;
  }
  const auto content = message.find("content");
  if (content == message.end() || !content->is_string()) return true;
  return !looksLikeToolCall(content->get_ref<const std::string&>());
}

std::vector<nlohmann::json> filterHistory(std::vector<nlohmann::json> messages) {
  std::erase_if(messages, [](const json& message) { return !isReplayableMessage(message); });
  return messages;
}

// The returned ID is also put into `used`, so the same set must be passed for all IDs that have to
// differ. A null or empty candidate gets a new ID from the prefix and a UUID.
std::string uniqueCallID(std::optional<std::string_view> candidate, std::string_view prefix, TextSet& used) {
  std::string first;
  if (candidate && !candidate->empty()) {
    first = std::string(*candidate);
  } else {
    std::string digits = UUID().string();
    std::erase(digits, '-');
    first = std::string(prefix) + digits;
  }
  if (used.insert(first).second) return first;
  // Suffixes start at 2 and are added to the first choice: with call_7 and call_7_2 taken, the
  // result is call_7_3.
  for (int suffix = 2;; ++suffix) {
    std::string next = first + "_" + std::to_string(suffix);
    if (used.insert(next).second) return next;
  }
}

}  // namespace vorlix::LocalToolCallText
