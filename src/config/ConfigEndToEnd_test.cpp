// A file that sets every key, loaded as a user's file is and written back.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "config/Config.h"
#include "config/ConfigFormat.h"
#include "input/TestWriters.h"
#include "platform/TestEnvironment.h"
#include "support/ConfigTesting.h"

namespace nimbrel::config {
namespace {

const std::string fixtures = NIMBREL_FIXTURES_DIR "/config/";

std::string contentsOf(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(ConfigEndToEnd, AFileSettingEveryKeyLoadsCleanlyAndWritesItsGoldenText) {
  const std::string path = fixtures + "every-key.nimbrel";
  platform::testing::TestEnvironment environment;
  environment.variables["HOME"] = "/home/tester";

  auto config = Config::makeDefault().value();
  ASSERT_TRUE(config->loadFile(path, environment));
  EXPECT_THAT(testing::diagnosticLines(*config), ::testing::IsEmpty());

  input::testing::StringWriter written;
  ASSERT_TRUE(formatConfig(*config, written));
  const std::string golden = fixtures + "every-key.golden";
  // NIMBREL_UPDATE_GOLDEN=1 rewrites the golden file after a deliberate change.
  if (const char* update = std::getenv("NIMBREL_UPDATE_GOLDEN"); update != nullptr && std::string(update) == "1") {
    std::ofstream(golden, std::ios::binary) << written.text;
  }
  EXPECT_EQ(written.text, contentsOf(golden));
}

}  // namespace
}  // namespace nimbrel::config
