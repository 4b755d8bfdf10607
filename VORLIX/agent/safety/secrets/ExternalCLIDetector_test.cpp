/*
 * Checks the parts of the scanner detector that need no scanner installed: reading reports,
 * finding literal ranges, locating a program and refusing a linked scan folder. The report tests
 * run over one fixed text and compare findings as short strings. The folder tests make real files
 * and links in a temporary folder and pass in an Environment built by hand.
 */
#include "agent/safety/secrets/ExternalCLIDetector.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;

// Writes a finding as "detector kind location+length", so that a failed comparison shows readable
// text.
std::vector<std::string> described(const std::vector<AgentSecretFinding>& findings) {
  std::vector<std::string> found;
  for (const AgentSecretFinding& finding : findings) {
    found.push_back(finding.detectorID + " " + finding.kind + " " + std::to_string(finding.location) + "+" +
                    std::to_string(finding.length));
  }
  return found;
}

// The secret is 12 units long and starts at 4, 22 and 38. The key emoji before the last one takes
// two UTF-16 units, 36 and 37, so counting code points would give 37 instead.
const std::u16string scanned = u"one s3cr3t-value, two s3cr3t-value; \U0001F511s3cr3t-value";

TEST(ExternalCLIDetector, ReadsGitleaksReports) {
  // The row with one object per line fails to parse as a whole and is then read line by line,
  // without its garbage line. The array holding a 3 does parse, but fails the all-objects check
  // and, as a single line, is no object either.
  const struct {
    std::string output;
    std::vector<std::string> found;
    const char* reason;
  } cases[] = {
      {"", {}, "no output"},
      {R"([{"RuleID":"generic","Secret":"s3cr3t-value"}])",
       {"gitleaks gitleaks:generic 4+12", "gitleaks gitleaks:generic 22+12", "gitleaks gitleaks:generic 38+12"},
       "found again everywhere, after a surrogate pair too"},
      {R"([{"Secret":" s3cr3t-value\n"}])",
       {"gitleaks gitleaks:gitleaks 4+12", "gitleaks gitleaks:gitleaks 22+12", "gitleaks gitleaks:gitleaks 38+12"},
       "no rule id, a secret with blanks around it"},
      {R"([{"RuleID":7,"Secret":"two"}])", {"gitleaks gitleaks:gitleaks 18+3"}, "a rule id that is no text"},
      {R"([{"RuleID":"x","Secret":" \t\n"}])", {}, "a blank secret"},
      {R"([{"RuleID":"x","Secret":"absent"}])", {}, "a secret the text lacks"},
      {"{\"RuleID\":\"a\",\"Secret\":\"one\"}\n\n garbage\n{\"RuleID\":\"b\",\"Secret\":\"two\"}\r",
       {"gitleaks gitleaks:a 0+3", "gitleaks gitleaks:b 18+3"}, "one object per line"},
      {R"([{"RuleID":"a","Secret":"one"}, 3])", {}, "an array with a non-object is no report"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(described(ExternalCLIDetector::parseGitleaksReport(scanned, row.output)), row.found) << row.reason;
  }
}

TEST(ExternalCLIDetector, ReadsTrufflehogLines) {
  // Two lines give findings. The blank, non-JSON and array lines are dropped, and the last object
  // has a blank secret. The object without a DetectorName takes the scanner's id as its kind.
  const std::string output = "\n{\"DetectorName\":\"AWS\",\"Raw\":\"one\"}\n   \nnot json at all\n"
                             "\t{\"Raw\":\"two\"}  \r\n[1,2]\n{\"DetectorName\":\"X\",\"Raw\":\"  \"}\n";
  EXPECT_EQ(described(ExternalCLIDetector::parseTrufflehogReport(scanned, output)),
            (std::vector<std::string>{"trufflehog trufflehog:AWS 0+3", "trufflehog trufflehog:trufflehog 18+3"}));
  EXPECT_TRUE(ExternalCLIDetector::parseTrufflehogReport(scanned, "").empty());
}

TEST(ExternalCLIDetector, FindsLiteralRangesOneAfterAnother) {
  // The match at 1 is left out because it overlaps the one at 0.
  EXPECT_EQ(ExternalCLIDetector::literalRanges(u"aaaa", u"aa"), (std::vector<Utf16Range>{{0, 2}, {2, 2}}));
  EXPECT_TRUE(ExternalCLIDetector::literalRanges(u"aaaa", u"").empty());
  EXPECT_TRUE(ExternalCLIDetector::literalRanges(u"", u"a").empty());
  // The search is case-sensitive.
  EXPECT_TRUE(ExternalCLIDetector::literalRanges(u"Key", u"key").empty());
}

TEST(ExternalCLIDetector, LocatesAProgramOnPathThenInTheFixedFolders) {
  testing::TemporaryFolder folder;
  const auto program = [&](const fs::path& where, mode_t mode) {
    fs::create_directories(where);
    testing::writeFile(where / "scanner", "#!/bin/sh\n");
    ::chmod((where / "scanner").c_str(), mode);
    return where / "scanner";
  };
  const fs::path notExecutable = program(folder.path() / "first", 0644);
  const fs::path onPath = program(folder.path() / "second", 0755);
  const fs::path cargo = program(folder.path() / "home" / ".cargo" / "bin", 0755);
  // The search has to pass over the empty entries made by "::" and the file in "first", which has
  // no execute permission, to reach "second".
  Environment environment{.variables = {{"PATH", "::" + (folder.path() / "first").string() + ":" +
                                                     (folder.path() / "second").string()},
                                        {"HOME", (folder.path() / "home").string()}}};
  EXPECT_EQ(ExternalCLIDetector::locate("scanner", environment), onPath);
  // With "second" gone from PATH, the copy under HOME's .cargo/bin is next.
  environment.variables["PATH"] = (folder.path() / "first").string();
  EXPECT_EQ(ExternalCLIDetector::locate("scanner", environment), cargo);
  environment.variables.erase("HOME");
  EXPECT_EQ(ExternalCLIDetector::locate("scanner", environment), std::nullopt);
  // Needs a machine that has /usr/bin/sh and no sh in the two fixed folders searched before it.
  EXPECT_EQ(ExternalCLIDetector::locate("sh", environment), fs::path("/usr/bin/sh"));
}

TEST(ExternalCLIDetector, RefusesAScanFolderThatIsALink) {
  testing::TemporaryFolder folder;
  fs::create_directories(folder.path() / "elsewhere");
  fs::create_directories(folder.path() / "run");
  // The link's target exists, and the user below is the one running the test, so the link itself
  // is what is left to refuse.
  fs::create_directory_symlink(folder.path() / "elsewhere", folder.path() / "run" / "vorlix");
  const Environment environment{.variables = {{"XDG_RUNTIME_DIR", (folder.path() / "run").string()}},
                                .user = ::getuid()};
  EXPECT_EQ(ExternalCLIDetector::scanFolder(environment), std::nullopt);
}

}  // namespace
}  // namespace vorlix
