/*
 * Exercises the model lookups against a loopback HTTP server, from parsing a reply to caching and
 * publishing it. `FakeOllama` gives one fixed answer to each request and records what it received,
 * so the tests can prove from the request count whether the cache answered. Cache ages are
 * simulated by passing time points to `modelInfo`; only the slow-server test waits in real time.
 * The cache and the published facts are shared by the whole process, so the tests use distinct
 * model names to keep out of each other's way. Facts reach the published map only once the main
 * queue has been run.
 */
#include "agent/providers/LocalModelFacts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "agent/providers/OllamaClient.h"
#include "base/MainQueue.h"
#include "base/testing/BlockingWait.h"
#include "base/testing/ManualMainQueue.h"
#include "net/HTTPSession.h"
#include "net/OwnedURLSession.h"
#include "net/testing/LoopbackServer.h"

namespace vorlix {
namespace {

using nlohmann::json;
using testing::LoopbackConnection;
using testing::LoopbackServer;
using namespace std::chrono_literals;
using Clock = OllamaModelInfoCache::Clock;

std::string httpReply(int status, const std::string& body) {
  return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: application/json\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// An Ollama server on 127.0.0.1: each path's status and body, and the
// request lines it was sent.
class FakeOllama {
 public:
  FakeOllama(int status, json body, std::chrono::milliseconds delay = 0ms)
      : server_([this, status, body = body.dump(), delay](LoopbackConnection& connection) {
          const std::string request = connection.readRequest();
          {
            // The request is recorded before the delay, so it is counted even when the client
            // gives up waiting. The lock is released before the sleep, leaving `requests()` free
            // to read meanwhile.
            const std::scoped_lock guard(lock_);
            requests_.push_back(request);
          }
          std::this_thread::sleep_for(delay);
          connection.write(httpReply(status, body));
        }) {}

  std::string url() const { return server_.url("/"); }
  std::vector<std::string> requests() const {
    const std::scoped_lock guard(lock_);
    return requests_;
  }

 private:
  mutable std::mutex lock_;
  std::vector<std::string> requests_;
  // Declared last so that it is built after, and destroyed before, the lock and the list its
  // handler uses.
  LoopbackServer server_;
};

const json qwenShow = json::parse(R"({"model_info": {"general.architecture": "qwen3", "qwen3.context_length": 262144},
                                      "parameters": "num_ctx 32768", "capabilities": ["completion", "tools"]})");

class LocalModelFactsTest : public ::testing::Test {
 protected:
  std::shared_ptr<HTTPSession> session = HTTPSession::make(standardProviderSessionConfiguration());
  testing::ManualMainQueue queue;
};

TEST(OllamaModelInfo, TheShowReplyGivesTheWindowsAndTools) {
  struct Case {
    const char* reply;
    OllamaModelInfo expected;
  };
  // Each row isolates one rule. In the first, the architecture's own key beats "a.context_length",
  // which sorts earlier; in the fourth, the unusable "a" key ends the fallback before "b" is
  // reached. The parameter rows cover wide blanks, "\r\n", U+2028, a missing value and one that is
  // no number.
  const Case cases[] = {
      {R"({"model_info": {"general.architecture": "qwen3", "qwen3.context_length": 262144, "a.context_length": 5}})",
       {262144, {}, {}}},
      {R"({"model_info": {"llama.context_length": 8192}})", {8192, {}, {}}},
      {R"({"model_info": {"general.architecture": "qwen3", "qwen3.context_length": 0}})", {}},
      {R"({"model_info": {"general.architecture": "x", "a.context_length": "many", "b.context_length": 9}})", {}},
      {R"({"model_info": []})", {}},
      {R"({"parameters": "stop \"<|im_end|>\"\nnum_ctx                 16384"})", {{}, 16384, {}}},
      {R"({"parameters": "num_ctx 0\r\ntemperature 0.7\u2028num_ctx\t4096"})", {{}, 4096, {}}},
      {R"({"parameters": "num_ctx\nnum_ctx 2048"})", {{}, 2048, {}}},
      {R"({"parameters": "num_ctx\nnum_ctx x12"})", {}},
      {R"({"parameters": 12})", {}},
      {R"({"capabilities": ["completion"]})", {{}, {}, false}},
      {R"({"capabilities": ["completion", "tools"]})", {{}, {}, true}},
      {R"({"capabilities": ["Tools"]})", {{}, {}, false}},
      {R"({"capabilities": ["tools", 3]})", {}},
      {R"({})", {}},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(OllamaClient::modelInfoFromShow(json::parse(each.reply)), each.expected) << each.reply;
  }
}

TEST(OllamaModelInfo, TheLoadedContextOfTheFirstMatchingEntry) {
  struct Case {
    const char* reply;
    const char* model;
    std::optional<std::int64_t> expected;
  };
  // Names match after normalising: letter case is ignored, and "llama3" equals "llama3:latest".
  // The second row matches through "model" although "name" differs, and the third shows that a
  // zero length in the first match is not made up for by the next entry.
  const Case cases[] = {
      {R"({"models": [{"name": "Qwen3:8B", "context_length": 8192}]})", "qwen3:8b", 8192},
      {R"({"models": [{"name": "other", "model": "llama3", "context_length": 4096}]})", "llama3:latest", 4096},
      {R"({"models": [{"name": "qwen3:8b", "context_length": 0}, {"name": "qwen3:8b", "context_length": 8192}]})",
       "qwen3:8b", std::nullopt},
      {R"({"models": [{"name": "qwen3:14b", "context_length": 8192}]})", "qwen3:8b", std::nullopt},
      {R"({"models": {"name": "qwen3:8b"}})", "qwen3:8b", std::nullopt},
      {R"({})", "qwen3:8b", std::nullopt},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(OllamaClient::parseLoadedContextLength(json::parse(each.reply), each.model), each.expected)
        << each.reply;
  }
}

TEST_F(LocalModelFactsTest, TheShowRequestPostsTheNameAsGiven) {
  const FakeOllama server(200, qwenShow);
  EXPECT_EQ(OllamaClient::showModel(server.url(), "Qwen3:8B", *session), (OllamaModelInfo{262144, 32768, true}));
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1U);
  EXPECT_TRUE(requests[0].starts_with("POST /api/show HTTP/1.1\r\n")) << requests[0];
  // The body carries the capital letters as given; the normalised form serves only for keys and
  // comparisons.
  EXPECT_TRUE(requests[0].ends_with(R"({"model":"Qwen3:8B"})")) << requests[0];
  EXPECT_NE(requests[0].find("Content-Type: application/json\r\n"), std::string::npos);

  // No body makes the request a GET. The fake ignores the path, so the same JSON comes back.
  EXPECT_EQ(OllamaClient::fetchJSONObject(server.url() + "api/ps", std::nullopt, *session), qwenShow);
  EXPECT_TRUE(server.requests().at(1).starts_with("GET /api/ps HTTP/1.1\r\n"));
}

TEST_F(LocalModelFactsTest, AFailedLookupIsAskedAgainAfterAMinuteAGoodOneAfterTenMinutes) {
  struct Case {
    int status;
    json body;
    Clock::duration quiet;
    Clock::duration again;
  };
  // `quiet` is an age at which the entry must still answer, `again` one at which the server must
  // be asked anew. The array row is a 200 reply that still counts as a failure, so it expires
  // after 60 seconds and not after 600.
  const Case cases[] = {
      {404, json::object({{"error", "model not found"}}), 59s, 60s},
      {200, json::array({1}), 30s, 61s},
      {200, qwenShow, 599s, 600s},
  };
  int model = 0;
  for (const Case& each : cases) {
    const FakeOllama server(each.status, each.body);
    // A new name for each row keeps the shared cache from answering with an earlier row's entry.
    const std::string name = "cached-" + std::to_string(++model);
    const Clock::time_point start = Clock::now();
    const auto first = OllamaClient::modelInfo(server.url(), name, *session, start);
    EXPECT_EQ(first.has_value(), each.status == 200 && each.body.is_object());
    EXPECT_EQ(OllamaClient::modelInfo(server.url(), name, *session, start + each.quiet), first);
    EXPECT_EQ(server.requests().size(), 1U) << name;
    OllamaClient::modelInfo(server.url(), name, *session, start + each.again);
    EXPECT_EQ(server.requests().size(), 2U) << name;
  }
}

TEST_F(LocalModelFactsTest, AnsweredLookupsArePublishedUnderTheNormalisedNameAndEqualOnesWakeNoOne) {
  const FakeOllama server(200, qwenShow);
  int notices = 0;
  const auto observing = LocalModelFacts::shared().entries.changed.connect([&](const auto&) { ++notices; });
  const Clock::time_point start = Clock::now();
  OllamaClient::modelInfo(server.url(), " Published:8B", *session, start);
  // The lookup only queues the publication; the map can be read for it after the queue has run.
  queue.runUntilIdle();
  EXPECT_EQ(LocalModelFacts::shared().entries.get().at("published:8b"), (LocalModelFacts::Entry{262144, true}));
  OllamaClient::modelInfo(server.url(), "published:8b", *session, start + 1s);
  queue.runUntilIdle();
  EXPECT_EQ(notices, 1) << "the cached answer was republished without a change";

  // Marking changes only the cache, so the test publishes the result itself through `record`.
  const OllamaModelInfo marked =
      OllamaModelInfoCache::shared().markToolsUnsupported(server.url(), "Published:8B", start + 2s);
  EXPECT_EQ(marked, (OllamaModelInfo{262144, 32768, false}));
  LocalModelFacts::shared().record("Published:8B", marked);
  EXPECT_EQ(LocalModelFacts::shared().entries.get().at("published:8b"), (LocalModelFacts::Entry{262144, false}));
  // At 601 seconds the first fetch would have expired, but the mark was stamped at 2 seconds and
  // is only 599 seconds old. The count below stays at one request.
  EXPECT_EQ(OllamaClient::modelInfo(server.url(), "published:8b", *session, start + 601s), marked)
      << "the mark lasts from its own time";
  EXPECT_EQ(server.requests().size(), 1U);
  // A model without a cached entry gets unknown windows with tools refused, and no request is sent
  // for it.
  EXPECT_EQ(OllamaModelInfoCache::shared().markToolsUnsupported(server.url(), "never-asked", start),
            (OllamaModelInfo{{}, {}, false}));
}

TEST_F(LocalModelFactsTest, ASlowServerGivesNoFactsWithinThreeSeconds) {
  const FakeOllama server(200, qwenShow, 4000ms);
  const auto began = std::chrono::steady_clock::now();
  EXPECT_EQ(OllamaClient::modelInfo(server.url(), "slow:1b", *session), std::nullopt);
  // The limit lies between the 3 second deadline and the server's 4 second delay, so waiting for
  // the real reply would fail the test.
  EXPECT_LT(std::chrono::steady_clock::now() - began, 3800ms);
  EXPECT_EQ(OllamaClient::modelInfo(server.url(), "slow:1b", *session), std::nullopt);
  EXPECT_EQ(server.requests().size(), 1U) << "the failure is cached";
}

TEST_F(LocalModelFactsTest, RefreshSendsNothingForABlankNameOrACompatibleEndpoint) {
  const FakeOllama server(200, qwenShow);
  testing::blockingWait(LocalModelFacts::shared().refresh(" \t\n", server.url()), queue);
  // The "v1" path resolves to a compatible endpoint, which has no native lookup.
  testing::blockingWait(LocalModelFacts::shared().refresh("refreshed:1b", server.url() + "v1"), queue);
  EXPECT_TRUE(server.requests().empty());
  // Here "api/chat" is recognised as native and the blanks around the name are dropped before it
  // is sent.
  testing::blockingWait(LocalModelFacts::shared().refresh(" refreshed:1b\n", server.url() + "api/chat"), queue);
  // The lookup posts its facts separately from the coroutine's completion, so the queue is drained
  // before the map is read.
  queue.runUntilIdle();
  ASSERT_EQ(server.requests().size(), 1U);
  EXPECT_TRUE(server.requests()[0].ends_with(R"({"model":"refreshed:1b"})"));
  EXPECT_EQ(LocalModelFacts::shared().entries.get().at("refreshed:1b"), (LocalModelFacts::Entry{262144, true}));
}

}  // namespace
}  // namespace vorlix
