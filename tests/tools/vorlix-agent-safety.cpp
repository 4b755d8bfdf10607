// vorlix-agent-safety: the agent's safety layer without a window, one JSON
// request a line on standard input and one compact JSON answer a line on
// standard output, over the user defaults of the XDG folders of its
// environment; outside scanners are looked for on its PATH. Each line is one
// turn of the main queue, so what a request changes is written before its
// answer and a later process sees it. Exit 0 at the end of the input.
//
//   {"op":"sandboxCheck","cwd","path","tool","write":B,"boundProjectRoot":S?}
//                                 a file tool's check of its path argument:
//                                 {"resolved":S|null,"writeURL":S|null,"message":S|null}
//   {"op":"roots"}                {"persistent":[…],"session":[…],"violations":[{"path","tool","at"}…]}
//   {"op":"addRoot","scope":"session"|"persistent","path"}
//                                 {"added":B}
//   {"op":"removeRoot","scope","path"}
//                                 {"ok":true}
//   {"op":"safeWrite","path","text"}
//                                 {"ok":true} or {"ok":false,"error":description}
//   {"op":"nearestExistingAncestor","path"}
//                                 {"path":S|null}
//   Secrets: see vorlix-agent-safety-secrets.cpp.
//   The input lock: see vorlix-agent-safety-lock.cpp.
//   The dry-run overlay: see vorlix-agent-safety-overlay.cpp.
//
// A line it cannot read, or a request it cannot answer, is answered
// {"ok":false,"error":what}.

#include "vorlix-agent-safety.h"

#include <iostream>
#include <string>

#include "base/AgentJSONValue.h"
#include "base/Environment.h"
#include "base/MainQueue.h"
#include "base/MainThread.h"

namespace {

using nlohmann::json;

// The standard defaults write on the main queue they first find installed.
vorlix::Defaults& standardDefaultsOn(vorlix::MainQueue& queue) {
  vorlix::MainQueue::install(queue);
  return vorlix::Defaults::standard();
}

constexpr std::optional<json> (*request_groups[])(const json&, SafetySession&) = {
    answerSandboxRequest, runSecretsRequest, runLockRequest, runOverlayRequest};

json answer(const std::string& line, SafetySession& session) {
  const json request = json::parse(line, nullptr, false);
  if (!request.is_object() || !request.contains("op") || !request["op"].is_string()) {
    throw BadRequest("a request is one line of JSON, an object with an op");
  }
  for (const auto group : request_groups) {
    if (std::optional<json> answered = group(request, session)) return *answered;
  }
  throw BadRequest("unknown op " + request["op"].get<std::string>());
}

}  // namespace

SafetySession::SafetySession() : defaults(standardDefaultsOn(queue)) {}

std::string stringMember(const json& request, std::string_view name) {
  const auto member = request.find(name);
  if (member == request.end() || !member->is_string()) throw BadRequest(std::string(name) + " is not a string");
  return member->get<std::string>();
}

int main() {
  vorlix::MainThread::adopt();
  SafetySession session;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.empty()) continue;
    json reply;
    try {
      reply = answer(line, session);
    } catch (const BadRequest& failure) {
      reply = {{"ok", false}, {"error", failure.what()}};
    } catch (const json::exception& failure) {
      reply = {{"ok", false}, {"error", failure.what()}};
    }
    session.queue.post([&session] { session.queue.stop(); });
    session.queue.run();
    session.defaults.flush();
    std::cout << vorlix::compactJson(reply) << '\n' << std::flush;
  }
  return 0;
}
