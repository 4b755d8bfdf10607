#include "config/LineIterator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "config/Config.h"
#include "config/ConfigFile.h"
#include "support/ConfigTesting.h"
#include "support/TemporaryDirectory.h"

namespace nimbrel::cli::args {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using nimbrel::testing::diagnosticLines;
using nimbrel::testing::stepTexts;

struct Applied {
  std::unique_ptr<config::Config> config;
  bool skipped_mark;
};

Applied applyFile(const std::string& path, const std::string& contents, bool skip_mark = false) {
  std::ofstream(path, std::ios::binary) << contents;
  auto config = config::Config::makeDefault().value();
  platform::File file = config::file::open(path).value();
  LineIterator lines(*config, file, path);
  const bool skipped = skip_mark && lines.skipByteOrderMark();
  EXPECT_TRUE(parse(*config, lines));
  EXPECT_TRUE(lines.result());
  return {std::move(config), skipped};
}

TEST(LineIterator, LinesBecomeArguments) {
  struct Case {
    std::string contents;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {"key=value", {"--key=value"}},
      {"key= value\n", {"--key=value"}},
      {"key =value\r\n", {"--key=value"}},
      {"  key = value  \n", {"--key=value"}},
      {"key\t=\tvalue", {"--key=value"}},
      {"key = \"quoted value\"", {"--key=quoted value"}},
      {"key = \"half", {"--key=\"half"}},
      {"key = \"", {"--key=\""}},
      {"key = \"\"", {"--key="}},
      {"key = a=b", {"--key=a=b"}},
      {"key =", {"--key="}},
      {"font-thicken", {"--font-thicken"}},
      {"  # x\n#\n\n \t\r\nbackground = #123abc\n", {"--background=#123abc"}},
      {"a = 1\n\nb = 2\n", {"--a=1", "--b=2"}},
  };
  nimbrel::testing::TemporaryDirectory directory;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contents);
    EXPECT_THAT(stepTexts(*applyFile(directory / "config", c.contents).config), ElementsAreArray(c.arguments));
  }
}

TEST(LineIterator, DiagnosticsCarryTheLineCountingBlankAndCommentLines) {
  nimbrel::testing::TemporaryDirectory directory;
  const std::string path = directory / "config";
  const auto applied = applyFile(path, "# comment\n\nfont-size = big\n   \nnosuchkey = 1\n");
  EXPECT_THAT(diagnosticLines(*applied.config),
              ElementsAre(path + ":3:font-size: invalid value \"big\"", path + ":5:nosuchkey: unknown field"));
}

TEST(LineIterator, AByteOrderMarkIsSkippedOnlyAtTheStart) {
  nimbrel::testing::TemporaryDirectory directory;
  const auto marked = applyFile(directory / "a", "\xEF\xBB\xBF" "font-size = 13\n", true);
  EXPECT_TRUE(marked.skipped_mark);
  EXPECT_THAT(stepTexts(*marked.config), ElementsAre("--font-size=13"));
  EXPECT_EQ(marked.config->font_size, 13.0f);

  const auto plain = applyFile(directory / "b", "ab", true);
  EXPECT_FALSE(plain.skipped_mark);
  EXPECT_THAT(stepTexts(*plain.config), ElementsAre("--ab"));
}

TEST(LineIterator, ALineTooLongIsReportedAndTheRestStillApplies) {
  nimbrel::testing::TemporaryDirectory directory;
  const std::string path = directory / "config";
  const std::string longest = "title = " + std::string(LineIterator::max_line - 8, 'x');
  const std::string too_long = longest + "y";
  const auto applied = applyFile(path, "font-size = 13\n" + too_long + "\n" + longest + "\nfont-thicken\n");
  const std::string report = path + ":2: line too long, not applied: the limit is 4094 bytes";
  EXPECT_THAT(diagnosticLines(*applied.config), ElementsAre(report));
  EXPECT_THAT(stepTexts(*applied.config), ElementsAre("--font-size=13", "diagnostic:" + report,
                                                      "--title=" + longest.substr(8), "--font-thicken"));
  EXPECT_TRUE(applied.config->font_thicken);
}

TEST(LineIterator, ARecordWithoutAPathHasNoLocation) {
  nimbrel::testing::TemporaryDirectory directory;
  const std::string path = directory / "config";
  std::ofstream(path) << "nosuchkey = 1\n";
  auto config = config::Config::makeDefault().value();
  platform::File file = config::file::open(path).value();
  LineIterator lines(*config, file, "");
  ASSERT_TRUE(parse(*config, lines));
  EXPECT_THAT(diagnosticLines(*config), ElementsAre("nosuchkey: unknown field"));
}

}  // namespace
}  // namespace nimbrel::cli::args
