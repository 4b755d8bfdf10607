#include "agent/safety/secrets/AgentSecretsScrubber.h"

#include <gtest/gtest.h>

#include <random>

namespace vorlix {
namespace {

struct Found {
  std::string kind;
  std::string secret;

  friend bool operator==(const Found&, const Found&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Found& found) {
    return out << found.kind << ":" << found.secret;
  }
};

// The merged findings of the rules alone, by ascending place, as the text
// they cover.
std::vector<Found> mergedRuleFindings(const std::string& text) {
  const std::u16string wide = toUtf16(text);
  std::vector<AgentSecretFinding> merged = AgentSecretsScrubber::mergeOverlapping(AgentSecretsScrubber::ruleMatches(wide));
  std::vector<Found> found;
  for (auto it = merged.rbegin(); it != merged.rend(); ++it) {
    EXPECT_EQ(it->detectorID, "built-in-regex");
    found.push_back({it->kind, toUtf8(std::u16string_view(wide).substr(it->location, it->length))});
  }
  return found;
}

std::string run(char c, std::size_t count) { return std::string(count, c); }

// One key of each of the rules that stand between boundaries.
const Found boundedKeys[] = {
    {"anthropic-key", "sk-ant-api03-" + run('A', 24)},
    {"openai-key", "sk-proj-" + run('b', 24)},
    {"aws-access-key", "AKIA" + run('Q', 16)},
    {"github-token", "ghp_" + run('c', 36)},
    {"github-token", "github_pat_" + run('d', 62)},
    {"gitlab-token", "glpat-" + run('e', 20)},
    {"npm-token", "npm_" + run('f', 36)},
    {"huggingface-token", "hf_" + run('g', 34)},
    {"slack-token", "xoxb-1234-" + run('h', 12)},
    {"stripe-key", "sk_live_" + run('i', 24)},
    {"google-api-key", "AIza" + run('j', 35)},
    {"jwt", "eyJhbGciOiJI.eyJzdWIiOiIx.c2lnbmF0dXJl"},
};

TEST(AgentSecretsScrubber, CompilesEverySixteenRules) {
  std::vector<std::string> names;
  for (const AgentSecretsScrubber::Rule& rule : AgentSecretsScrubber::rules()) names.push_back(rule.name);
  EXPECT_EQ(names, (std::vector<std::string>{"anthropic-key", "openai-key", "aws-access-key", "github-token",
                                             "github-token", "gitlab-token", "npm-token", "huggingface-token",
                                             "slack-token", "stripe-key", "google-api-key", "jwt",
                                             "private-key-block", "bearer-token", "env-secret", "env-secret"}));
}

TEST(AgentSecretsScrubber, FindsEachBoundedKeyAloneButNeverAfterAWordCharacter) {
  for (const Found& key : boundedKeys) {
    EXPECT_EQ(mergedRuleFindings("key: " + key.secret + " end"), std::vector<Found>{key});
    for (const char before : {'x', '7', '_', '-'}) {
      EXPECT_EQ(mergedRuleFindings(std::string(1, before) + key.secret), std::vector<Found>{}) << before << key;
    }
  }
}

TEST(AgentSecretsScrubber, FindsWhatTheRulesTableSays) {
  const std::string token20 = "abcDEF0123456789._~+";
  const std::string anthropic = "sk-ant-" + run('k', 20);
  const struct {
    std::string text;
    std::vector<Found> found;
    const char* reason;
  } cases[] = {
      {"", {}, "an empty text"},
      {"nothing secret here, just prose and 0123456789", {}, "a text without matches"},
      {"Authorization: Bearer " + token20, {{"bearer-token", token20}}, "only the token of a header"},
      {"Authorization: Bearer " + token20.substr(0, 19), {}, "a 19-character token"},
      {"curl -H 'authorization:bearer " + token20 + "'", {{"bearer-token", token20}}, "any case, no blanks"},
      {"AKIA" + run('Q', 16) + "x", {}, "an AWS key runs on into a lower-case letter"},
      {anthropic + "Zz09_-more", {{"anthropic-key", anthropic + "Zz09_-more"}}, "a key takes its run along"},
      {"sk-ant-" + run('k', 19), {}, "an Anthropic key too short, and no OpenAI key either"},
      {"DB_PASSWORD=abcdefgh", {{"env-secret", "abcdefgh"}}, "eight characters after ="},
      {"DB_PASSWORD=\"abcdefgh\" # set", {{"env-secret", "abcdefgh"}}, "a quoted value"},
      {"DB_PASSWORD = abcdefgh", {}, "blanks around = need a digit or a symbol"},
      {"DB_PASSWORD = abcdefg1", {{"env-secret", "abcdefg1"}}, "the second env rule with a digit"},
      {"api_key: \"p@ssword\"", {{"env-secret", "p@ssword"}}, "a colon, lower case, a symbol"},
      {"DB_PASSWORD=abcdefg", {}, "seven characters"},
      {"DB_PASSWORD = abcdef1", {}, "seven characters with a digit"},
      {"DB_PASSWORD=abcdefg1", {{"env-secret", "abcdefg1"}}, "both env rules, merged into one"},
      {"MY_DB_PASSWORD_HINT=abcdefgh", {}, "the secret word must end the name"},
      {"-----BEGIN RSA PRIVATE KEY-----\nMIIBOgIBAAJB\n-----END EC PRIVATE KEY-----",
       {{"private-key-block", "-----BEGIN RSA PRIVATE KEY-----\nMIIBOgIBAAJB\n-----END EC PRIVATE KEY-----"}},
       "labels that disagree"},
      {"-----BEGIN PRIVATE KEY-----\nMIIB\n-----END PRIVATE KEY-----\ntail",
       {{"private-key-block", "-----BEGIN PRIVATE KEY-----\nMIIB\n-----END PRIVATE KEY-----"}}, "no label"},
      {"-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXk\n", {}, "no END line"},
  };
  for (const auto& row : cases) EXPECT_EQ(mergedRuleFindings(row.text), row.found) << row.reason;
}

TEST(AgentSecretsScrubber, BothEnvRulesFindOneValueBeforeTheMerge) {
  const std::vector<AgentSecretFinding> raw = AgentSecretsScrubber::ruleMatches(u"DB_PASSWORD=abcdefg1");
  ASSERT_EQ(raw.size(), 2u);
  EXPECT_EQ(raw[0], raw[1]);
  EXPECT_EQ(AgentSecretsScrubber::mergeOverlapping(raw).size(), 1u);
}

TEST(AgentSecretsScrubber, CountsPlacesInUtf16Units) {
  // Two characters outside the Basic Multilingual Plane take four units.
  const std::vector<AgentSecretFinding> found =
      AgentSecretsScrubber::ruleMatches(toUtf16("\xF0\x9F\x94\x91\xF0\x9F\x94\x91 AKIA" + run('Z', 16)));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].location, 5);
  EXPECT_EQ(found[0].length, 20);
}

// The rules that try only some places find what a search of every place
// finds, over random text made of the pieces their matches are made of.
TEST(AgentSecretsScrubber, TryingOnlyWhereMatchesBeginFindsWhatASearchFinds) {
  const std::u16string pieces[] = {
      u"PASSWORD", u"passwd", u"Secret", u"TOKEN", u"api-key", u"APIKEY", u"auth_key", u"CLIENT-SECRET", u"DB_",
      u"x", u"_", u"-", u"=", u":", u" ", u"\n", u"\"", u"'", u"#", u"9", u"hunter2hunter", u"value-long",
      u"\u017F", u"\u212A", u"\u00DF", u"\u00E9", u"\U0001F511", u"s", u"K", u"e", u"y", u"sk-ant-", u"sk-",
      u"sk_live_", u"AKIA", u"ghp_", u"xoxb-", u"xox", u"eyJ", u".", u"-----BEGIN ", u"RSA ", u"PRIVATE KEY-----",
      u"-----END ", u"A1b2C3d4E5f6G7h8I9j0KlMnOpQrStUv", u"QWERTYUIOPASDFGH"};
  std::mt19937 random(218);
  std::size_t found = 0;
  for (int round = 0; round < 10000; ++round) {
    std::u16string text;
    const int count = static_cast<int>(random() % 16);
    for (int index = 0; index < count; ++index) text += pieces[random() % std::size(pieces)];
    std::vector<AgentSecretFinding> searched;
    for (const AgentSecretsScrubber::Rule& rule : AgentSecretsScrubber::rules()) {
      for (const IcuRegex::Match& match : rule.regex.findAll(text).matches) {
        const Utf16Range range = rule.captureGroup ? *match.group(*rule.captureGroup) : match.range();
        searched.push_back({"built-in-regex", rule.name, range.location, range.length});
      }
    }
    ASSERT_EQ(AgentSecretsScrubber::ruleMatches(text), searched) << toUtf8(text);
    found += searched.size();
  }
  // Enough texts hold a secret for the comparison to say something.
  EXPECT_GT(found, 300u);
}

AgentSecretFinding finding(const char* kind, std::int64_t location, std::int64_t length) {
  return {"test", kind, location, length};
}

TEST(AgentSecretsScrubber, MergesOverlapsUnderTheLongerLabel) {
  const struct {
    std::vector<AgentSecretFinding> input;
    std::vector<AgentSecretFinding> merged;
    const char* reason;
  } cases[] = {
      {{}, {}, "nothing"},
      {{finding("a", 0, 5), finding("b", 5, 5)}, {finding("b", 5, 5), finding("a", 0, 5)}, "touching stay two"},
      {{finding("a", 0, 4), finding("b", 2, 10)}, {finding("b", 0, 12)}, "the longer names the join"},
      {{finding("a", 0, 10), finding("b", 2, 3)}, {finding("a", 0, 10)}, "one inside another"},
      {{finding("a", 3, 4), finding("b", 3, 4)}, {finding("a", 3, 4)}, "a tie keeps the earlier"},
      {{finding("short", 0, 3), finding("long", 0, 9)}, {finding("long", 0, 9)}, "at one place the longer first"},
      {{finding("a", 0, 4), finding("b", 3, 4), finding("c", 6, 10)}, {finding("c", 0, 16)}, "a chain"},
      {{finding("a", 20, 2), finding("b", 0, 2), finding("c", 10, 2)},
       {finding("a", 20, 2), finding("c", 10, 2), finding("b", 0, 2)}, "descending places"},
  };
  for (const auto& row : cases) EXPECT_EQ(AgentSecretsScrubber::mergeOverlapping(row.input), row.merged) << row.reason;
}

}  // namespace
}  // namespace vorlix
