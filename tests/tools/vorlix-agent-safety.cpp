// vorlix-agent-safety: the agent's safety layer over its real code, driven
// by JSON lines.
//
//   vorlix-agent-safety < REQUESTS
//
// Each line of standard input is one request {"op":…, …}, answered by one
// compact JSON line on standard output; a request that cannot be run is
// answered with {"ok":false,"error":…}. The user defaults and the data
// folder are those the environment names, and outside scanners are looked
// for on its PATH. Exit 0 at the end of the input.
//
// Secrets: see vorlix-agent-safety-secrets.cpp.

#include <iostream>
#include <string>

#include "base/AgentJSONValue.h"
#include "base/MainThread.h"
#include "vorlix-agent-safety.h"

namespace {

using nlohmann::json;

json badRequest(std::string_view message) { return {{"ok", false}, {"error", message}}; }

constexpr std::optional<json> (*request_groups[])(const json&, SafetyHarness&) = {runSecretsRequest};

json answer(const std::string& line, SafetyHarness& harness) {
  const json request = json::parse(line, nullptr, false);
  if (!request.is_object() || !request.contains("op") || !request["op"].is_string()) {
    return badRequest("a request is one line of JSON, an object with an op");
  }
  try {
    for (const auto group : request_groups) {
      if (std::optional<json> answered = group(request, harness)) return *answered;
    }
  } catch (const json::exception& failure) {
    return badRequest(failure.what());
  } catch (const BadRequest& failure) {
    return badRequest(failure.message);
  }
  return badRequest("unknown op " + request["op"].get<std::string>());
}

}  // namespace

int main() {
  vorlix::MainThread::adopt();
  SafetyHarness harness;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.empty()) continue;
    const json answered = answer(line, harness);
    // What the request left to do, the defaults' write among it.
    harness.queue.runUntilIdle();
    std::cout << vorlix::compactJson(answered) << '\n' << std::flush;
  }
  return 0;
}
