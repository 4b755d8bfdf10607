#include "config/KeyDocs.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "config/Config.h"
#include "config/TestEntryLines.h"

namespace nimbrel::config {
namespace {

// Each text is plain ASCII lines of at most 78 bytes, without carriage
// returns or a final line feed, so that it prints as written anywhere.
TEST(KeyDocs, EveryTextKeepsToThePlainLineForm) {
  for (std::size_t i = 0; i < key_count; ++i) {
    const auto text = keyDoc(Key(i));
    if (!text) continue;
    SCOPED_TRACE(keyName(Key(i)));
    ASSERT_FALSE(text->empty());
    EXPECT_FALSE(text->ends_with('\n'));
    std::size_t line_start = 0;
    for (std::size_t at = 0; at <= text->size(); ++at) {
      if (at == text->size() || (*text)[at] == '\n') {
        EXPECT_LE(at - line_start, 78u) << text->substr(line_start, at - line_start);
        line_start = at + 1;
        continue;
      }
      const unsigned char c = (*text)[at];
      EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "byte " << int(c) << " at " << at;
    }
  }
}

// An indented "key = value" line is an example a user may copy into a file:
// the field parser must take it.
TEST(KeyDocs, EveryExampleIsAnEntryTheParserTakes) {
  const std::regex example("^    ([a-z0-9-]+) = (.*)$");
  for (std::size_t i = 0; i < key_count; ++i) {
    const auto text = keyDoc(Key(i));
    if (!text) continue;
    SCOPED_TRACE(keyName(Key(i)));
    std::size_t start = 0;
    while (start <= text->size()) {
      const std::size_t end = std::min(text->find('\n', start), text->size());
      const std::string line(text->substr(start, end - start));
      start = end + 1;
      std::smatch match;
      if (!std::regex_match(line, match, example)) continue;
      std::unique_ptr<Config> config = Config::makeDefault().value();
      const std::string value = match[2].str();
      EXPECT_TRUE(config->parseField(match[1].str(), testing::asFileReaderGivesIt(value))) << line;
    }
  }
}

}  // namespace
}  // namespace nimbrel::config
