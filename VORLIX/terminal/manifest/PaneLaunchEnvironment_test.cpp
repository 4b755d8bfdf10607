/*
 * Checks the variables a pane is given, how they merge with configured ones, and the hooks that
 * apply them and clean up after a closed pane. The last test covers the socket token by itself,
 * with the source of random bytes replaced so that both of its forms can be compared exactly or by
 * pattern.
 */
#include "terminal/manifest/PaneLaunchEnvironment.h"

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <regex>

#include <gtest/gtest.h>

#include "base/testing/ManualMainQueue.h"
#include "bridge/PaneHooks.h"
#include "bridge/SurfaceConfiguration.h"
#include "platform/MCPServerSocket.h"
#include "terminal/TerminalEventLog.h"
#include "terminal/manifest/PaneSocketInfo.h"
#include "terminal/manifest/SurfaceManifestStore.h"

namespace vorlix {
namespace {

TEST(PaneLaunchEnvironment, TellsAPaneItsIdAndTheWayBackToTheApplication) {
  const UUID pane;
  const PaneLaunchEnvironment::Variables variables = PaneLaunchEnvironment::variables(pane);
  EXPECT_EQ(variables.at("VORLIX_SURFACE_ID"), pane.string());
  EXPECT_EQ(variables.at("VORLIX_SHELL_INTEGRATION"), "1");
  EXPECT_EQ(variables.at("VORLIX_SOCKET_PATH"), mcpServerSocketPath(Environment::process()).string());
  EXPECT_TRUE(variables.at("VORLIX_SOCKET_PATH").ends_with(".sock"));
  // Two hexadecimal digits for each of 32 bytes make the 64.
  EXPECT_TRUE(std::regex_match(variables.at("VORLIX_SOCKET_TOKEN"), std::regex("[0-9a-f]{64}")));
  EXPECT_EQ(variables.at("VORLIX_EVENTS_LOG"), TerminalEventLog::eventsFilePath().string());
  EXPECT_EQ(std::filesystem::path(variables.at("VORLIX_BIN")), std::filesystem::canonical("/proc/self/exe"));
  // The count includes VORLIX_BIN, which is present because the running test's link can be read. A
  // new variable has to be counted here.
  EXPECT_EQ(variables.size(), 6u);
  // One token and one log for every pane of a launch.
  const PaneLaunchEnvironment::Variables other = PaneLaunchEnvironment::variables(UUID());
  EXPECT_EQ(other.at("VORLIX_SOCKET_TOKEN"), variables.at("VORLIX_SOCKET_TOKEN"));
  EXPECT_EQ(other.at("VORLIX_EVENTS_LOG"), variables.at("VORLIX_EVENTS_LOG"));
  EXPECT_NE(other.at("VORLIX_SURFACE_ID"), variables.at("VORLIX_SURFACE_ID"));
}

// The pane's own id gives way to the configured "mine", and a name unknown to the application,
// EDITOR, is left alone.
TEST(PaneLaunchEnvironment, AVariableTheConfigurationSetsKeepsItsValue) {
  const UUID pane;
  SurfaceConfiguration configuration;
  configuration.environmentVariables = {{"VORLIX_SURFACE_ID", "mine"}, {"EDITOR", "vi"}};
  PaneLaunchEnvironment::apply(configuration, pane);
  // The expected map starts from the full set, so the comparison also shows that the variables not
  // configured were added.
  PaneLaunchEnvironment::Variables expected = PaneLaunchEnvironment::variables(pane);
  expected["VORLIX_SURFACE_ID"] = "mine";
  expected["EDITOR"] = "vi";
  EXPECT_EQ(configuration.environmentVariables, expected);
}

TEST(PaneLaunchEnvironment, NewPanesGetTheirVariablesAndClosedOnesLoseTheirManifests) {
  testing::ManualMainQueue queue;
  PaneHooks hooks;
  const std::vector<Connection> following = followPaneManifests(hooks);
  const UUID pane;
  // One variable is set beforehand to "0", so the hook is seen both to fill in what is missing and
  // to keep what is there.
  PaneHooks::EnvironmentVariables environment = {{"VORLIX_SHELL_INTEGRATION", "0"}};
  hooks.paneEnvironment.emit(pane, environment);
  EXPECT_EQ(environment.at("VORLIX_SURFACE_ID"), pane.string());
  EXPECT_EQ(environment.at("VORLIX_SHELL_INTEGRATION"), "0");

  // The write has to succeed first; otherwise the missing manifest after closing would prove
  // nothing.
  ASSERT_TRUE(SurfaceManifestStore::shared().write(pane, {{"title", AgentJSONValue::string("t")}},
                                                   SurfaceManifestSource::explicit_, false));
  hooks.surfaceClosed.emit(pane);
  EXPECT_EQ(SurfaceManifestStore::shared().existingManifest(pane), nullptr);
}

TEST(PaneSocketToken, IsHexadecimalFromRandomBytesElseTwoIdsWithoutHyphens) {
  const auto counting = [](std::span<std::uint8_t> bytes) {
    // The product wraps at 256: byte 28 is 252, or "fc", and byte 29 is 261 - 256 = 5, written
    // "05" with its leading zero.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 9);
    return true;
  };
  EXPECT_EQ(makeLocalToken(counting), "0009121b242d363f48515a636c757e879099a2abb4bdc6cfd8e1eaf3fc050e17");
  const std::string fallback = makeLocalToken([](std::span<std::uint8_t>) { return false; });
  // Each id gives 32 upper-case digits once its hyphens are gone. The fixed 4 is the version digit
  // of a random UUID, the thirteenth in each half.
  EXPECT_TRUE(std::regex_match(fallback, std::regex("[0-9A-F]{12}4[0-9A-F]{19}[0-9A-F]{12}4[0-9A-F]{19}"))) << fallback;
  // Two calls with the default source must differ, so a token is not a constant.
  EXPECT_NE(makeLocalToken(), makeLocalToken());
}

}  // namespace
}  // namespace vorlix
