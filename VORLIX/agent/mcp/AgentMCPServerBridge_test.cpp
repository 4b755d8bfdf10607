#include "agent/mcp/AgentMCPServerBridge.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "base/BundleIdentifier.h"
#include "base/Fnv1a.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

TEST(AgentMCPServerBridge, TheSocketIsInTheDataFolderAndFitsAnAddress) {
  const testing::TemporaryFolder folder;
  Environment environment;
  environment.user = ::getuid();
  environment.variables["XDG_RUNTIME_DIR"] = folder.path().string();
  const std::string name = "mcp-server" + instanceSuffix() + ".sock";

  environment.variables["XDG_DATA_HOME"] = "/data";
  EXPECT_EQ(AgentMCPServerBridge::socketURL(environment), std::filesystem::path("/data/vorlix") / name);

  const std::string deep = "/" + std::string(120, 'd');
  environment.variables["XDG_DATA_HOME"] = deep;
  const std::string full = deep + "/vorlix/" + name;
  EXPECT_EQ(AgentMCPServerBridge::socketURL(environment), folder.path() / "vorlix" / (fnv1a32(full) + "-" + name));
}

}  // namespace
}  // namespace vorlix
