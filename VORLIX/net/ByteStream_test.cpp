/*
 * Exercises the ByteStream pair, a reader and a writer over one shared buffer, with no network
 * involved. The tests play the transfer by calling append, finish and fail, and play the consumer
 * by calling next, cancel or by dropping the stream. Between them they pin down the chunk order,
 * when the pause and resume signals come, and how a failure or a cancellation reaches the other
 * side.
 */
#include "net/ByteStream.h"

#include <atomic>
#include <future>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace vorlix {
namespace {

std::string readAll(ByteStream& stream) {
  std::string body;
  while (auto chunk = stream.next()) {
    // Two layers: a false outer value is a failure and ends the loop, an empty inner one is the
    // normal end of the body.
    if (!*chunk) return body;
    body += **chunk;
  }
  ADD_FAILURE() << "the body failed";
  return body;
}

TEST(ByteStream, DeliversChunksInOrderThenTheEnd) {
  auto [stream, writer] = ByteStream::make();
  std::thread producer([writer] {
    for (int i = 0; i < 100; ++i) writer.append(std::to_string(i) + ",");
    writer.finish();
  });
  std::string expected;
  for (int i = 0; i < 100; ++i) expected += std::to_string(i) + ",";
  EXPECT_EQ(readAll(stream), expected);
  producer.join();
}

TEST(ByteStream, PausesAboveTheBoundAndResumesOnceDrained) {
  auto [stream, writer] = ByteStream::make(10);
  int resumed = 0;
  writer.setResumeHandler([&] { ++resumed; });
  EXPECT_FALSE(writer.append("123456"));
  // 6 bytes stay within the bound of 10; 12 exceed it. The bytes are accepted all the same, as the
  // reads below show.
  EXPECT_TRUE(writer.append("789012"));  // 12 bytes buffered
  ASSERT_EQ(stream.next().value(), "123456");
  EXPECT_EQ(resumed, 0);  // 6 left, more than half the bound
  ASSERT_EQ(stream.next().value(), "789012");
  EXPECT_EQ(resumed, 1);
  EXPECT_FALSE(writer.append("x"));
}

TEST(ByteStream, AFailureEndsTheBodyEvenWithBytesBuffered) {
  auto [stream, writer] = ByteStream::make();
  writer.append("head of the body");
  writer.fail({TransportErrorCode::networkConnectionLost, "cut"});
  // The failure comes before the 16 buffered bytes, which are not delivered.
  const auto next = stream.next();
  ASSERT_FALSE(next);
  EXPECT_EQ(next.error(), StreamFailure(TransportError{TransportErrorCode::networkConnectionLost, "cut"}));
}

TEST(ByteStream, CancelWakesAWaitingReaderAndTellsTheTransferOnce) {
  auto [stream, writer] = ByteStream::make();
  std::atomic<int> cancels = 0;
  writer.setCancelHandler([&] { ++cancels; });
  auto reader = std::async(std::launch::async, [&stream] { return stream.next(); });
  // The cancel may land before or after the reader starts to wait; next() must give the
  // cancellation in both orders.
  std::thread([&stream] { stream.cancel(); }).join();
  const auto next = reader.get();
  ASSERT_FALSE(next);
  EXPECT_EQ(next.error(), StreamFailure(StreamCanceled{}));
  stream.cancel();
  EXPECT_EQ(cancels, 1);
  EXPECT_TRUE(writer.isCancelled());
  EXPECT_FALSE(writer.append("late"));
}

TEST(ByteStream, DroppingTheReaderCancelsTheTransfer) {
  auto made = ByteStream::make();
  const ByteStreamWriter writer = made.second;
  int cancels = 0;
  writer.setCancelHandler([&] { ++cancels; });
  { const ByteStream dropped = std::move(made.first); }
  EXPECT_EQ(cancels, 1);
  EXPECT_TRUE(writer.isCancelled());
}

TEST(ByteStream, ACancelHandlerSetAfterTheCancelRunsAtOnce) {
  auto [stream, writer] = ByteStream::make();
  stream.cancel();
  int cancels = 0;
  writer.setCancelHandler([&] { ++cancels; });
  EXPECT_EQ(cancels, 1);
}

}  // namespace
}  // namespace vorlix
