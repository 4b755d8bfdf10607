// Saved approval rules: which rule decides a tool call, saving a rule over
// the older one of its scope, clearing a tool's rules, and the path a
// call's rules are matched against.

#include <algorithm>

#include "agent/safety/files/AgentFilePaths.h"
#include "agent/safety/files/AgentSafeWrite.h"
#include "agent/store/AgentSessionStore.h"
#include "agent/tools/AgentToolName.h"
#include "base/TextCase.h"
#include "base/UserCharacters.h"

namespace vorlix {

namespace {

bool isPresent(const std::optional<std::string>& text) { return text && !text->empty(); }

// A rule for "host.test" covers that host and "api.host.test" but not "myhost.test", because the
// dot is part of the compared ending. An absent or empty rule host sets no limit, while a rule
// with a host does not fit a call without one.
bool appliesToHost(const std::optional<std::string>& ruleHost, const std::optional<std::string>& callHost) {
  if (!isPresent(ruleHost)) return true;
  if (!isPresent(callHost)) return false;
  const std::string rule = lowercased(*ruleHost);
  const std::string call = lowercased(*callHost);
  return call == rule || call.ends_with("." + rule);
}

// Only an absent prefix sets no limit. An empty one fits no path, since isPathWithin wants both
// sides to start with "/".
bool appliesToPath(const std::optional<std::string>& prefix, const std::optional<std::string>& path) {
  if (!prefix) return true;
  return path && AgentSessionStore::isPathWithin(*path, *prefix);
}

// Ranks the rules that fit a call: the longer prefix wins, and a host only decides between
// prefixes of equal length. Doubling the length ensures this: "/src" scores 8, or 9 with a host,
// and "/src/" scores 10.
std::size_t score(const AgentApprovalRule& rule) {
  const std::size_t characters = rule.pathPrefix ? userCharacters(*rule.pathPrefix).size() : 0;
  return 2 * characters + (isPresent(rule.originHost) ? 1 : 0);
}

// The id and the verdict do not count: a new answer replaces the old one.
bool sameScope(const AgentApprovalRule& rule, const AgentApprovalRule& other) {
  // Tools are compared by canonical name, but prefix and host must be exactly equal: "/src" and
  // "/src/" are two scopes, as are an absent and an empty host.
  return AgentToolNames::canonicalName(rule.tool) == AgentToolNames::canonicalName(other.tool) &&
         rule.pathPrefix == other.pathPrefix && rule.originHost == other.originHost;
}

// "~name" does not count, and resolveApprovalPath then treats it as a relative path.
bool isHomePath(std::string_view path) { return path == "~" || path.starts_with("~/"); }

}  // namespace

// A relative path on either side is within nothing, whatever isInside would make of it.
bool AgentSessionStore::isPathWithin(std::string_view path, std::string_view root) {
  return path.starts_with('/') && root.starts_with('/') && AgentFilePaths::isInside(path, root);
}

std::optional<AgentApprovalRule> AgentSessionStore::bestApprovalRule(const std::vector<AgentApprovalRule>& rules,
                                                                     std::string_view tool,
                                                                     const std::optional<std::string>& path,
                                                                     const std::optional<std::string>& host) {
  const std::string canonical = AgentToolNames::canonicalName(tool);
  // Points into `rules`; the winner is copied out on return.
  const AgentApprovalRule* best = nullptr;
  std::size_t bestScore = 0;
  for (const AgentApprovalRule& rule : rules) {
    if (AgentToolNames::canonicalName(rule.tool) != canonical || !appliesToPath(rule.pathPrefix, path) ||
        !appliesToHost(rule.originHost, host)) {
      continue;
    }
    // The first fitting rule is taken even with score 0; after that only a higher score replaces
    // it, so the earliest of equals stays. The verdict plays no part: a longer prefix that allows
    // beats a shorter one that denies.
    if (const std::size_t ruleScore = score(rule); !best || ruleScore > bestScore) {
      best = &rule;
      bestScore = ruleScore;
    }
  }
  if (!best) return std::nullopt;
  return *best;
}

std::optional<AgentApprovalRule> AgentSessionStore::matchingApprovalRule(std::string_view tool,
                                                                         const std::optional<std::string>& path,
                                                                         const std::optional<std::string>& host,
                                                                         const std::optional<UUID>& projectId) const {
  return bestApprovalRule(projectSettings(projectId).approvalRules, tool, path, host);
}

void AgentSessionStore::saveApprovalRule(const AgentApprovalRule& rule, const std::optional<UUID>& projectId) {
  ProjectAgentSettings settings = projectSettings(projectId);
  // Erasing before adding leaves one rule per scope. The new one goes to the end of the list, so
  // it comes after older rules of equal score.
  std::erase_if(settings.approvalRules, [&rule](const AgentApprovalRule& old) { return sameScope(old, rule); });
  settings.approvalRules.push_back(rule);
  updateProjectSettings(settings);
}

int AgentSessionStore::clearApprovalRules(std::string_view tool, const std::optional<UUID>& projectId) {
  ProjectAgentSettings settings = projectSettings(projectId);
  const std::string canonical = AgentToolNames::canonicalName(tool);
  const auto removed = std::erase_if(settings.approvalRules, [&canonical](const AgentApprovalRule& rule) {
    return AgentToolNames::canonicalName(rule.tool) == canonical;
  });
  // Settings are handed back only when a rule was removed.
  if (removed > 0) updateProjectSettings(settings);
  return static_cast<int>(removed);
}

// Gives the absolute path that rules are compared with, or nothing when there is none. "a/b" in
// "/work" becomes "/work/a/b"; a relative path without an absolute working folder gives nothing.
std::optional<std::string> AgentSessionStore::resolveApprovalPath(const std::optional<std::string>& path,
                                                                  const std::optional<std::string>& workingDirectory,
                                                                  const Environment& environment) {
  if (!path) return std::nullopt;
  const std::string expanded = isHomePath(*path) ? AgentFilePaths::expandingTilde(*path, environment) : *path;
  if (expanded.empty()) return std::nullopt;
  const bool absoluteFolder = workingDirectory && workingDirectory->starts_with('/');
  if (!expanded.starts_with('/') && !absoluteFolder) return std::nullopt;
  const std::string candidate =
      AgentFilePaths::standardized(expanded.starts_with('/') ? expanded : *workingDirectory + "/" + expanded);
  // Without a working folder there is nothing for a link to lead out of.
  if (!absoluteFolder) return candidate;
  const std::string folder = AgentFilePaths::standardized(*workingDirectory);
  // A path already outside as written, such as "../x", is matched in that form; only one that
  // seems to be inside needs the link check.
  if (!isPathWithin(candidate, folder)) return candidate;
  // Matched by where it really leads once a link takes it out of the
  // folder, so that a rule for the folder does not decide it.
  const std::optional<std::string> realCandidate = AgentSafeWrite::nearestExistingAncestor(candidate);
  // The folder is resolved too, because if it is itself reached through a link, its unresolved
  // form would make paths inside it look outside.
  const std::optional<std::string> realFolder = AgentSafeWrite::nearestExistingAncestor(folder);
  // When either side cannot be resolved, the path as written is used.
  if (realCandidate && realFolder && !isPathWithin(*realCandidate, *realFolder)) return realCandidate;
  return candidate;
}

}  // namespace vorlix
