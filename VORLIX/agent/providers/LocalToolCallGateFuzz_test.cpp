// The gate under random chunkings and random bytes: it must not crash, must
// settle a reply the same however the network cut it, and must never lose
// text: what it delivered while streaming plus what it hands back at the
// end is what was fed, unless the end turned the text into calls (and then
// nothing was delivered).

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "agent/providers/LocalToolCallGate.h"
#include "agent/testing/LocalToolCallGateFixtures.h"

namespace vorlix {
namespace {

using testing::describe;
using testing::offeredTools;

std::vector<std::string_view> randomChunks(std::string_view text, std::mt19937& random) {
  std::vector<std::string_view> chunks;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = std::min<std::size_t>(1 + random() % 9, text.size() - at);
    chunks.push_back(text.substr(at, length));
    at += length;
  }
  return chunks;
}

struct Streamed {
  std::string delivered;
  LocalToolCallGate::Outcome outcome;
};

Streamed stream(const std::vector<std::string_view>& chunks) {
  LocalToolCallGate gate(offeredTools());
  Streamed streamed;
  for (const std::string_view chunk : chunks) {
    if (const auto shown = gate.feed(chunk)) streamed.delivered += *shown;
  }
  streamed.outcome = gate.finish();
  return streamed;
}

// The text of an outcome that is not calls.
std::string handedBack(const LocalToolCallGate::Outcome& outcome) {
  if (const auto* text = std::get_if<LocalToolCallGate::Text>(&outcome)) return text->text;
  if (const auto* text = std::get_if<LocalToolCallGate::ToolLikeText>(&outcome)) return text->text;
  return {};
}

void expectNothingLost(const Streamed& streamed, std::string_view fed) {
  if (std::holds_alternative<LocalToolCallGate::Calls>(streamed.outcome)) {
    EXPECT_EQ(streamed.delivered, "") << fed;
  } else {
    EXPECT_EQ(streamed.delivered + handedBack(streamed.outcome), fed) << fed;
  }
}

TEST(LocalToolCallGateFuzz, RandomChunkingsSettleLikeTheWholeReply) {
  std::mt19937 random(233);
  for (const std::string& reply : testing::gateReplies()) {
    const Streamed whole = stream({reply});
    expectNothingLost(whole, reply);
    for (int round = 0; round < 200; ++round) {
      const Streamed chunked = stream(randomChunks(reply, random));
      ASSERT_EQ(describe(chunked.outcome), describe(whole.outcome)) << reply;
      expectNothingLost(chunked, reply);
    }
  }
}

// Bytes that steer the gate and the parser, and any byte at all.
std::string randomBytes(std::mt19937& random) {
  static constexpr std::string_view steering[] = {
      "{", "}", "[", "]", "\"", "\\", ",", ":", " ", "\n", "\r", "\t", "`", "<", ">", "|", "name", "arguments",
      "list", "\"name\": \"list\"", "<tool_call>", "[TOOL_CALLS]", "```json", "\xCC\x81", "\xE3\x80\x80"};
  std::string text;
  const int pieces = static_cast<int>(random() % 24);
  for (int at = 0; at < pieces; ++at) {
    if (random() % 3 == 0) {
      text += static_cast<char>(random() % 256);
    } else {
      text += steering[random() % std::size(steering)];
    }
  }
  return text;
}

TEST(LocalToolCallGateFuzz, RandomBytesLoseNothingWhenFinishedOrFlushed) {
  std::mt19937 random(2330);
  for (int round = 0; round < 10'000; ++round) {
    const std::string fed = randomBytes(random);
    const std::vector<std::string_view> chunks = randomChunks(fed, random);
    if (round % 2 == 0) {
      expectNothingLost(stream(chunks), fed);
      continue;
    }
    LocalToolCallGate gate(offeredTools());
    std::string delivered;
    for (const std::string_view chunk : chunks) {
      if (const auto shown = gate.feed(chunk)) delivered += *shown;
    }
    ASSERT_EQ(delivered + gate.flush().value_or(""), fed);
  }
}

}  // namespace
}  // namespace vorlix
