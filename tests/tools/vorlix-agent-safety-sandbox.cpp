// vorlix-agent-safety's sandbox requests: the checks file tools make, the
// roots and their editing, and the safe write.

#include <functional>
#include <optional>
#include <string>

#include "agent/safety/files/AgentSafeWrite.h"
#include "agent/safety/files/AgentSandbox.h"
#include "base/Environment.h"
#include "base/Task.h"
#include "vorlix-agent-safety.h"

namespace {

using vorlix::AgentSandbox;

// Keeps a missing text apart from an empty one: null against "".
nlohmann::json optionalText(const std::optional<std::string>& text) {
  return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

// Made on the first call and shared by all later ones, so roots added by one request hold for the
// next. It keeps the address of the first session's defaults, so that session must outlive its
// use.
AgentSandbox& sandboxOf(SafetySession& session) {
  static AgentSandbox sandbox(
      AgentSandbox::Services{.defaults = &session.defaults, .environment = &vorlix::Environment::process()});
  return sandbox;
}

// The check as the code that runs a tool makes it: inside a task, with the
// tool's project root bound when it has one.
nlohmann::json sandboxCheck(const nlohmann::json& request, SafetySession& session) {
  const std::string cwd = stringMember(request, "cwd");
  const std::string path = stringMember(request, "path");
  const std::string tool = stringMember(request, "tool");
  const auto write = request.find("write");
  // Must be given as a boolean; there is no default, so a request can't be taken for a read by
  // leaving it out.
  if (write == request.end() || !write->is_boolean()) throw BadRequest("write is not a boolean");
  const auto bound = request.find("boundProjectRoot");
  // Leaving the key out means no bound root. A null is refused, unlike in requests where null
  // stands for absent.
  if (bound != request.end() && !bound->is_string()) throw BadRequest("boundProjectRoot is not a string");

  AgentSandbox& sandbox = sandboxOf(session);
  const bool writes = write->get<bool>();
  // The coroutine reads its captures through this closure, and they are references to locals. Both
  // must live until the task ends, which is why the function waits for it below and the lambda has
  // a name.
  const auto check = [&]() -> vorlix::Task<AgentSandbox::ToolAccess> {
    co_return sandbox.checkToolPath(path, cwd, tool, writes);
  };
  vorlix::TaskHandle<AgentSandbox::ToolAccess> handle =
      bound == request.end()
          ? vorlix::spawn(check(), vorlix::TaskContext(session.queue))
          : vorlix::spawn(AgentSandbox::boundProjectRoot.withValue(bound->get<std::string>(), check()),
                          vorlix::TaskContext(session.queue));
  while (!handle.isDone()) {
    // Each pass posts a stop and then runs the queue, so run() comes back and the handle can be
    // asked again.
    session.queue.post([&session] { session.queue.stop(); });
    session.queue.run();
  }
  const AgentSandbox::ToolAccess access = handle.result();
  // Each of the three is null when the sandbox gave no such value.
  return {{"resolved", optionalText(access.resolved)},
          {"writeURL", optionalText(access.writePath)},
          {"message", optionalText(access.refusal)}};
}

// Takes no arguments and changes nothing: it reads both lists of roots and the recent violations,
// with their times as ISO 8601 text.
nlohmann::json roots(SafetySession& session) {
  const AgentSandbox& sandbox = sandboxOf(session);
  nlohmann::json violations = nlohmann::json::array();
  for (const AgentSandbox::Violation& violation : sandbox.recentViolations.get()) {
    violations.push_back({{"path", violation.path}, {"tool", violation.tool}, {"at", violation.at.iso8601()}});
  }
  return {{"persistent", sandbox.persistentRoots.get()},
          {"session", sandbox.sessionRoots.get()},
          {"violations", violations}};
}

// The two scopes are the only words taken; a misspelt one is refused before a root is added to or
// removed from the wrong list.
bool isPersistent(const nlohmann::json& request) {
  const std::string scope = stringMember(request, "scope");
  if (scope != "session" && scope != "persistent") throw BadRequest("scope is neither session nor persistent");
  return scope == "persistent";
}

nlohmann::json addRoot(const nlohmann::json& request, SafetySession& session) {
  AgentSandbox& sandbox = sandboxOf(session);
  const bool persistent = isPersistent(request);
  const std::string path = stringMember(request, "path");
  // "added" is the sandbox's own answer, so a root it doesn't take shows as false and not as an
  // error.
  return {{"added", persistent ? sandbox.addPersistentRoot(path) : sandbox.addSessionRoot(path)}};
}

nlohmann::json removeRoot(const nlohmann::json& request, SafetySession& session) {
  AgentSandbox& sandbox = sandboxOf(session);
  const bool persistent = isPersistent(request);
  const std::string path = stringMember(request, "path");
  if (persistent) {
    sandbox.removePersistentRoot(path);
  } else {
    sandbox.removeSessionRoot(path);
  }
  // Says only that the removal was asked for; whether the root was in the list is not told. A
  // `roots` request shows what is left.
  return {{"ok", true}};
}

// A failed write is an answer with "ok" false and the reason, not an exception, so the driver can
// go on with its next request.
nlohmann::json safeWrite(const nlohmann::json& request) {
  const auto written =
      vorlix::AgentSafeWrite::writeAtomically(stringMember(request, "text"), stringMember(request, "path"));
  if (!written) return {{"ok", false}, {"error", written.error().description()}};
  return {{"ok", true}};
}

}  // namespace

// Nothing returned means the op is not one of these and another group may answer it. A request
// without "op" gets the same, as its op is read as empty text.
std::optional<nlohmann::json> answerSandboxRequest(const nlohmann::json& request, SafetySession& session) {
  const std::string op = request.value("op", "");
  if (op == "sandboxCheck") return sandboxCheck(request, session);
  if (op == "roots") return roots(session);
  if (op == "addRoot") return addRoot(request, session);
  if (op == "removeRoot") return removeRoot(request, session);
  if (op == "safeWrite") return safeWrite(request);
  if (op == "nearestExistingAncestor") {
    // The path is null when no ancestor was found.
    return nlohmann::json{
        {"path", optionalText(vorlix::AgentSafeWrite::nearestExistingAncestor(stringMember(request, "path")))}};
  }
  return std::nullopt;
}
