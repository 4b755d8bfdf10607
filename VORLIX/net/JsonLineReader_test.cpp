/*
 * Exercises the line reader from whole bodies down to single-byte chunks, and the surrogate repair
 * on its own. The helpers fill and finish a stream before reading it, so these tests need no
 * second thread, and they collect the objects as dumped text for easy comparison. Tests that need
 * an unfinished or failed body drive the stream directly. The others cover the pending limit, a
 * stop by the handler and independence from chunk boundaries.
 */
#include "net/JsonLineReader.h"

#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace vorlix::StreamingHTTP {
namespace {

struct Reading {
  std::expected<JsonReadEnd, StreamFailure> end;
  std::vector<std::string> objects;  // each dumped, keys sorted
  bool cancelledAfter = false;       // the reader left the rest unread
};

// Feeds the body in the given pieces, as a transfer would, then reads it.
Reading readPieces(const std::vector<std::string>& pieces, LineMode mode,
                   std::optional<std::string_view> mime = std::nullopt) {
  auto [stream, writer] = ByteStream::make(1 << 30);
  for (const auto& piece : pieces) writer.append(piece);
  // Without this mark the reader would not see a regular end of body after the last piece.
  writer.finish();
  Reading reading{JsonReadEnd::endOfBody, {}, false};
  reading.end = forEachJSONObject(stream, mime, mode, [&](nlohmann::json&& object) {
    reading.objects.push_back(object.dump());
    return true;
  });
  return reading;
}

Reading read(const std::string& body, LineMode mode, std::optional<std::string_view> mime = std::nullopt) {
  return readPieces({body}, mode, mime);
}

// One body with the mode to read it in, the dumped objects expected in order, and how the reading
// should end.
struct LineCase {
  const char* name;
  std::string body;
  LineMode mode;
  std::vector<std::string> objects;
  JsonReadEnd end;
};

TEST(JsonLineReader, ReadsTheFramingsOfStreamedReplies) {
  const auto sse = LineMode::serverSentEvents;
  const auto raw = LineMode::rawLines;
  const LineCase cases[] = {
      {"data with and without a space", "data:{\"a\":1}\n\ndata: {\"a\":2}\n\n", sse, {"{\"a\":1}", "{\"a\":2}"},
       JsonReadEnd::endOfBody},
      {"tabs and spaces around", "data: \t {\"a\":1} \t\n\n", sse, {"{\"a\":1}"}, JsonReadEnd::endOfBody},
      {"other fields and comments ignored",
       "event: message_start\nid: 7\n: keep-alive\ndata: {\"a\":1}\n\n", sse, {"{\"a\":1}"}, JsonReadEnd::endOfBody},
      {"a field is data only at the line's start", " data: {\"a\":1}\nDATA: {\"a\":2}\n\n", sse, {},
       JsonReadEnd::endOfBody},
      {"carriage returns", "data: {\"a\":1}\r\n\r\ndata: {\"b\":\r2}\r\n", sse, {"{\"a\":1}", "{\"b\":2}"},
       JsonReadEnd::endOfBody},
      {"one object over two data lines", "data: {\"a\":\ndata: 1}\n\n", sse, {"{\"a\":1}"}, JsonReadEnd::endOfBody},
      {"a blank line discards the remainder", "data: {\"a\":\n\ndata: 1}\n\n", sse, {}, JsonReadEnd::endOfBody},
      {"done stops the reading", "data: {\"a\":1}\n\ndata: [DONE]\n\ndata: {\"b\":2}\n", sse, {"{\"a\":1}"},
       JsonReadEnd::done},
      {"not an object is skipped", "data: [1,2]\n\ndata: \"text\"\n\ndata: {\"a\":1}\n", sse, {"{\"a\":1}"},
       JsonReadEnd::endOfBody},
      {"raw lines without a final line feed", "{\"a\":1}\n  {\"b\":2}  \nnot json\n{\"c\":3}", raw,
       {"{\"a\":1}", "{\"b\":2}", "{\"c\":3}"}, JsonReadEnd::endOfBody},
      {"raw lines do not join", "{\"a\":\n1}\n", raw, {}, JsonReadEnd::endOfBody},
      {"a lone high surrogate", "data: {\"t\":\"x\\ud83dy\"}\n", sse, {"{\"t\":\"x\xEF\xBF\xBDy\"}"},
       JsonReadEnd::endOfBody},
      {"a lone low surrogate", "{\"t\":\"\\udc00\"}\n", raw, {"{\"t\":\"\xEF\xBF\xBD\"}"}, JsonReadEnd::endOfBody},
      {"a paired surrogate stays", "data: {\"t\":\"\\ud83d\\ude00\"}\n", sse, {"{\"t\":\"\xF0\x9F\x98\x80\"}"},
       JsonReadEnd::endOfBody},
      {"an escaped backslash is no escape", "{\"t\":\"\\\\ud800\"}\n", raw, {"{\"t\":\"\\\\ud800\"}"},
       JsonReadEnd::endOfBody},
  };
  for (const auto& test : cases) {
    const Reading reading = read(test.body, test.mode);
    // The assertion guards the dereference of end on the next line.
    ASSERT_TRUE(reading.end) << test.name;
    EXPECT_EQ(*reading.end, test.end) << test.name;
    EXPECT_EQ(reading.objects, test.objects) << test.name;
  }
}

TEST(JsonLineReader, AJsonBodyIsHandedOverWholeOnce) {
  // The body spans several lines, none of which is an object by itself, so it is found only when
  // parsed as a whole.
  const Reading reading = read("{\n  \"error\": {\"message\": \"overloaded\"}\n}\n", LineMode::serverSentEvents,
                               "application/json");
  EXPECT_EQ(reading.end, JsonReadEnd::endOfBody);
  EXPECT_EQ(reading.objects, std::vector<std::string>{"{\"error\":{\"message\":\"overloaded\"}}"});
  // Without that type the same body is read as events, and gives nothing.
  EXPECT_TRUE(read("{\n  \"a\": 1\n}\n", LineMode::serverSentEvents).objects.empty());
}

TEST(JsonLineReader, DoneLeavesTheRestUnread) {
  auto [stream, writer] = ByteStream::make();
  writer.append("data: {\"a\":1}\n\ndata: [DONE]\n\n");
  int objects = 0;
  const auto end = forEachJSONObject(stream, std::nullopt, LineMode::serverSentEvents, [&](nlohmann::json&&) {
    ++objects;
    return true;
  });
  // The body has not finished: the reader returned without waiting for it.
  EXPECT_EQ(end, JsonReadEnd::done);
  EXPECT_EQ(objects, 1);
}

// One event of three data lines whose joined payload ("{"a": [", "1 ]",
// "}" and two line feeds) is `total` bytes and parses only when whole.
std::string eventOfPendingSize(std::size_t total) {
  // The three payloads take first + 6, total - 9 - first and 1 bytes; with the two joining line
  // feeds that makes total. The 11 subtracted below is the count of bytes that are not padding.
  // The padding sits inside the brackets and braces, where trimming does not reach it.
  const std::size_t first = total / 2;
  return "data: {\"a\":" + std::string(first, ' ') + "[\ndata: 1" + std::string(total - 11 - first, ' ') +
         "]\ndata: }\n\ndata: {\"b\":2}\n";
}

TEST(JsonLineReader, PendingDataBeyondFourMebibytesIsDiscarded) {
  // At the limit the joined event still parses. One byte more and it is discarded when its third
  // line is added, yet the next event is read as usual.
  EXPECT_EQ(read(eventOfPendingSize(kMaxPendingBytes), LineMode::serverSentEvents).objects,
            (std::vector<std::string>{"{\"a\":[1]}", "{\"b\":2}"}));
  EXPECT_EQ(read(eventOfPendingSize(kMaxPendingBytes + 1), LineMode::serverSentEvents).objects,
            std::vector<std::string>{"{\"b\":2}"});
}

TEST(JsonLineReader, StreamFailuresEndTheReading) {
  auto [stream, writer] = ByteStream::make();
  // The second data line is cut off before its line feed, so the failure arrives while a line is
  // still being collected; the error is returned and the partial line is not handled.
  writer.append("data: {\"a\":1}\n\ndata: {\"b\"");
  writer.fail({TransportErrorCode::networkConnectionLost, "cut"});
  const auto end = forEachJSONObject(stream, std::nullopt, LineMode::serverSentEvents,
                                     [](nlohmann::json&&) { return true; });
  ASSERT_FALSE(end);
  // StreamFailure can also hold a cancellation, in which case std::get would throw and fail the
  // test.
  EXPECT_EQ(std::get<TransportError>(end.error()).code, TransportErrorCode::networkConnectionLost);
}

TEST(JsonLineReader, AHandlerStopsTheReading) {
  int seen = 0;
  // Two objects in a row do not parse as one, so the buffer is read line by line, and the second
  // line must not reach the handler.
  const auto end = forEachJSONObjectInData("{\"a\":1}\n{\"a\":2}\n", LineMode::rawLines, [&](nlohmann::json&&) {
    ++seen;
    return false;
  });
  EXPECT_EQ(end, JsonReadEnd::stoppedByHandler);
  EXPECT_EQ(seen, 1);
}

TEST(JsonLineReader, AnyChunkingGivesTheSameObjects) {
  // The fixture mixes CRLF and plain line feeds, a comment, and a delta object split over two data
  // lines. Its text holds an ordinary escape, a surrogate pair and a lone surrogate, so joining
  // and repair have to work together.
  const std::string fixture =
      "event: message_start\r\ndata: {\"type\":\"message_start\",\"n\":1}\r\n\r\n"
      ": ping\n"
      "data: {\"type\":\"delta\",\n"
      "data:  \"text\":\"h\\u00e9\\ud83d\\ude00 \\ud800\"}\n\n"
      "data:{\"type\":\"stop\"}\n\n"
      "data: [DONE]\n\n";
  // Reading the fixture in one piece sets the reference; its count and end are asserted first, so
  // that the comparisons below cannot pass on empty results.
  const Reading whole = read(fixture, LineMode::serverSentEvents);
  ASSERT_EQ(whole.objects.size(), 3u);
  ASSERT_EQ(whole.end, JsonReadEnd::done);
  std::vector<std::string> bytes;
  // One byte per piece puts a chunk boundary at every possible place, including inside CRLF,
  // "data:" and the escapes.
  for (const char byte : fixture) bytes.emplace_back(1, byte);
  EXPECT_EQ(readPieces(bytes, LineMode::serverSentEvents).objects, whole.objects);
  // The fixed seed repeats the same cuts on each run with the same library, so a failing round can
  // be reproduced.
  std::mt19937 random(20240501);
  for (int round = 0; round < 200; ++round) {
    std::vector<std::string> pieces;
    std::size_t at = 0;
    while (at < fixture.size()) {
      const std::size_t length = std::uniform_int_distribution<std::size_t>(1, 40)(random);
      // The drawn length may run past the end; substr shortens the last piece, and at then exceeds
      // the size and ends the loop.
      pieces.push_back(fixture.substr(at, length));
      at += length;
    }
    const Reading reading = readPieces(pieces, LineMode::serverSentEvents);
    EXPECT_EQ(reading.objects, whole.objects) << round;
    EXPECT_EQ(reading.end, whole.end) << round;
  }
}

TEST(JsonLineReader, RepairReplacesOnlyUnpairedEscapesAndBadBytes) {
  EXPECT_EQ(repairLoneSurrogates("\"\\ud800\""), "\"\\uFFFD\"");
  // The escape after a lone high half is complete in itself and must survive.
  EXPECT_EQ(repairLoneSurrogates("\"\\ud800\\u0041\""), "\"\\uFFFD\\u0041\"");
  EXPECT_EQ(repairLoneSurrogates("\"\\ud83d\\ude00\""), "\"\\ud83d\\ude00\"");
  // Four characters that are not hex digits and a backslash at the very end are no surrogates and
  // pass through unchanged.
  EXPECT_EQ(repairLoneSurrogates("\"\\u00e9\\uZZZZ\\"), "\"\\u00e9\\uZZZZ\\");
  // The literal is split because "b" is a hex digit and would otherwise be taken into the \xFF
  // escape.
  EXPECT_EQ(repairLoneSurrogates("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
  // Valid JSON is not enough: a top-level array gives no object.
  EXPECT_EQ(parseJSONObject("[1]"), std::nullopt);
  EXPECT_EQ(parseJSONObject("{\"a\":\"\\ud800\"}")->at("a"), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace vorlix::StreamingHTTP
