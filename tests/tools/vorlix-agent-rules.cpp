// vorlix-agent's approval-rule commands: which saved rule decides a call,
// saving and clearing rules on the session store, and the path a call's
// rules are matched against.

#include <algorithm>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>

#include "agent/store/AgentSessionStore.h"
#include "base/SharedJSONCoders.h"
#include "vorlix-agent.h"

namespace vorlix_agent {

using nlohmann::json;
using vorlix::AgentApprovalRule;
using vorlix::AgentSessionStore;
using vorlix::UUID;

namespace {

using Options = std::map<std::string_view, std::string>;

// The first `positional` words, then "--name value" pairs of the names
// allowed, each at most once; nothing for anything else.
std::optional<Options> options(const Args& args, std::size_t positional,
                               std::initializer_list<std::string_view> names) {
  if (args.size() < positional) return std::nullopt;
  Options found;
  for (std::size_t index = positional; index < args.size(); index += 2) {
    const bool known = std::ranges::find(names, args[index]) != names.end();
    if (!known || index + 1 == args.size() || found.contains(args[index])) return std::nullopt;
    found.emplace(args[index], args[index + 1]);
  }
  return found;
}

std::optional<std::string> option(const Options& given, std::string_view name) {
  const auto found = given.find(name);
  return found == given.end() ? std::nullopt : std::optional(found->second);
}

json ruleJson(const std::optional<AgentApprovalRule>& rule) { return rule ? json(*rule) : json(nullptr); }

// `rule-match TOOL [--path P] [--cwd D] [--host H] [--project ID]`: the
// path resolved against the working directory first, as a dispatch does.
int matched(AgentSessionStore& store, const Args& args, const std::optional<UUID>& project, const Options& given) {
  const std::optional<std::string> path =
      AgentSessionStore::resolveApprovalPath(option(given, "--path"), option(given, "--cwd"));
  return printed({{"rule", ruleJson(store.matchingApprovalRule(args[1], path, option(given, "--host"), project))}});
}

// `rule-save FILE [--project ID]`: the scope's rules afterwards.
int saved(AgentSessionStore& store, const Args& args, const std::optional<UUID>& project) {
  const std::optional<std::string> bytes = fileText(args[1]);
  if (!bytes) return failed("cannot read " + std::string(args[1]));
  const vorlix::Expected<AgentApprovalRule> rule = vorlix::sharedISO8601Decoder.decode<AgentApprovalRule>(*bytes);
  if (!rule) return failed(rule.error().message);
  store.saveApprovalRule(*rule, project);
  return printed({{"rules", json(store.projectSettings(project).approvalRules)}});
}

}  // namespace

int rules(AgentSessionStore& store, const Args& args) {
  const bool match = args[0] == "rule-match";
  const std::optional<Options> given =
      match ? options(args, 2, {"--path", "--cwd", "--host", "--project"}) : options(args, 2, {"--project"});
  if (!given) return badUsage();
  std::optional<UUID> project;
  if (const std::optional<std::string> text = option(*given, "--project")) {
    project = UUID::fromString(*text);
    if (!project) return failed("not an id: " + *text);
  }
  if (match) return matched(store, args, project, *given);
  if (args[0] == "rule-save") return saved(store, args, project);
  if (args[0] == "rule-clear") return printed({{"removed", store.clearApprovalRules(args[1], project)}});
  return badUsage();
}

int resolvePath(const Args& args) {
  const std::optional<Options> given = options(args, 1, {"--cwd"});
  if (!given) return badUsage();
  const std::optional<std::string> path =
      AgentSessionStore::resolveApprovalPath(std::string(args[0]), option(*given, "--cwd"));
  return printed({{"path", path ? json(*path) : json(nullptr)}});
}

}  // namespace vorlix_agent
