/*
 * Turns an "agentTool" request into one run of a tool and replies with its result. The handler
 * checks the name, the approval and the pane in that order, and the first failure is answered at
 * once with nothing started. A request that passes is handed with its reply to a coroutine on the
 * main queue.
 */
#include "ui/app/AgentToolCommands.h"

#include "agent/tools/AgentToolRunner.h"
#include "base/MainQueue.h"
#include "base/Task.h"
#include "ui/app/ControlCommands.h"
#include "ui/app/TestControl.h"

namespace vorlix::ui {
namespace {

// The parameters are taken by value so that the coroutine owns them: the handler and its request
// may be gone before the tool finishes.
Task<void> runAndReply(std::string name, std::string arguments, AgentToolContext context, TestControl::Reply reply) {
  const AgentToolRunner::Result result =
      co_await AgentToolRunner::execute(std::move(name), std::move(arguments), std::move(context));
  reply({{"ok", true},
         {"text", result.text},
         {"isError", result.isError},
         {"replaySurfaceId", result.replaySurfaceId ? Json(result.replaySurfaceId->string()) : Json(nullptr)}});
}

void agentTool(const Json& request, TestControl::Reply reply) {
  const auto name = request.find("name");
  if (name == request.end() || !name->is_string()) return reply(failure("name is a tool's wire name"));
  // A request without "approved" counts as not approved.
  if (AgentToolRunner::callRequiresApproval(*name) && request.value("approved", false) != true) return reply(failure("needs approval"));
  AgentToolContext context = AgentToolContext::ofWindow(nullptr);
  if (const auto pane = request.find("paneId"); pane != request.end()) {
    // A paneId that is present must be valid: a number or null is refused like malformed text,
    // instead of falling back to the front window.
    const std::optional<UUID> id = pane->is_string() ? UUID::fromString(pane->get<std::string>()) : std::nullopt;
    if (!id) return reply(failure("paneId is a pane's id"));
    context.pinnedSurfaceID = id;
  }
  const Json input = request.value("input", Json::object());
  // Answers when the run ends; the task runs on without its handle.
  (void)spawn(runAndReply(*name, input.dump(), std::move(context), std::move(reply)), TaskContext(MainQueue::shared()));
}

}  // namespace

void addAgentToolCommands() { TestControl::addCommand("agentTool", agentTool); }

}  // namespace vorlix::ui
