#include "agent/safety/secrets/AgentSecretDetectorRegistry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "agent/safety/secrets/AgentSecretsScrubber.h"
#include "agent/safety/secrets/ExternalCLIDetector.h"
#include "agent/testing/ListedAccessKeyValues.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::writeFile;

const std::string awsKey = "AKIA" + std::string(16, 'W');
const std::string vaultValue = "vault-value-0042";

// A registry over defaults and folders of its own, installed as the shared
// one; scanner scripts go in its PATH folder.
struct Registry {
  testing::TemporaryFolder folder;
  testing::ManualMainQueue queue;
  Defaults defaults{folder.path() / "config", queue};
  Environment environment{.variables = {{"PATH", (folder.path() / "bin").string()},
                                        {"HOME", (folder.path() / "home").string()},
                                        {"XDG_RUNTIME_DIR", (folder.path() / "run").string()}},
                          .user = ::getuid(),
                          .accountHome = [](uid_t) { return std::optional<std::string>(); }};
  testing::ListedAccessKeyValues vault{{vaultValue}};
  std::optional<AgentSecretDetectorRegistry> registry;

  Registry() {
    fs::create_directories(folder.path() / "bin");
    fs::create_directories(folder.path() / "run");
    ::chmod((folder.path() / "run").c_str(), 0700);
  }
  ~Registry() { AgentSecretDetectorRegistry::install(nullptr); }

  AgentSecretDetectorRegistry& make() {
    registry.emplace(defaults, environment);
    AgentSecretDetectorRegistry::install(&*registry);
    return *registry;
  }

  fs::path record() const { return folder.path() / "record"; }

  // A scanner that writes down its arguments, the mode of the file it is
  // given and of that file's folder, and how many bytes its standard input
  // holds, then prints `output`.
  void installScanner(const std::string& name, const std::string& output, std::size_t fileArgument) {
    writeFile(folder.path() / (name + ".out"), output);
    const fs::path script = folder.path() / "bin" / name;
    writeFile(script, "#!/bin/sh\n"
                      "printf '%s\\n' \"$*\" >> '" + record().string() + "'\n"
                      "file=$" + std::to_string(fileArgument) + "\n"
                      "stat -c '%a' \"$file\" \"$(dirname \"$file\")\" >> '" + record().string() + "'\n"
                      "wc -c >> '" + record().string() + "'\n"
                      "cat '" + (folder.path() / (name + ".out")).string() + "'\n");
    ::chmod(script.c_str(), 0755);
  }
};

std::vector<std::string> kinds(const std::vector<AgentSecretFinding>& findings) {
  std::vector<std::string> found;
  for (const AgentSecretFinding& finding : findings) found.push_back(finding.detectorID + "/" + finding.kind);
  return found;
}

TEST(AgentSecretDetectorRegistry, RegistersFourDetectorsAndIgnoresASecondOfAnId) {
  Registry fixture;
  AgentSecretDetectorRegistry& registry = fixture.make();
  int changes = 0;
  const Connection watching = registry.changed.connect([&] { ++changes; });
  registry.registerDetector(std::make_shared<BuiltInRegexDetector>());
  std::vector<std::string> ids;
  for (const auto& detector : registry.detectors()) ids.push_back(detector->id());
  EXPECT_EQ(ids, (std::vector<std::string>{"built-in-regex", "vault-values", "gitleaks", "trufflehog"}));
  EXPECT_EQ(changes, 0);
}

TEST(AgentSecretDetectorRegistry, WithoutStoredSwitchesRunsTheRulesAndTheVaultButNoScanner) {
  Registry fixture;
  fixture.installScanner("gitleaks", "[]", 5);
  fixture.installScanner("trufflehog", "", 5);
  AgentSecretDetectorRegistry& registry = fixture.make();
  const std::vector<AgentSecretFinding> found = registry.scan(toUtf16(awsKey + " and " + vaultValue));
  EXPECT_EQ(kinds(found), (std::vector<std::string>{"vault-values/vault-key", "built-in-regex/aws-access-key"}));
  EXPECT_FALSE(fs::exists(fixture.record()));
}

TEST(AgentSecretDetectorRegistry, RunsAScannerOnceItIsSwitchedOnAndInstalled) {
  Registry fixture;
  AgentSecretDetectorRegistry& registry = fixture.make();
  registry.setEnabled(true, "gitleaks");
  const std::u16string text = u"tok=zq7-reported-by-scanner; again zq7-reported-by-scanner, zq7-reported-by-scanner";
  EXPECT_TRUE(registry.scan(text).empty());
  fixture.installScanner("gitleaks", R"([{"RuleID":"generic-api-key","Secret":"zq7-reported-by-scanner"}])", 5);
  const std::vector<AgentSecretFinding> found = registry.scan(text);
  EXPECT_EQ(kinds(found), std::vector<std::string>(3, "gitleaks/gitleaks:generic-api-key"));
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[2].location, 4);
  EXPECT_EQ(found[2].length, 23);
  const std::string record = readFile(fixture.record()).value_or("");
  const std::string file = record.substr(record.find("--source ") + 9, record.find(" --report-format") - record.find("--source ") - 9);
  EXPECT_EQ(record, "detect --no-banner --no-git --source " + file +
                        " --report-format json --report-path /dev/stdout --exit-code 0\n600\n700\n0\n");
  // In the user's own folder, not the shared temporary one, and gone after.
  EXPECT_EQ(fs::path(file).parent_path(), fixture.folder.path() / "run" / "vorlix");
  EXPECT_TRUE(fs::path(file).filename().string().starts_with("vorlix-secret-scan-"));
  EXPECT_TRUE(fs::path(file).filename().string().ends_with(".txt"));
  EXPECT_FALSE(fs::exists(file));
}

TEST(AgentSecretDetectorRegistry, WritesTheScanFileIntoTheDataFolderWithoutARuntimeFolder) {
  Registry fixture;
  fixture.environment.variables.erase("XDG_RUNTIME_DIR");
  fixture.environment.variables["XDG_DATA_HOME"] = (fixture.folder.path() / "data").string();
  fixture.installScanner("trufflehog", R"({"DetectorName":"Custom","Raw":"zq7-reported-by-scanner"})", 5);
  AgentSecretDetectorRegistry& registry = fixture.make();
  registry.setEnabled(true, "trufflehog");
  EXPECT_EQ(kinds(registry.scan(u"x zq7-reported-by-scanner")),
            std::vector<std::string>{"trufflehog/trufflehog:Custom"});
  const std::string record = readFile(fixture.record()).value_or("");
  EXPECT_TRUE(record.starts_with("filesystem --json --no-update --no-verification " +
                                 (fixture.folder.path() / "data" / "vorlix" / "tmp").string() +
                                 "/vorlix-secret-scan-"))
      << record;
  EXPECT_TRUE(record.ends_with(".txt\n600\n700\n0\n")) << record;
  EXPECT_TRUE(fs::is_empty(fixture.folder.path() / "data" / "vorlix" / "tmp"));
}

TEST(AgentSecretDetectorRegistry, ASwitchOfAnotherKindSpoilsTheWholeDictionary) {
  Registry fixture;
  fixture.defaults.set(std::string(AgentSecretDetectorRegistry::switchesKey),
                       DefaultsValue::Dictionary{{"gitleaks", true}, {"vault-values", "no"}, {"built-in-regex", false}});
  AgentSecretDetectorRegistry& registry = fixture.make();
  EXPECT_TRUE(registry.isEnabled("built-in-regex"));
  EXPECT_TRUE(registry.isEnabled("vault-values"));
  EXPECT_FALSE(registry.isEnabled("gitleaks"));
  registry.setEnabled(false, "trufflehog");
  EXPECT_EQ(fixture.defaults.object(AgentSecretDetectorRegistry::switchesKey),
            DefaultsValue(DefaultsValue::Dictionary{{"trufflehog", false}}));
}

TEST(AgentSecretDetectorRegistry, AnnouncesASwitchAndReadsTheDefaultsAfresh) {
  Registry fixture;
  AgentSecretDetectorRegistry& registry = fixture.make();
  int changes = 0;
  const Connection watching = registry.changed.connect([&] { ++changes; });
  registry.setEnabled(false, "vault-values");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(registry.enabledDetectors().size(), 1u);
  fixture.defaults.remove(AgentSecretDetectorRegistry::switchesKey);
  EXPECT_EQ(registry.enabledDetectors().size(), 2u);
}

TEST(AgentSecretDetectorRegistry, OffTheMainThreadTheBuiltInRulesAlwaysRun) {
  Registry fixture;
  AgentSecretDetectorRegistry& registry = fixture.make();
  registry.setEnabled(false, "built-in-regex");
  const std::string text = "key " + awsKey;
  EXPECT_EQ(AgentSecretsScrubber::scrub(text), (AgentSecretsScrubber::Scrubbed{text, 0}));
  AgentSecretsScrubber::Scrubbed elsewhere;
  std::thread([&] { elsewhere = AgentSecretsScrubber::scrub(text); }).join();
  EXPECT_EQ(elsewhere, (AgentSecretsScrubber::Scrubbed{"key [REDACTED:aws-access-key]", 1}));
  // The vault's switch reaches the other threads.
  registry.setEnabled(false, "vault-values");
  std::thread([&] { elsewhere = AgentSecretsScrubber::scrub(vaultValue); }).join();
  EXPECT_EQ(elsewhere.count, 0);
}

TEST(AgentSecretDetectorRegistry, ScrubsEveryFindingWithItsMarker) {
  Registry fixture;
  fixture.make();
  const std::string token = std::string(20, 't');
  const struct {
    std::string text;
    AgentSecretsScrubber::Scrubbed scrubbed;
    const char* reason;
  } cases[] = {
      {"", {"", 0}, "an empty text"},
      {"plain words", {"plain words", 0}, "nothing found"},
      {"bad \xFF byte", {"bad \xFF byte", 0}, "unchanged bytes when nothing is found"},
      {"Authorization: Bearer " + token, {"Authorization: Bearer [REDACTED:bearer-token]", 1}, "the token only"},
      {vaultValue + "," + vaultValue + " " + vaultValue,
       {"[REDACTED:vault-key],[REDACTED:vault-key] [REDACTED:vault-key]", 3}, "each occurrence"},
      {"DB_PASSWORD=" + vaultValue + "99", {"DB_PASSWORD=[REDACTED:env-secret]", 1}, "a value inside a longer match"},
      {awsKey + "\n" + awsKey, {"[REDACTED:aws-access-key]\n[REDACTED:aws-access-key]", 2}, "two apart"},
      {"\xF0\x9F\x94\x91 " + awsKey + " \xF0\x9F\x94\x91", {"\xF0\x9F\x94\x91 [REDACTED:aws-access-key] \xF0\x9F\x94\x91", 1},
       "after a character outside the BMP"},
  };
  for (const auto& row : cases) EXPECT_EQ(AgentSecretsScrubber::scrub(row.text), row.scrubbed) << row.reason;
}

TEST(AgentSecretDetectorRegistry, PutsTouchingFindingsSideBySide) {
  int count = 0;
  const std::u16string replaced = AgentSecretsScrubber::replaceFindings(
      u"aaaabbbbcc", {{"d", "far", 9, 5}, {"d", "two", 4, 4}, {"d", "one", 0, 4}, {"d", "none", 0, 0}}, count);
  EXPECT_EQ(replaced, u"[REDACTED:one][REDACTED:two]cc");
  EXPECT_EQ(count, 2);
}

TEST(AgentSecretDetectorRegistry, ChecksOutboundArgumentsWithReferencesSetAside) {
  // None of the reference patterns may drop out unseen.
  EXPECT_EQ(AgentSecretDetectorRegistry::referencePatterns().size(), 3u);
  Registry fixture;
  fixture.make();
  const std::string secret = "\"" + awsKey + "\"";
  const struct {
    std::string tool;
    std::string input;
    bool secret;
    const char* reason;
  } cases[] = {
      {"access_key_set", R"({"value":)" + secret + "}", false, "the value of the vault's own tool"},
      {"access_key_set", R"({"name":"aws","notes":)" + secret + "}", true, "the same value under another key"},
      {"access_key_set", R"({"name":"aws","fields":{"value":)" + secret + "}}", true, "nested deeper"},
      {"run_command", R"({"value":)" + secret + "}", true, "no exemption for other tools"},
      {"run_command", R"({"command":"echo {{key:AWS_MAIN}} ${AWS_SECRET_ACCESS_KEY} $DB_PASSWORD"})", false,
       "references"},
      {"run_command", R"({"command":"export API_KEY={{ KEY: deploy }}"})", false, "a placeholder as a value"},
      {"run_command", R"({"command":"export API_KEY=${HOME}abc"})", false, "a reference before letters"},
      {"run_command", "[" + secret + "]", true, "an array whole"},
      {"access_key_set", "value " + awsKey, true, "plain text whole, no exemption"},
      {"run_command", "{}", false, "an empty object"},
      {"run_command", R"({"n":12345678901234567890,"flag":true,"none":null})", false, "numbers and flags"},
      {"run_command", "{not json " + awsKey, true, "broken JSON as text"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(AgentSecretDetectorRegistry::argumentsContainSecret(row.tool, std::string_view(row.input)), row.secret)
        << row.reason;
  }
}

TEST(AgentSecretDetectorRegistry, CollectsTextsByAscendingKey) {
  std::vector<std::string> strings;
  AgentSecretDetectorRegistry::collectStrings(
      nlohmann::json::parse(R"({"b":["x",2,null,{"z":"last","a":true}],"a":"first","c":1.5})"), strings);
  EXPECT_EQ(strings, (std::vector<std::string>{"first", "x", "2", "true", "last", "1.5"}));
}

TEST(AgentSecretDetectorRegistry, FindsFromSeveralThreadsWhileTheMainThreadSwitches) {
  Registry fixture;
  AgentSecretDetectorRegistry& registry = fixture.make();
  const std::u16string text = toUtf16("a " + awsKey + " b " + vaultValue);
  std::atomic<bool> done = false;
  std::atomic<int> wrong = 0;
  std::vector<std::thread> threads;
  for (int index = 0; index < 4; ++index) {
    threads.emplace_back([&] {
      while (!done) {
        const std::size_t count = AgentSecretDetectorRegistry::findings(text).size();
        if (count != 1 && count != 2) ++wrong;
      }
    });
  }
  for (int round = 0; round < 200; ++round) {
    registry.setEnabled(round % 2 == 0, "vault-values");
    registry.setEnabled(round % 3 == 0, "built-in-regex");
    fixture.vault.set(round % 2 == 0 ? std::vector<std::string>{vaultValue} : std::vector<std::string>{});
    fixture.queue.runUntilIdle();
  }
  done = true;
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace vorlix
