// Routing a call to the project its "project" argument names, by name only,
// without case. The refusals tell the model which projects it may name.

#include <algorithm>
#include <vector>

#include "agent/tools/AgentToolRunner.h"
#include "base/TextCase.h"
#include "base/TrimmedText.h"
#include "terminal/windows/ProjectDirectory.h"

namespace vorlix {
namespace {

enum class Verdict { unchanged, notFound, ambiguous, outOfScope, noFolder, route };

struct Match {
  Verdict verdict = Verdict::unchanged;
  // The argument's text, trimmed.
  std::string named;
  // The one project of that name.
  const TerminalProject* project = nullptr;
};

std::optional<std::string> namedProject(std::string_view tool, const nlohmann::json& input) {
  if (std::ranges::find(AgentToolRunner::projectRoutableTools, tool) == AgentToolRunner::projectRoutableTools.end()) {
    return std::nullopt;
  }
  const auto found = input.find("project");
  if (found == input.end() || !found->is_string()) return std::nullopt;
  return trimmedNonEmpty(found->get_ref<const std::string&>());
}

Match matchProject(std::string_view tool, const nlohmann::json& input, const std::vector<TerminalProject>& projects,
                   const std::optional<UUID>& projectId, const std::optional<std::set<UUID>>& scope) {
  std::optional<std::string> named = namedProject(tool, input);
  if (!named) return {};
  Match match{.named = std::move(*named)};
  const std::string folded = lowercased(match.named);
  std::size_t matches = 0;
  for (const TerminalProject& project : projects) {
    if (lowercased(project.name) != folded) continue;
    ++matches;
    match.project = &project;
  }
  if (matches == 0) {
    match.verdict = Verdict::notFound;
  } else if (matches > 1) {
    match.verdict = Verdict::ambiguous;
  } else if (match.project->id == projectId) {
    match.verdict = Verdict::unchanged;
  } else if (scope && !scope->contains(match.project->id)) {
    match.verdict = Verdict::outOfScope;
  } else if (!match.project->folderPath || match.project->folderPath->empty()) {
    match.verdict = Verdict::noFolder;
  } else {
    match.verdict = Verdict::route;
  }
  return match;
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text;
}

}  // namespace

AgentToolRunner::Routing AgentToolRunner::routeProject(AgentToolName tool, AgentToolContext context,
                                                       const nlohmann::json& input) {
  if (!namedProject(wireName(tool), input)) return {.context = std::move(context), .refusal = std::nullopt};
  const std::vector<TerminalProject> projects = ProjectDirectory::installedProjects();
  const Match match = matchProject(wireName(tool), input, projects, context.projectId, context.scopedProjectIds);
  Routing routing{.context = std::move(context), .refusal = std::nullopt};
  const auto inScope = [&] { return joined(routing.context.inScopeProjectNames(projects)); };
  switch (match.verdict) {
    case Verdict::unchanged:
      break;
    case Verdict::notFound:
      routing.refusal = "Project " + match.named + " not found. In-scope projects: " + inScope() + ".";
      break;
    case Verdict::ambiguous:
      routing.refusal = "Multiple projects named " + match.named +
                        " exist; rename one to disambiguate before routing tool calls.";
      break;
    case Verdict::outOfScope:
      routing.refusal = "Project " + match.project->name +
                        " is not in this session's scope. Add it via the scope chip first. In-scope: " + inScope() +
                        ".";
      break;
    case Verdict::noFolder:
      routing.refusal = "Project " + match.project->name +
                        " has no folder configured — set one in the project sidebar before routing tool calls there.";
      break;
    case Verdict::route:
      routing.context.projectId = match.project->id;
      routing.context.projectSource = ProjectBindingSource::explicit_;
      routing.context.workspaceId = std::nullopt;
      routing.context.pwdOverride = match.project->folderPath;
      break;
  }
  return routing;
}

std::optional<UUID> AgentToolRunner::resolveProjectBinding(std::string_view tool, std::string_view arguments,
                                                           const std::optional<UUID>& projectId,
                                                           const std::optional<std::set<UUID>>& scope) {
  const nlohmann::json input = nlohmann::json::parse(arguments, nullptr, false);
  if (!input.is_object() || !namedProject(tool, input)) return projectId;
  const std::vector<TerminalProject> projects = ProjectDirectory::installedProjects();
  const Match match = matchProject(tool, input, projects, projectId, scope);
  return match.verdict == Verdict::route ? std::optional(match.project->id) : projectId;
}

}  // namespace vorlix
