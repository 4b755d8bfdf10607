// Secrets in vorlix-agent-safety:
//   {"op":"scrub","text":T,"thread":"main"|"worker"} → {"text":T,"count":N}
//   {"op":"findings","text":T,"thread":…}
//     → {"findings":[{"detectorID","kind","location","length"}…]}
//   {"op":"argumentsContainSecret","tool":NAME,"inputJSON":T} → {"secret":B}
//   {"op":"detectors"} → {"detectors":[{"id","isAvailable","enabled"}…]}
//   {"op":"setDetector","id":ID,"enabled":B} → {"ok":true}
//   {"op":"vaultValues","values":[…]} → {"ok":true}: the vault's values,
//     kept as the vault keeps them (10 characters or more, longest first)
// "thread" is "main" when left out; "worker" runs the request on a thread
// of its own.

#include <functional>
#include <map>
#include <thread>

#include "agent/safety/secrets/AgentSecretDetectorRegistry.h"
#include "agent/safety/secrets/AgentSecretsScrubber.h"
#include "vorlix-agent-safety.h"

namespace {

using nlohmann::json;
using vorlix::AgentSecretDetectorRegistry;

// The answer made on the thread the request names.
json onThread(const json& request, const std::function<json()>& work) {
  // A request without a thread runs on the caller's thread; a thread member that is not a string
  // makes value() throw a json::exception, which main() answers as an error line.
  const std::string thread = request.value("thread", "main");
  if (thread == "main") return work();
  if (thread != "worker") throw BadRequest{"thread is main or worker"};
  json answered;
  // The join comes straight after the start, so the worker has finished writing answered before it
  // is read, and the captured references stay valid without a lock.
  std::thread([&] { answered = work(); }).join();
  return answered;
}

json scrub(const json& request, SafetySession&) {
  // The text is taken out before onThread, so a missing or mistyped member throws on the calling
  // thread, where main() catches it and answers with the error.
  const std::string text = request.at("text").get<std::string>();
  return onThread(request, [&] {
    const vorlix::AgentSecretsScrubber::Scrubbed scrubbed = vorlix::AgentSecretsScrubber::scrub(text);
    return json{{"text", scrubbed.text}, {"count", scrubbed.count}};
  });
}

json findings(const json& request, SafetySession&) {
  const std::u16string text = vorlix::toUtf16(request.at("text").get<std::string>());
  return onThread(request, [&] {
    // Made as an array from the start, so a text without findings answers [] and not null.
    json found = json::array();
    for (const vorlix::AgentSecretFinding& finding : AgentSecretDetectorRegistry::findings(text)) {
      found.push_back({{"detectorID", finding.detectorID},
                       {"kind", finding.kind},
                       {"location", finding.location},
                       {"length", finding.length}});
    }
    return json{{"findings", found}};
  });
}

json argumentsContainSecret(const json& request, SafetySession&) {
  const std::string input = request.at("inputJSON").get<std::string>();
  // inputJSON goes on as raw text and is not parsed here. This operation does not pass through
  // onThread, so a thread member has no effect on it.
  return {{"secret", AgentSecretDetectorRegistry::argumentsContainSecret(request.at("tool").get<std::string>(),
                                                                          std::string_view(input))}};
}

json detectors(const json&, SafetySession&) {
  AgentSecretDetectorRegistry& registry = AgentSecretDetectorRegistry::shared();
  json listed = json::array();
  for (const auto& detector : registry.detectors()) {
    // Availability comes from the detector itself and enabled from the registry, so the two flags
    // are independent in the answer.
    listed.push_back({{"id", detector->id()},
                      {"isAvailable", detector->isAvailable()},
                      {"enabled", registry.isEnabled(detector->id())}});
  }
  return {{"detectors", listed}};
}

json setDetector(const json& request, SafetySession&) {
  // Both members are read before setEnabled runs, so a request with one missing or mistyped throws
  // and changes nothing. enabled has to be a JSON boolean; 0 or 1 is refused.
  AgentSecretDetectorRegistry::shared().setEnabled(request.at("enabled").get<bool>(),
                                                   request.at("id").get<std::string>());
  return {{"ok", true}};
}

json vaultValues(const json& request, SafetySession& session) {
  // The whole list is converted before set is called, so one element that is not a string leaves
  // the vault's values as they were.
  session.vault.set(request.at("values").get<std::vector<std::string>>());
  return {{"ok", true}};
}

const std::map<std::string, json (*)(const json&, SafetySession&), std::less<>> operations = {
    {"scrub", scrub},
    {"findings", findings},
    {"argumentsContainSecret", argumentsContainSecret},
    {"detectors", detectors},
    {"setDetector", setDetector},
    {"vaultValues", vaultValues},
};

}  // namespace

std::optional<json> runSecretsRequest(const json& request, SafetySession& session) {
  const auto operation = operations.find(request.at("op").get<std::string>());
  // No value tells answer() to try the next request group. A request of this group that goes wrong
  // throws instead, so it never reaches another group.
  if (operation == operations.end()) return std::nullopt;
  return operation->second(request, session);
}
