/*
 * Drives the bridge through real Unix sockets, with client and server on one thread. The client
 * connects and writes first, the kernel holds the connection and bytes, and running the manual
 * queue then lets the bridge accept, read, answer and close. Only after that does the client read,
 * so the order of these steps matters. Other tests cover the socket's path and who owns its file:
 * a dead process, another listener or this bridge.
 */
#include "agent/mcp/AgentMCPServerBridge.h"

#include <sys/socket.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/BundleIdentifier.h"
#include "base/Fnv1a.h"
#include "base/UnixSocket.h"
#include "base/testing/LogCapture.h"
#include "base/testing/ManualMainQueue.h"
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

  // A Linux socket address holds a path of at most 108 bytes, so 120 letters are too long before
  // the folder and file name are even added.
  const std::string deep = "/" + std::string(120, 'd');
  environment.variables["XDG_DATA_HOME"] = deep;
  const std::string full = deep + "/vorlix/" + name;
  // The fallback name begins with a hash of the full path, which tells apart the sockets of
  // different data folders that share one runtime folder.
  EXPECT_EQ(AgentMCPServerBridge::socketURL(environment), folder.path() / "vorlix" / (fnv1a32(full) + "-" + name));
}

// The id is pasted in as JSON text, so a string id must be passed with its quotes.
std::string unavailable(std::string_view id) {
  return R"({"jsonrpc":"2.0","id":)" + std::string(id) +
         R"(,"error":{"code":-32000,"message":"The MCP server is not available in this build."}})" + "\n";
}

class AgentMCPServerBridgeTest : public ::testing::Test {
 protected:
  // The socket in a folder that does not exist yet.
  std::filesystem::path socket() const { return folder.path() / "data" / "mcp-server.sock"; }

  AgentMCPServerBridge& started() {
    bridge.startAtLaunch();
    EXPECT_TRUE(bridge.isBound());
    return bridge;
  }

  // What the bridge sends back, to the end of the connection.
  std::string exchange(std::string_view request, bool endsWriting = false) {
    // Connecting succeeds before the bridge has accepted anything, because the listening socket's
    // backlog takes the connection.
    auto client = UnixSocketClient::connect(socket().string(), 5.0);
    EXPECT_TRUE(client.has_value());
    if (!client) return {};
    EXPECT_TRUE(writeAll(client->get(), request));
    // Closes only the writing half: the bridge reads an end of input, yet its reply can still come
    // back.
    if (endsWriting) ::shutdown(client->get(), SHUT_WR);
    queue.runUntilIdle();
    // Reading to the end finishes because the bridge closes the connection once it has answered.
    return readAll(client->get()).value_or("(read failed)");
  }

  // Declared before the defaults and the bridge, which both use it. Members are destroyed in
  // reverse order, and the bridge's destructor still unwatches its descriptors on this queue.
  testing::ManualMainQueue queue;
  testing::TemporaryFolder folder;
  Defaults defaults{folder.path() / "config", queue};
  AgentMCPServerBridge bridge{socket(), defaults, queue};
};

// The id is echoed with its type, and is null when the line is no JSON, no object or has no id.
// Two lines sent together get two replies in order on one connection, while an empty connection
// gets none.
TEST_F(AgentMCPServerBridgeTest, EachRequestLineIsAnsweredWithTheUnavailableErrorThenTheConnectionEnds) {
  const struct {
    std::string_view request;
    bool endsWriting;
    std::string expected;
  } cases[] = {
      {"{\"jsonrpc\":\"2.0\",\"id\":7,\"method\":\"x\"}\n", false, unavailable("7")},
      {"{\"jsonrpc\":\"2.0\",\"id\":\"seven\",\"method\":\"x\"}\n", false, unavailable("\"seven\"")},
      {"{\"jsonrpc\":\"2.0\",\"method\":\"notify\"}\n", false, unavailable("null")},
      {"not json\n", false, unavailable("null")},
      {"[7]\n", false, unavailable("null")},
      {"{\"id\":1}\n{\"id\":2}\n", false, unavailable("1") + unavailable("2")},
      // The last line may lack its line feed when the client stops writing.
      {"{\"id\":3}", true, unavailable("3")},
      {"", true, ""},
  };
  started();
  for (const auto& [request, endsWriting, expected] : cases) {
    EXPECT_EQ(exchange(request, endsWriting), expected) << request;
  }
  // Binding and serving leave the published state alone: `isRunning` stays false and `clientCount`
  // 0, though the bridge holds the socket and has answered clients.
  EXPECT_EQ(bridge.state.get(), AgentMCPServerBridge::State{});
}

TEST_F(AgentMCPServerBridgeTest, ALineArrivingInPiecesIsAnsweredOnceWhole) {
  started();
  auto client = UnixSocketClient::connect(socket().string(), 5.0);
  ASSERT_TRUE(client.has_value());
  ASSERT_TRUE(writeAll(client->get(), "{\"jsonrpc\":\"2.0\","));
  // Makes the bridge read the first piece by itself. Without this run both pieces would arrive in
  // one read, and keeping a partial line would go untested.
  queue.runUntilIdle();
  ASSERT_TRUE(writeAll(client->get(), "\"id\":9}\n"));
  queue.runUntilIdle();
  EXPECT_EQ(readAll(client->get()), unavailable("9"));
}

TEST_F(AgentMCPServerBridgeTest, ASecondInstanceSeesTheSocketLiveUntilStopRemovesIt) {
  EXPECT_FALSE(UnixSocketClient::probe(socket().string()));
  started();
  // The queue has not run since the bind, so listening alone is enough for the socket to count as
  // live.
  EXPECT_TRUE(UnixSocketClient::probe(socket().string()));
  EXPECT_EQ(UnixSocketClient::peerProcessID(socket().string()), ::getpid());
  queue.runUntilIdle();

  bridge.stop();
  EXPECT_FALSE(bridge.isBound());
  EXPECT_FALSE(std::filesystem::exists(socket()));
  EXPECT_FALSE(UnixSocketClient::probe(socket().string()));
}

TEST_F(AgentMCPServerBridgeTest, AStaleSocketFileIsReplaced) {
  std::filesystem::create_directories(socket().parent_path());
  {
    // Bound and never served, as a process that died leaves it.
    const FileDescriptor dead(::socket(AF_UNIX, SOCK_STREAM, 0));
    const sockaddr_un address = *makeUnixSocketAddress(socket().string());
    ASSERT_EQ(::bind(dead.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  }
  // Closing a bound socket does not remove its file, and binding to an existing path fails, so the
  // start below succeeds only if the stale file is cleared first.
  ASSERT_TRUE(std::filesystem::exists(socket()));
  started();
  EXPECT_EQ(UnixSocketClient::peerProcessID(socket().string()), ::getpid());
}

TEST_F(AgentMCPServerBridgeTest, ASocketAnotherCopyHoldsIsLoggedAndLeftToIt) {
  std::filesystem::create_directories(socket().parent_path());
  // Held until the test ends, so the path is being served both when the bridge starts and when it
  // stops.
  const auto other = SocketListener::listen(socket().string(), 16);
  ASSERT_TRUE(other.has_value());
  const AgentMCPServerBridge::State before = bridge.state.get();
  const testing::LogCapture log;

  bridge.startAtLaunch();
  EXPECT_FALSE(bridge.isBound());
  EXPECT_THAT(log.lines(), ::testing::ElementsAre("error (AgentMCPServerBridge): the MCP socket is not bound: "
                                                  "Another process is already serving " +
                                                  socket().string() + "."));
  EXPECT_EQ(bridge.state.get(), before);

  // The bridge's listener never became valid, so closeAll() skips the unlink, which goes by path
  // and would otherwise remove the other listener's file.
  bridge.stop();
  EXPECT_TRUE(UnixSocketClient::probe(socket().string())) << "stop leaves another copy's socket alone";
}

TEST_F(AgentMCPServerBridgeTest, TheStateSaysTheServerIsUnavailableWhenTheSettingAsksForIt) {
  const struct {
    std::optional<bool> setting;
    AgentMCPServerBridge::State expected;
  } cases[] = {
      {std::nullopt, {}},
      {false, {}},
      {true, {.lastError = "The MCP server is not available in this build.", .exposureEnabled = true}},
  };
  // The cases share one set of defaults and a value once set stays, so the unset case has to come
  // first.
  for (const auto& [setting, expected] : cases) {
    if (setting) defaults.set("vorlix.agent.mcpServerEnabled", *setting);
    // The setting is read only in the constructor, so each case needs a new bridge; the fixture's
    // was made before any value was set.
    const AgentMCPServerBridge fresh(socket(), defaults, queue);
    EXPECT_EQ(fresh.state.get(), expected);
  }
}

}  // namespace
}  // namespace vorlix
