/*
 * Feeds in-memory streams through their writers and checks what the readers return or leave
 * behind.
 */
#include "net/ResponseBody.h"

#include <thread>

#include <gtest/gtest.h>

namespace vorlix::StreamingHTTP {
namespace {

TEST(ResponseBody, CollectsEveryChunkOrTheFailure) {
  auto [stream, writer] = ByteStream::make(64);
  std::string sent;
  // The numbers 0 to 1999 make 10 + 180 + 2700 + 4000 = 6890 bytes, sent below as 984 pieces of
  // seven and one of two.
  for (int i = 0; i < 2000; ++i) sent += std::to_string(i);
  // Writing on another thread lets collectBody read while the body is still arriving.
  std::thread producer([writer, sent] {
    for (std::size_t at = 0; at < sent.size(); at += 7) writer.append(std::string_view(sent).substr(at, 7));
    writer.finish();
  });
  EXPECT_EQ(collectBody(stream), sent);
  producer.join();

  auto [cut, cutWriter] = ByteStream::make();
  // These bytes arrive before the failure, but collectBody drops them and returns just the error.
  cutWriter.append("partial");
  cutWriter.fail({TransportErrorCode::networkConnectionLost, "cut"});
  const auto body = collectBody(cut);
  ASSERT_FALSE(body);
  EXPECT_EQ(std::get<TransportError>(body.error()).code, TransportErrorCode::networkConnectionLost);
}

TEST(ResponseBody, DiscardingStopsAtItsLimit) {
  auto [stream, writer] = ByteStream::make(1 << 20);
  for (int i = 0; i < 100; ++i) writer.append(std::string(1024, 'x'));
  EXPECT_TRUE(discardBody(stream, 64 * 1024));
  // What lies past the limit was left unread.
  std::size_t left = 0;
  // Gives the loop below an end to find.
  writer.finish();
  while (auto chunk = stream.next()) {
    if (!*chunk) break;
    left += (*chunk)->size();
  }
  // The 64 KiB limit used up 64 of the 100 pieces.
  EXPECT_EQ(left, 36u * 1024);
}

TEST(ResponseBody, ResponseHeadersAreTheFirstValueOfEachName) {
  HTTPResponse response;
  response.headers = {{"x-ratelimit-remaining", "9"}, {"Retry-After", "3"}, {"x-ratelimit-remaining", "8"}};
  EXPECT_EQ(responseHeaders(response),
            (std::map<std::string, std::string>{{"Retry-After", "3"}, {"x-ratelimit-remaining", "9"}}));
}

}  // namespace
}  // namespace vorlix::StreamingHTTP
