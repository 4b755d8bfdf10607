/*
 * Writes settings into a temporary Defaults store and checks which address comes back and what is
 * logged. A refused setting must yield the built-in address and one line that names its key but
 * leaves out its value.
 */
#include "net/ServiceAddresses.h"

#include <gtest/gtest.h>

#include "base/Defaults.h"
#include "base/testing/LogCapture.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

struct ServiceAddressesTest : ::testing::Test {
  testing::ManualMainQueue queue;
  testing::TemporaryFolder folder;
  // Built from the folder and the queue, so it must stay declared after them; members are
  // initialised in order of declaration.
  Defaults defaults{folder.path(), queue};
};

TEST_F(ServiceAddressesTest, ASettingIsTakenOnlyWhenKeysStaySafe) {
  struct Case {
    std::optional<std::string> setting;
    std::string address;
    bool warned;
  };
  const std::string builtIn(ServiceAddresses::anthropic.builtIn);
  // Plain http passes for the three loopback forms but not for another host. The last row is
  // refused although it is https, and its text must not show up in the log.
  const Case cases[] = {
      {std::nullopt, builtIn, false},
      {"", builtIn, false},
      {"https://proxy.example.com/anthropic", "https://proxy.example.com/anthropic", false},
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080", false},
      {"http://localhost:1234/v1", "http://localhost:1234/v1", false},
      {"http://[::1]:9", "http://[::1]:9", false},
      {"http://proxy.example.com", builtIn, true},
      {"not a url", builtIn, true},
      {"https://secret-token@proxy.example.com", builtIn, true},
  };
  for (const auto& test : cases) {
    // A case without a value removes the setting, so nothing carries over from the row before.
    defaults.setOrRemoveString(test.setting, std::string(ServiceAddresses::anthropic.defaultsKey));
    // Begins after the setting is written and ends with the row, so the count belongs to this one
    // lookup.
    const testing::LogCapture log;
    EXPECT_EQ(configuredAddress(defaults, ServiceAddresses::anthropic), test.address) << test.setting.value_or("-");
    const auto lines = log.lines();
    EXPECT_EQ(lines.size(), test.warned ? 1u : 0u) << test.setting.value_or("-");
    for (const auto& line : lines) {
      EXPECT_NE(line.find("vorlix.providers.anthropic.baseURL"), std::string::npos) << line;
      // Reading the setting here relies on lines being logged only for rows that have one.
      EXPECT_EQ(line.find(*test.setting), std::string::npos) << "the value was logged: " << line;
    }
  }
}

TEST_F(ServiceAddressesTest, TheRemoteServiceAndItsManagedEndpoint) {
  // Each test gets a new fixture, so no setting exists yet and the built-in address is returned.
  EXPECT_EQ(remoteServiceBaseURL(defaults), "https://vorlix.app");
  defaults.set("vorlix.remote.baseURL", std::string("http://127.0.0.1:4000"));
  EXPECT_EQ(remoteServiceBaseURL(defaults), "http://127.0.0.1:4000");
  // This base lacks the closing slash and the next one has it; both must end up with a single
  // slash before "api".
  EXPECT_EQ(managedAnthropicMessagesURL("http://127.0.0.1:4000"),
            "http://127.0.0.1:4000/api/v1/inference/anthropic/messages");
  EXPECT_EQ(managedAnthropicMessagesURL("https://vorlix.app/"), "https://vorlix.app/api/v1/inference/anthropic/messages");
}

}  // namespace
}  // namespace vorlix
