#include "agent/safety/secrets/AgentSecretsScrubber.h"

#include <algorithm>
#include <mutex>

namespace vorlix::AgentSecretsScrubber {
namespace {

constexpr std::string_view builtInDetector = "built-in-regex";

struct RuleSource {
  const char* name;
  const char* pattern;
  std::optional<std::size_t> captureGroup;
};

// In table order, which decides between findings of equal place and length.
// Rules 1 to 12 stand between the leading boundary (not after a letter,
// digit, underscore or hyphen) and the trailing one; each vendor prefix is
// the one its vendor documents for its keys.
constexpr RuleSource ruleSources[] = {
    {"anthropic-key", R"((?<![A-Za-z0-9_-])sk-ant-(?:api03-)?[A-Za-z0-9_-]{20,}(?![A-Za-z0-9_-]))", std::nullopt},
    {"openai-key", R"((?<![A-Za-z0-9_-])sk-(?!ant-)(?:proj-|svcacct-|admin-)?[A-Za-z0-9_-]{20,}(?![A-Za-z0-9_-]))",
     std::nullopt},
    {"aws-access-key",
     R"((?<![A-Za-z0-9_-])(?:AKIA|ASIA|AGPA|AIDA|AROA|AIPA|ANPA|ANVA)[0-9A-Z]{16}(?![A-Za-z0-9_-]))", std::nullopt},
    {"github-token", R"((?<![A-Za-z0-9_-])gh[pousr]_[A-Za-z0-9]{30,}(?![A-Za-z0-9_-]))", std::nullopt},
    {"github-token", R"((?<![A-Za-z0-9_-])github_pat_[A-Za-z0-9_]{60,}(?![A-Za-z0-9_-]))", std::nullopt},
    {"gitlab-token", R"((?<![A-Za-z0-9_-])glpat-[A-Za-z0-9_-]{20,}(?![A-Za-z0-9_-]))", std::nullopt},
    {"npm-token", R"((?<![A-Za-z0-9_-])npm_[A-Za-z0-9]{36}(?![A-Za-z0-9_-]))", std::nullopt},
    {"huggingface-token", R"((?<![A-Za-z0-9_-])hf_[A-Za-z0-9]{34,}(?![A-Za-z0-9_-]))", std::nullopt},
    {"slack-token", R"((?<![A-Za-z0-9_-])xox[abceoprs]-[A-Za-z0-9-]{10,}(?![A-Za-z0-9_-]))", std::nullopt},
    {"stripe-key", R"((?<![A-Za-z0-9_-])(?:sk|pk|rk)_(?:test|live)_[A-Za-z0-9]{20,}(?![A-Za-z0-9_-]))", std::nullopt},
    {"google-api-key", R"((?<![A-Za-z0-9_-])AIza[A-Za-z0-9_-]{35}(?![A-Za-z0-9_-]))", std::nullopt},
    {"jwt",
     R"((?<![A-Za-z0-9_-])eyJ[A-Za-z0-9_-]{8,}\.eyJ[A-Za-z0-9_-]{8,}\.[A-Za-z0-9_-]{8,}(?![A-Za-z0-9_-]))",
     std::nullopt},
    {"private-key-block", R"(-----BEGIN [A-Z ]*PRIVATE KEY-----[\s\S]+?-----END [A-Z ]*PRIVATE KEY-----)",
     std::nullopt},
    {"bearer-token", R"((?i)(?<![A-Za-z0-9_.-])(?:Authorization[ \t]*:[ \t]*)?Bearer[ \t]+([A-Za-z0-9._~+/=-]{20,}))",
     1},
    {"env-secret",
     R"((?im)(?<![A-Za-z0-9_])(?:[A-Z][A-Z0-9_]*_)?(?:PASSWORD|PASSWD|SECRET|TOKEN|API[_-]?KEY|APIKEY|PRIVATE[_-]?KEY|ACCESS[_-]?KEY|CLIENT[_-]?SECRET|AUTH[_-]?KEY)=["']?([^\s"'#()\[\]{},;<>]{8,})(?=[\s"'#]|$))",
     1},
    {"env-secret",
     R"((?im)(?<![A-Za-z0-9_])(?:[A-Z][A-Z0-9_]*_)?(?:PASSWORD|PASSWD|SECRET|TOKEN|API[_-]?KEY|APIKEY|PRIVATE[_-]?KEY|ACCESS[_-]?KEY|CLIENT[_-]?SECRET|AUTH[_-]?KEY)["']?\s*[:=]\s*["']?(?=[^\s"'#]*[0-9+/=!@$%^&*~])([^\s"'#()\[\]{},;<>]{8,})(?=[\s"'#]|$))",
     1},
};

std::vector<Rule> buildRules() {
  std::vector<Rule> built;
  for (const RuleSource& source : ruleSources) {
    std::optional<IcuRegex> regex = IcuRegex::compile(source.pattern);
    if (regex) built.push_back({source.name, std::move(*regex), source.captureGroup});
  }
  return built;
}

// The rule's group when it has one and the match reports it, else the
// whole match.
std::optional<Utf16Range> secretRange(const Rule& rule, const IcuRegex::Match& match) {
  if (rule.captureGroup && *rule.captureGroup < match.groups.size()) return match.groups[*rule.captureGroup];
  return match.range();
}

}  // namespace

const std::vector<Rule>& rules() {
  static std::once_flag once;
  static std::vector<Rule> built;
  std::call_once(once, [] { built = buildRules(); });
  return built;
}

std::vector<AgentSecretFinding> ruleMatches(std::u16string_view text) {
  std::vector<AgentSecretFinding> findings;
  for (const Rule& rule : rules()) {
    for (const IcuRegex::Match& match : rule.regex.findAll(text).matches) {
      const std::optional<Utf16Range> range = secretRange(rule, match);
      if (!range || range->length == 0) continue;
      findings.push_back({std::string(builtInDetector), rule.name, range->location, range->length});
    }
  }
  return findings;
}

std::vector<AgentSecretFinding> mergeOverlapping(std::vector<AgentSecretFinding> findings) {
  std::ranges::stable_sort(findings, [](const AgentSecretFinding& a, const AgentSecretFinding& b) {
    if (a.location != b.location) return a.location < b.location;
    return a.length > b.length;
  });
  std::vector<AgentSecretFinding> merged;
  for (AgentSecretFinding& finding : findings) {
    // A finding that lies nowhere sorts last and overlaps nothing.
    if (merged.empty() || finding.location == AgentSecretFinding::noLocation ||
        finding.location >= merged.back().end()) {
      merged.push_back(std::move(finding));
      continue;
    }
    AgentSecretFinding& last = merged.back();
    const std::int64_t end = std::max(last.end(), finding.end());
    if (last.length < finding.length) {
      last.detectorID = std::move(finding.detectorID);
      last.kind = std::move(finding.kind);
    }
    last.length = end - last.location;
  }
  std::ranges::stable_sort(merged, [](const AgentSecretFinding& a, const AgentSecretFinding& b) {
    return a.location > b.location;
  });
  return merged;
}

}  // namespace vorlix::AgentSecretsScrubber
