#include "net/ProviderUsageRecorder.h"

#include <gtest/gtest.h>

#include "base/testing/LogCapture.h"

namespace vorlix {
namespace {

// One test: the stand-in is the process's until a recorder is installed.
TEST(ProviderUsageRecorder, TheStandInKeepsNothingAndSaysSoOnceThenAnInstalledOneHears) {
  const std::map<std::string, std::string> headers{{"anthropic-ratelimit-requests-remaining", "4"}};
  const auto now = std::chrono::system_clock::now();
  {
    const testing::LogCapture log;
    recordProviderUsage("Anthropic", headers, now);
    recordProviderUsage("OpenAI", headers, now);
    // Two responses were recorded, yet the once flag lets through a single line.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("provider usage limits need the account subsystem; not recorded"),
              std::string::npos);
  }
  std::vector<std::string> labels;
  installProviderUsageRecorder(
      [&](std::string_view label, const std::map<std::string, std::string>& seen, std::chrono::system_clock::time_point) {
        labels.emplace_back(label);
        EXPECT_EQ(seen, headers);
      });
  recordProviderUsage("Gemini", headers, now);
  // The installed lambda refers to locals of this test, so it must be gone before they are.
  installProviderUsageRecorder(nullptr);
  // The two earlier labels are not replayed to the new recorder.
  EXPECT_EQ(labels, std::vector<std::string>{"Gemini"});
}

}  // namespace
}  // namespace vorlix
