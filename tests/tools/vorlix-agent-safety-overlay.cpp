// vorlix-agent-safety's dry-run overlay requests, over the shared overlay of
// the process: {"op":"overlay","session":UUID|null,"do":…,"path","contents"}.
//
//   begin          {"active":true}
//   isActive       {"active":B}
//   stage          {"active":B}, or {"error":S} when the overlay is full
//   stagedContents {"contents":S|null}
//   stagedPaths    {"paths":[…]}
//   diff           {"diff":S}
//   apply          {"written":[…],"failures":[…]}
//   discard        {"count":N}

#include <optional>
#include <string>

#include "agent/safety/overlay/AgentOverlayFS.h"
#include "base/Task.h"
#include "base/UUID.h"
#include "vorlix-agent-safety.h"

namespace {

using nlohmann::json;
using vorlix::AgentOverlayFS;

// A session left out and one of null both mean no session. Anything else must be a UUID, so a
// mistyped one is refused and not taken for no session.
std::optional<vorlix::UUID> sessionOf(const json& request) {
  const auto session = request.find("session");
  if (session == request.end() || session->is_null()) return std::nullopt;
  if (!session->is_string()) throw BadRequest("session is neither a UUID nor null");
  const std::optional<vorlix::UUID> id = vorlix::UUID::fromString(session->get<std::string>());
  if (!id) throw BadRequest("session is neither a UUID nor null");
  return id;
}

// diff() gives a task, so it is spawned on the driver's queue and that queue is run here until the
// task is done. To the caller it is a plain blocking call.
std::string renderedDiff(const std::optional<vorlix::UUID>& session, SafetySession& safety) {
  vorlix::TaskHandle<std::string> handle =
      vorlix::spawn(AgentOverlayFS::shared().diff(session), vorlix::TaskContext(safety.queue));
  while (!handle.isDone()) {
    // The stop is posted before each run so that run() returns and isDone() is looked at again;
    // without it the loop could stay inside run() after the task had ended.
    safety.queue.post([&safety] { safety.queue.stop(); });
    safety.queue.run();
  }
  return handle.result();
}

json overlayRequest(const json& request, SafetySession& safety) {
  AgentOverlayFS& overlay = AgentOverlayFS::shared();
  // Read before the action, so a bad session is refused whatever the action is, even an unknown
  // one.
  const std::optional<vorlix::UUID> session = sessionOf(request);
  const std::string action = stringMember(request, "do");
  if (action == "begin") {
    overlay.begin(session);
    return {{"active", true}};
  }
  if (action == "isActive") return {{"active", overlay.isActive(session)}};
  if (action == "stage") {
    // Only the overlay's own refusal becomes an answer; other exceptions, a BadRequest among them,
    // go on to the caller.
    try {
      overlay.stage(stringMember(request, "path"), stringMember(request, "contents"), session);
    } catch (const AgentOverlayFS::StageError& full) {
      return {{"error", full.what()}};
    }
    // Asked anew and not assumed, so the answer shows whether the session has an active overlay
    // after the stage.
    return {{"active", overlay.isActive(session)}};
  }
  if (action == "stagedContents") {
    const std::optional<std::string> contents = overlay.stagedContents(stringMember(request, "path"), session);
    // Null says the path has nothing staged, which an empty staged file, answered as "", does not.
    return {{"contents", contents ? json(*contents) : json(nullptr)}};
  }
  if (action == "stagedPaths") return {{"paths", overlay.stagedPaths(session)}};
  if (action == "diff") return {{"diff", renderedDiff(session, safety)}};
  if (action == "apply") {
    const AgentOverlayFS::ApplyResult result = overlay.apply(session);
    return {{"written", result.written}, {"failures", result.failures}};
  }
  if (action == "discard") return {{"count", overlay.discard(session)}};
  throw BadRequest("unknown overlay action " + action);
}

}  // namespace

// Nothing returned means the request is for another group; an overlay request is either answered
// or throws.
std::optional<json> runOverlayRequest(const json& request, SafetySession& session) {
  if (request.value("op", "") != "overlay") return std::nullopt;
  return overlayRequest(request, session);
}
