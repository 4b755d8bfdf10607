#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agent/testing/ToolRunFixture.h"

namespace vorlix {
namespace {

using Result = AgentToolRunner::Result;

// Projects "home" (the chat's), "web", "docs" without a folder, "API" and
// "api", and "outside", which the chat's scope leaves out.
struct RoutingProjects {
  explicit RoutingProjects(testing::ListedProjects& projects)
      : home(testing::addProject(projects, "home", "/projects/home")),
        web(testing::addProject(projects, "web", "/projects/web")),
        docs(testing::addProject(projects, "docs", "")),
        upper(testing::addProject(projects, "API", "/projects/api-1")),
        lower(testing::addProject(projects, "api", "/projects/api-2")),
        outside(testing::addProject(projects, "outside", "/projects/outside")) {}

  AgentToolContext chat() const {
    AgentToolContext context;
    context.projectId = home;
    context.projectSource = ProjectBindingSource::configuredPin;
    context.workspaceId = UUID();
    context.pwdOverride = "/caller";
    context.scopedProjectIds = std::set<UUID>{web, docs, upper, lower};
    return context;
  }

  UUID home, web, docs, upper, lower, outside;
};

std::string projectArgument(std::string_view named) { return nlohmann::json({{"project", named}}).dump(); }

struct RefusalCase {
  std::string named;
  std::string expected;
};

TEST(AgentToolRouting, ANamedProjectRoutesTheCallOrRefusesItWithTheNamesInScope) {
  testing::ToolRunFixture fixture;
  const RoutingProjects projects(fixture.projects);
  const testing::ScriptedToolEntries::Script& script =
      fixture.entries.set(AgentToolName::readFile, false, {AgentToolRunner::textResult("read")});
  std::string inScope;
  for (const std::string& name : projects.chat().inScopeProjectNames(fixture.projects.list)) {
    inScope += (inScope.empty() ? "" : ", ") + name;
  }
  ASSERT_EQ(inScope.size(), std::string("home, docs, web, API, api").size());
  const std::vector<RefusalCase> refusals = {
      {"nowhere", "Project nowhere not found. In-scope projects: " + inScope + "."},
      {projects.web.string(), "Project " + projects.web.string() + " not found. In-scope projects: " + inScope + "."},
      {"Api", "Multiple projects named Api exist; rename one to disambiguate before routing tool calls."},
      {"OUTSIDE", "Project outside is not in this session's scope. Add it via the scope chip first. In-scope: " +
                      inScope + "."},
      {" docs ", "Project docs has no folder configured — set one in the project sidebar before routing tool calls "
                 "there."},
  };
  for (const RefusalCase& refusal : refusals) {
    SCOPED_TRACE(refusal.named);
    EXPECT_EQ(fixture.execute("read_file", projectArgument(refusal.named), projects.chat()),
              AgentToolRunner::errorResult(refusal.expected));
  }
  EXPECT_TRUE(script.runs.empty());
  EXPECT_TRUE(fixture.audit.entries.empty());

  EXPECT_EQ(fixture.execute("read_file", projectArgument(" Web \n"), projects.chat()),
            AgentToolRunner::textResult("read"));
  ASSERT_EQ(script.runs.size(), 1u);
  const AgentToolContext& routed = script.runs[0].context;
  EXPECT_EQ(routed.projectId, projects.web);
  EXPECT_EQ(routed.projectSource, ProjectBindingSource::explicit_);
  EXPECT_EQ(routed.workspaceId, std::nullopt);
  EXPECT_EQ(routed.pwdOverride, "/projects/web");
  EXPECT_EQ(script.runs[0].env.pwd(), "/projects/web");
  EXPECT_EQ(script.runs[0].env.projectId, projects.web);
  // The sandbox root stays the caller's project's.
  EXPECT_EQ(script.boundRoots[0], "/projects/home");
  ASSERT_EQ(fixture.audit.entries.size(), 1u);
  EXPECT_EQ(fixture.audit.entries[0].cwd, "/caller");
  EXPECT_EQ(fixture.audit.entries[0].projectId, projects.web);
}

TEST(AgentToolRouting, OnlyRoutableToolsAreRoutedAndTheOwnProjectChangesNothing) {
  testing::ToolRunFixture fixture;
  const RoutingProjects projects(fixture.projects);
  const AgentToolContext chat = projects.chat();
  const AgentToolContext unrouted = AgentToolRunner::routeProject(AgentToolName::gitStatus, chat,
                                                                  nlohmann::json({{"project", "web"}})).context;
  EXPECT_EQ(unrouted.projectId, projects.home);
  const std::vector<nlohmann::json> unchanged = {
      nlohmann::json({{"project", "HOME"}}), nlohmann::json({{"project", "  "}}), nlohmann::json({{"project", 7}}),
      nlohmann::json({{"path", "web"}})};
  for (const nlohmann::json& input : unchanged) {
    SCOPED_TRACE(input.dump());
    const AgentToolRunner::Routing routing = AgentToolRunner::routeProject(AgentToolName::readFile, chat, input);
    EXPECT_EQ(routing.refusal, std::nullopt);
    EXPECT_EQ(routing.context.projectId, projects.home);
    EXPECT_EQ(routing.context.projectSource, ProjectBindingSource::configuredPin);
    EXPECT_EQ(routing.context.workspaceId, chat.workspaceId);
    EXPECT_EQ(routing.context.pwdOverride, "/caller");
  }
}

TEST(AgentToolRouting, TheBindingOfAPendingCallAgreesWithRouting) {
  testing::ToolRunFixture fixture;
  const RoutingProjects projects(fixture.projects);
  const AgentToolContext chat = projects.chat();
  AgentToolContext unscoped = chat;
  unscoped.scopedProjectIds = std::nullopt;
  AgentToolContext unbound = unscoped;
  unbound.projectId = std::nullopt;
  const std::vector<std::string> named = {"web", " WEB ", "home", "nowhere", "api", "outside", "docs", "", "  "};
  for (const AgentToolContext& context : {chat, unscoped, unbound}) {
    for (const std::string_view tool : {"read_file", "bash", "git_status", "not_a_tool"}) {
      for (const std::string& name : named) {
        SCOPED_TRACE(std::string(tool) + " " + name);
        const std::string arguments = projectArgument(name);
        const std::optional<UUID> bound =
            AgentToolRunner::resolveProjectBinding(tool, arguments, context.projectId, context.scopedProjectIds);
        const std::optional<AgentToolName> builtIn = AgentToolNames::fromWireName(tool);
        const std::optional<UUID> routed =
            builtIn ? AgentToolRunner::routeProject(*builtIn, context, nlohmann::json::parse(arguments)).context.projectId
                    : context.projectId;
        EXPECT_EQ(bound, routed);
      }
    }
  }
  EXPECT_EQ(AgentToolRunner::resolveProjectBinding("read_file", "not json", projects.home, std::nullopt),
            projects.home);
  EXPECT_EQ(AgentToolRunner::resolveProjectBinding("read_file", projectArgument("outside"), projects.home,
                                                   std::nullopt),
            projects.outside);
}

}  // namespace
}  // namespace vorlix
