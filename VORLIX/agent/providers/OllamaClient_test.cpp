#include "agent/providers/OllamaClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "agent/providers/OpenAIClient.h"
#include "agent/testing/OpenAIClientHarness.h"
#include "agent/testing/ScriptedServer.h"
#include "base/testing/BlockingWait.h"
#include "net/testing/LoopbackServer.h"

namespace vorlix {
namespace {

using nlohmann::json;
using testing::OpenAIClientHarness;
using testing::ScriptedServer;
using testing::LoopbackConnection;
using testing::LoopbackServer;
using namespace std::chrono_literals;

TEST(OllamaClientEndpoint, PathsResolveToTheirBaseAndMode) {
  struct Case {
    const char* path;
    const char* resolved;
    bool compat;
  };
  const Case cases[] = {
      {"", "", false},
      {"/", "", false},
      {"/api/chat", "", false},
      {"/v1", "/v1", true},
      {"/v1/", "/v1", true},
      {"//v1//", "/v1", true},
      {"/v1/chat/completions", "/v1", true},
      {"/V1/Chat/Completions", "/V1", true},
      {"/proxy/api/chat", "/proxy", false},
      {"/api/chat/completions", "/api", false},
      {"/v1/api/chat", "/v1", true},
      {"/v1/chat/completions/extra", "/v1/chat/completions/extra", false},
  };
  for (const std::string base : {"http://127.0.0.1:11434", "https://host:8443", "http://me:s%40cret@box.lan:1234"}) {
    for (const Case& each : cases) {
      EXPECT_EQ(OllamaClient::resolveEndpoint(base + each.path),
                (OllamaClient::ResolvedEndpoint{base + each.resolved, each.compat}))
          << base << each.path;
    }
  }
  // The query and fragment stay where they were.
  EXPECT_EQ(OllamaClient::resolveEndpoint("http://h:1/v1/chat/completions?k=v#f"),
            (OllamaClient::ResolvedEndpoint{"http://h:1/v1?k=v#f", true}));
}

TEST(OllamaClientEndpoint, TextThatIsNoURLStaysAsConfiguredInNativeMode) {
  for (const char* text : {"", "not a url/v1", "127.0.0.1:11434/v1", "http://h:1/v 1", "http://h:1/%zz/v1",
                           "http://h\xc3\xa9:1/v1", "://h/v1"}) {
    EXPECT_EQ(OllamaClient::resolveEndpoint(text), (OllamaClient::ResolvedEndpoint{text, false})) << text;
  }
}

TEST(OllamaClientEndpoint, RequestPathsJoinWithOneSlash) {
  EXPECT_EQ(OllamaClient::requestURL("http://h:1", "api/show"), "http://h:1/api/show");
  EXPECT_EQ(OllamaClient::requestURL("http://h:1/", "/api/show"), "http://h:1/api/show");
  EXPECT_EQ(OllamaClient::requestURL("http://h:1/v1", "models"), "http://h:1/v1/models");
}

TEST(OllamaClientNames, OneRuleForEveryModelName) {
  struct Case {
    const char* name;
    const char* normalized;
  };
  const Case cases[] = {
      {"Qwen3:8B", "qwen3:8b"},
      {"library/llama3", "library/llama3:latest"},
      {"localhost:5000/team/model", "localhost:5000/team/model:latest"},
      {"hf.co/Org/Model:Q4_K_M", "hf.co/org/model:q4_k_m"},
      {" Qwen3-Coder:30B ", "qwen3-coder:30b"},
      {"\tllama3\xc2\xa0", "llama3:latest"},
      {"llama3\n", "llama3\n:latest"},
      {"", ":latest"},
      {"team:v2/model", "team:v2/model:latest"},
  };
  for (const Case& each : cases) EXPECT_EQ(OllamaClient::normalizedModelName(each.name), each.normalized) << each.name;
}

class OllamaClientTest : public ::testing::Test {
 protected:
  OpenAIClientHarness harness;
};

TEST_F(OllamaClientTest, TheCompatibleClientReportsOllamaPostsToChatCompletionsAndLeavesTheSession) {
  const ScriptedServer server({ScriptedServer::jsonReply(
      200, json::parse(R"({"choices":[{"message":{"role":"assistant","content":"hi"},"finish_reason":"stop"}]})"))});
  const auto session = HTTPSession::make(standardProviderSessionConfiguration(600));
  OllamaClient client(server.url("/v1/"), OwnedURLSession{session, true}, &harness.defaults);
  client.setConcreteModelName("qwen3:8b");
  EXPECT_EQ(client.providerID(), AgentProviderID::ollama);
  EXPECT_EQ(client.credentialSource(), AgentCredentialSource::userKey);
  {
    const auto compat = client.compatChatClient();
    EXPECT_EQ(compat->providerID(), AgentProviderID::ollama);
    EXPECT_FALSE(compat->configuration().owned.ownsSession);
    EXPECT_EQ(compat->configuration().owned.session, session);
    const auto reply = OpenAIClient::sendOnceWith(compat->configuration(), OpenAIClientHarness::model("local"), "S",
                                                  "U", 50, nullptr);
    EXPECT_EQ(reply, "hi");
  }
  const auto seen = server.requests();
  ASSERT_EQ(seen.size(), 1U);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].path, "/v1/chat/completions");
  EXPECT_EQ(seen[0].body["model"], "qwen3:8b");
  EXPECT_FALSE(seen[0].headers.value("Authorization"));

  HTTPRequest request;
  request.url = server.url("/");
  EXPECT_TRUE(session->send(request).has_value()) << "the compatible client left the session usable";
}

TEST_F(OllamaClientTest, AnOwningClientCancelsItsRunningTransferAndALendingOneDoesNot) {
  std::atomic<bool> release = false;
  LoopbackServer server([&](LoopbackConnection& connection) {
    connection.readRequest();
    while (!release.load()) std::this_thread::sleep_for(5ms);
    connection.write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
  });
  HTTPRequest request;
  request.url = server.url("/api/tags");

  auto owning = std::make_unique<OllamaClient>(server.url(""), OwnedURLSession{HTTPSession::make(standardProviderSessionConfiguration(600)), true},
                                               &harness.defaults);
  const auto session = owning->owned().session;
  auto running = std::async(std::launch::async, [&] { return session->send(request).has_value(); });
  while (server.connections() < 1) std::this_thread::sleep_for(5ms);
  owning.reset();
  ASSERT_EQ(running.wait_for(5s), std::future_status::ready);
  EXPECT_FALSE(running.get()) << "the transfer was cancelled";

  release = true;
  const auto lent = HTTPSession::make(standardProviderSessionConfiguration(600));
  auto borrower = std::make_unique<OllamaClient>(server.url(""), OwnedURLSession{lent, false}, &harness.defaults);
  borrower.reset();
  EXPECT_TRUE(lent->send(request).has_value());
}

TEST_F(OllamaClientTest, ChatSaysItIsNotAvailableYet) {
  OllamaClient client("http://127.0.0.1:9", OwnedURLSession{HTTPSession::make(standardProviderSessionConfiguration()), true},
                      &harness.defaults);
  const AgentFailure unavailable(AgentError(AgentError::Other{"Local model chat is not available in this version."}));
  auto stream = client.streamReply(OpenAIClientHarness::model("qwen3:8b"), {}, {}, {}, 100);
  EXPECT_EQ(stream.next(), std::unexpected(unavailable));
  EXPECT_EQ(testing::blockingWait(client.sendOnce(OpenAIClientHarness::model("qwen3:8b"), "s", "u", 10), harness.queue),
            std::unexpected(unavailable));
}

}  // namespace
}  // namespace vorlix
