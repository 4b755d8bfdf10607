// vorlix-agent-safety: the agent's safety layer without a window, one JSON
// request a line on standard input and one JSON answer a line on standard
// output, over the user defaults of the XDG folders of its environment.
// Each line is one turn of the main queue, so what a request changes is
// written before its answer and a later process sees it.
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
//
// A line it cannot read, or a request it cannot answer, is answered
// {"ok":false,"error":what}.

#include "vorlix-agent-safety.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "base/Environment.h"
#include "base/MainQueue.h"
#include "base/MainThread.h"

SafetySession::SafetySession() : defaults(vorlix::Defaults::standardFolder(vorlix::Environment::process()), queue) {
  vorlix::MainQueue::install(queue);
}

std::string stringMember(const nlohmann::json& request, std::string_view name) {
  const auto member = request.find(name);
  if (member == request.end() || !member->is_string()) throw BadRequest(std::string(name) + " is not a string");
  return member->get<std::string>();
}

namespace {

nlohmann::json answer(const std::string& line, SafetySession& session) {
  const nlohmann::json request = nlohmann::json::parse(line, nullptr, false);
  if (!request.is_object()) throw BadRequest("not a JSON object");
  if (auto answered = answerSandboxRequest(request, session)) return *answered;
  throw BadRequest("unknown op " + request.value("op", nlohmann::json()).dump());
}

}  // namespace

int main() {
  vorlix::MainThread::adopt();
  SafetySession session;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.empty()) continue;
    nlohmann::json reply;
    try {
      reply = answer(line, session);
    } catch (const BadRequest& failure) {
      reply = {{"ok", false}, {"error", failure.what()}};
    }
    session.queue.post([&session] { session.queue.stop(); });
    session.queue.run();
    session.defaults.flush();
    std::printf("%s\n", reply.dump().c_str());
    std::fflush(stdout);
  }
  return 0;
}
