// The outbound check of a tool call's arguments.

#include <mutex>

#include "agent/safety/secrets/AgentSecretDetectorRegistry.h"
#include "base/IcuRegex.h"

namespace vorlix {
namespace {

// A vault key placeholder, then environment-variable references with and
// without braces; in this order, so that the braced form goes whole.
constexpr const char* referencePatternSources[] = {
    R"(\{\{\s*key\s*:[^}]*\}\})",
    R"(\$\{[A-Za-z_][A-Za-z0-9_]*\})",
    R"(\$[A-Za-z_][A-Za-z0-9_]*)",
};

// References are replaced first, so that naming a secret, as in "${TOKEN}", does not count as
// carrying one. The findings' positions belong to the replaced text, so only whether there are any
// is used.
bool textContainsSecret(std::string_view text) {
  return !AgentSecretDetectorRegistry::findings(AgentSecretDetectorRegistry::replacingReferences(toUtf16(text)))
              .empty();
}

}  // namespace

const std::vector<IcuRegex>& AgentSecretDetectorRegistry::referencePatterns() {
  static std::once_flag once;
  static std::vector<IcuRegex> patterns;
  std::call_once(once, [] {
    for (const char* source : referencePatternSources) {
      std::optional<IcuRegex> regex = IcuRegex::compile(source, {.flags = IcuRegex::caseInsensitive});
      // A source that does not compile is left out; the rest keep their order.
      if (regex) patterns.push_back(std::move(*regex));
    }
  });
  return patterns;
}

std::u16string AgentSecretDetectorRegistry::replacingReferences(std::u16string_view text) {
  std::u16string replaced(text);
  // Each pattern works on the result of the one before: "{{key: a}} ${HOME} $USER" ends as "<ref>
  // <ref> <ref>".
  for (const IcuRegex& pattern : referencePatterns()) replaced = pattern.replaceAll(replaced, u"<ref>");
  return replaced;
}

// Walks depth first and appends to what the vector already holds: {"b":[1,"x"],"a":true} adds
// "true", "1", "x".
void AgentSecretDetectorRegistry::collectStrings(const nlohmann::json& value, std::vector<std::string>& strings) {
  switch (value.type()) {
    case nlohmann::json::value_t::object:
      // The library keeps members by ascending key.
      for (const auto& [key, member] : value.items()) collectStrings(member, strings);
      return;
    case nlohmann::json::value_t::array:
      for (const nlohmann::json& element : value) collectStrings(element, strings);
      return;
    // Taken as it is, since a dump would add quotes and escapes to the text being searched.
    case nlohmann::json::value_t::string: strings.push_back(value.get<std::string>()); return;
    case nlohmann::json::value_t::null:
    case nlohmann::json::value_t::discarded: return;
    case nlohmann::json::value_t::boolean:
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
    case nlohmann::json::value_t::binary: strings.push_back(value.dump()); return;
  }
}

bool AgentSecretDetectorRegistry::argumentsContainSecret(std::string_view tool, const nlohmann::json& arguments) {
  // Anything but an object is checked whole, as its text.
  if (!arguments.is_object()) return textContainsSecret(arguments.dump());
  // A copy, because the exempt keys are erased from it; erasing a key that is not there does
  // nothing.
  nlohmann::json kept = arguments;
  if (const auto exempt = exemptArgumentKeys().find(tool); exempt != exemptArgumentKeys().end()) {
    for (const std::string& key : exempt->second) kept.erase(key);
  }
  // Also reached when the exempt keys were all there was, as with access_key_set given only
  // "value".
  if (kept.empty()) return false;
  std::vector<std::string> strings;
  collectStrings(kept, strings);
  std::string joined;
  for (const std::string& text : strings) {
    // The newline keeps neighbouring values from running together into one word. Empty texts at
    // the front add none: "", "a", "b" give "a\nb".
    if (!joined.empty()) joined += '\n';
    joined += text;
  }
  return textContainsSecret(joined);
}

bool AgentSecretDetectorRegistry::argumentsContainSecret(std::string_view tool, std::string_view inputJSON) {
  // With exceptions off, malformed input gives a discarded value, which is no object, so the raw
  // text is checked below.
  const nlohmann::json parsed = nlohmann::json::parse(inputJSON, nullptr, false);
  if (parsed.is_object()) return argumentsContainSecret(tool, parsed);
  return textContainsSecret(inputJSON);
}

}  // namespace vorlix
