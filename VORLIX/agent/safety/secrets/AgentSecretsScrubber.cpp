#include "agent/safety/secrets/AgentSecretsScrubber.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "agent/safety/secrets/SecretNameStarts.h"

namespace vorlix::AgentSecretsScrubber {
namespace {

constexpr std::string_view builtInDetector = "built-in-regex";

// The texts one of which begins every match of a rule.
using Prefixes = std::array<std::u16string_view, 8>;

struct RuleSource {
  const char* name;
  const char* pattern;
  std::optional<std::size_t> captureGroup;
  Prefixes prefixes = {};
  bool startsAtSecretName = false;
};

// In table order, which decides between findings of equal place and length.
// Rules 1 to 12 stand between the leading boundary (not after a letter,
// digit, underscore or hyphen) and the trailing one; each vendor prefix is
// the one its vendor documents for its keys.
constexpr RuleSource ruleSources[] = {
    {"anthropic-key", R"((?<![A-Za-z0-9_-])sk-ant-(?:api03-)?[A-Za-z0-9_-]{20,}(?![A-Za-z0-9_-]))", std::nullopt,
     {u"sk-ant-"}},
    {"openai-key", R"((?<![A-Za-z0-9_-])sk-(?!ant-)(?:proj-|svcacct-|admin-)?[A-Za-z0-9_-]{20,}(?![A-Za-z0-9_-]))",
     std::nullopt,
     {u"sk-"}},
    {"aws-access-key",
     R"((?<![A-Za-z0-9_-])(?:AKIA|ASIA|AGPA|AIDA|AROA|AIPA|ANPA|ANVA)[0-9A-Z]{16}(?![A-Za-z0-9_-]))", std::nullopt,
     {u"AKIA", u"ASIA", u"AGPA", u"AIDA", u"AROA", u"AIPA", u"ANPA", u"ANVA"}},
    {"github-token", R"((?<![A-Za-z0-9_-])gh[pousr]_[A-Za-z0-9]{30,}(?![A-Za-z0-9_-]))", std::nullopt,
     {u"ghp_", u"gho_", u"ghu_", u"ghs_", u"ghr_"}},
    {"github-token", R"((?<![A-Za-z0-9_-])github_pat_[A-Za-z0-9_]{60,}(?![A-Za-z0-9_-]))", std::nullopt,
     {u"github_pat_"}},
    {"gitlab-token", R"((?<![A-Za-z0-9_-])glpat-[A-Za-z0-9_-]{20,}(?![A-Za-z0-9_-]))", std::nullopt,
     {u"glpat-"}},
    {"npm-token", R"((?<![A-Za-z0-9_-])npm_[A-Za-z0-9]{36}(?![A-Za-z0-9_-]))", std::nullopt,
     {u"npm_"}},
    {"huggingface-token", R"((?<![A-Za-z0-9_-])hf_[A-Za-z0-9]{34,}(?![A-Za-z0-9_-]))", std::nullopt,
     {u"hf_"}},
    {"slack-token", R"((?<![A-Za-z0-9_-])xox[abceoprs]-[A-Za-z0-9-]{10,}(?![A-Za-z0-9_-]))", std::nullopt,
     {u"xox"}},
    {"stripe-key", R"((?<![A-Za-z0-9_-])(?:sk|pk|rk)_(?:test|live)_[A-Za-z0-9]{20,}(?![A-Za-z0-9_-]))", std::nullopt,
     {u"sk_", u"pk_", u"rk_"}},
    {"google-api-key", R"((?<![A-Za-z0-9_-])AIza[A-Za-z0-9_-]{35}(?![A-Za-z0-9_-]))", std::nullopt,
     {u"AIza"}},
    {"jwt",
     R"((?<![A-Za-z0-9_-])eyJ[A-Za-z0-9_-]{8,}\.eyJ[A-Za-z0-9_-]{8,}\.[A-Za-z0-9_-]{8,}(?![A-Za-z0-9_-]))",
     std::nullopt,
     {u"eyJ"}},
    {"private-key-block", R"(-----BEGIN [A-Z ]*PRIVATE KEY-----[\s\S]+?-----END [A-Z ]*PRIVATE KEY-----)",
     std::nullopt,
     {u"-----BEGIN "}},
    {"bearer-token", R"((?i)(?<![A-Za-z0-9_.-])(?:Authorization[ \t]*:[ \t]*)?Bearer[ \t]+([A-Za-z0-9._~+/=-]{20,}))",
     1},
    {"env-secret",
     R"((?im)(?<![A-Za-z0-9_])(?:[A-Z][A-Z0-9_]*_)?(?:PASSWORD|PASSWD|SECRET|TOKEN|API[_-]?KEY|APIKEY|PRIVATE[_-]?KEY|ACCESS[_-]?KEY|CLIENT[_-]?SECRET|AUTH[_-]?KEY)=["']?([^\s"'#()\[\]{},;<>]{8,})(?=[\s"'#]|$))",
     1, {}, true},
    {"env-secret",
     R"((?im)(?<![A-Za-z0-9_])(?:[A-Z][A-Z0-9_]*_)?(?:PASSWORD|PASSWD|SECRET|TOKEN|API[_-]?KEY|APIKEY|PRIVATE[_-]?KEY|ACCESS[_-]?KEY|CLIENT[_-]?SECRET|AUTH[_-]?KEY)["']?\s*[:=]\s*["']?(?=[^\s"'#]*[0-9+/=!@$%^&*~])([^\s"'#()\[\]{},;<>]{8,})(?=[\s"'#]|$))",
     1, {}, true},
};

std::vector<Rule> buildRules() {
  std::vector<Rule> built;
  for (const RuleSource& source : ruleSources) {
    std::optional<IcuRegex> regex = IcuRegex::compile(source.pattern);
    if (!regex) continue;
    std::vector<std::u16string> prefixes;
    for (const std::u16string_view prefix : source.prefixes) {
      if (!prefix.empty()) prefixes.emplace_back(prefix);
    }
    built.push_back({source.name, std::move(*regex), source.captureGroup, std::move(prefixes), source.startsAtSecretName});
  }
  return built;
}

// The rule's group when it has one and the match reports it, else the
// whole match.
std::optional<Utf16Range> secretRange(const Rule& rule, const IcuRegex::Match& match) {
  if (rule.captureGroup && *rule.captureGroup < match.groups.size()) return match.groups[*rule.captureGroup];
  return match.range();
}

// Every place where one of the prefixes begins, in order.
std::vector<std::int32_t> prefixStarts(const std::vector<std::u16string>& prefixes, std::u16string_view text) {
  std::vector<std::int32_t> starts;
  for (const std::u16string& prefix : prefixes) {
    for (std::size_t at = text.find(prefix); at != std::u16string_view::npos; at = text.find(prefix, at + 1)) {
      starts.push_back(static_cast<std::int32_t>(at));
    }
  }
  std::ranges::sort(starts);
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  return starts;
}

// The rule's matches, none overlapping, in order: a search, or where the
// rule's matches can begin tried one after another, which finds the same.
std::vector<IcuRegex::Match> matchesOf(const Rule& rule, std::u16string_view text) {
  if (!rule.startsAtSecretName && rule.prefixes.empty()) return rule.regex.findAll(text).matches;
  std::vector<IcuRegex::Match> matches;
  std::int32_t searched = 0;
  for (const std::int32_t start :
       rule.startsAtSecretName ? secretNameStarts(text) : prefixStarts(rule.prefixes, text)) {
    if (start < searched) continue;
    std::optional<IcuRegex::Match> match = rule.regex.matchAt(text, start);
    if (!match) continue;
    searched = match->range().end();
    matches.push_back(std::move(*match));
  }
  return matches;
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
    for (const IcuRegex::Match& match : matchesOf(rule, text)) {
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
