// vorlix-agent error describe JSON: an agent error's sentence for the user
// and its label for logs.

#include <functional>
#include <map>

#include "agent/model/AgentError.h"
#include "vorlix-agent.h"

namespace vorlix_agent {

namespace {

using vorlix::AgentError;
using Json = nlohmann::json;

// Reports trouble by throwing: at() for a missing field, invalid_argument for a provider that
// fromRaw does not know. Both derive from std::exception, so error() turns them into a failure
// message.
vorlix::AgentProviderID providerOf(const Json& json) {
  const std::optional<vorlix::AgentProviderID> provider =
      vorlix::AgentProviderID::fromRaw(json.at("provider").get<std::string>());
  if (!provider) throw std::invalid_argument("unknown provider " + json.at("provider").get<std::string>());
  return *provider;
}

// Each case by its name, from its payload's fields.
const std::map<std::string_view, std::function<AgentError(const Json&)>> cases = {
    {"missingAPIKey", [](const Json& json) { return AgentError::MissingAPIKey{providerOf(json)}; }},
    {"creditsNeedPairing", [](const Json& json) { return AgentError::CreditsNeedPairing{providerOf(json)}; }},
    {"http",
     [](const Json& json) { return AgentError::Http{json.at("status").get<int>(), json.at("body").get<std::string>()}; }},
    {"decoding", [](const Json& json) { return AgentError::Decoding{json.at("message").get<std::string>()}; }},
    {"costCapWouldExceed",
     [](const Json& json) {
       // Both values are doubles passed by position, so swapping them would still compile.
       return AgentError::CostCapWouldExceed{json.at("projected").get<double>(), json.at("cap").get<double>()};
     }},
    {"dailyCapWouldExceed",
     [](const Json& json) {
       return AgentError::DailyCapWouldExceed{json.at("projected").get<double>(), json.at("cap").get<double>()};
     }},
    {"other", [](const Json& json) { return AgentError::Other{json.at("message").get<std::string>()}; }},
    {"canceled", [](const Json&) { return AgentError::Canceled{}; }},
};

}  // namespace

// Looks up the builder for the payload's "case", lets it make the error from the remaining fields,
// and prints both texts. Fields that the chosen builder does not read are ignored.
int error(const Args& args) {
  if (args.size() != 2 || args[0] != "describe") return badUsage();
  try {
    const Json json = Json::parse(args[1]);
    const auto made = cases.find(json.at("case").get<std::string>());
    // Checked before the iterator is used, so an unknown name gets its own message.
    if (made == cases.end()) return failed("unknown case " + json.at("case").get<std::string>());
    const AgentError agentError = made->second(json);
    return printed({{"description", agentError.errorDescription()}, {"logSummary", agentError.logSummary()}});
  } catch (const std::exception& problem) {
    // Catches malformed JSON, missing or mistyped fields and unknown providers alike. For example,
    // {"case":"http","status":404} has no "body", so at() throws inside the builder and its text
    // becomes the failure message.
    return failed(problem.what());
  }
}

}  // namespace vorlix_agent
