/*
 * Compares the buffer with simple models of what it should hold: a string that drops its front for
 * the scrollback, and for batches a second buffer emptied only by the flush. Text whose characters
 * depend on their position makes a wrong cut or wrap visible, and the random tests use fixed seeds
 * so that a failure repeats. The other tests walk the exact edges of the limits, the save times,
 * the batch request and the replay matching. Times are plain numbers passed in, so no test waits.
 */
#include "terminal/history/ScrollbackBuffer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace vorlix {
namespace {

using Batch = ScrollbackBuffer::HistoryBatch;
constexpr std::size_t limit = ScrollbackBuffer::scrollback_limit;

// The result only points into `text`. A temporary string given to it lives until the end of the
// full expression, which covers the `append` call around it but not a stored result.
ScrollbackBuffer::Bytes bytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Bytes that tell their positions apart: a wrong cut or a misplaced wrap shows.
std::string numbered(std::size_t count, std::size_t from = 0) {
  std::string text;
  text.reserve(count);
  // Without the i / 251 term the text would repeat every 75 bytes; with it position 251 gives 1758
  // % 75 = 33 and not 32. The characters run from '0' to 'z'.
  for (std::size_t i = from; i < from + count; ++i) text.push_back(static_cast<char>('0' + (i * 7 + i / 251) % 75));
  return text;
}

TEST(ScrollbackBuffer, KeepsExactlyTheNewestBytesAsAnArrayThatDropsItsFrontWould) {
  struct Case {
    const char* name;
    std::vector<std::size_t> chunks;
  };
  // In the third case the first two chunks leave the ring's end at 7, so the huge chunk, cut to
  // its last 262,144 bytes, is itself written in two parts. The last case writes 4,000,120 bytes
  // and passes the ring's end fifteen times.
  const Case cases[] = {
      {"one chunk past the limit", {limit + 1}},
      {"one chunk of the limit", {limit}},
      {"a huge chunk after a wrap", {limit - 3, 10, 3 * limit + 5}},
      {"the limit crossed by a small chunk", {limit - 1, 2}},
      {"many wraps", std::vector<std::size_t>(40, 100'003)},
  };
  for (const Case& c : cases) {
    ScrollbackBuffer buffer(0, false);
    std::string model;
    std::size_t written = 0;
    for (const std::size_t size : c.chunks) {
      // Numbering goes on from the bytes already written, so neighbouring chunks do not start
      // alike.
      const std::string chunk = numbered(size, written);
      written += size;
      buffer.append(bytesOf(chunk), 1);
      model += chunk;
      if (model.size() > limit) model.erase(0, model.size() - limit);
    }
    EXPECT_EQ(buffer.takeDirty(2), model) << c.name;
  }
}

TEST(ScrollbackBuffer, RandomChunksMatchTheModelAtEverySave) {
  std::mt19937 random(148);
  std::uniform_int_distribution<std::size_t> size(0, 70'000);
  ScrollbackBuffer buffer(0, false);
  std::string model;
  std::size_t written = 0;
  for (int round = 0; round < 60; ++round) {
    const std::string chunk = numbered(size(random), written);
    written += chunk.size();
    buffer.append(bytesOf(chunk), round);
    model += chunk;
    if (model.size() > limit) model.erase(0, model.size() - limit);
    // Several chunks pile up between checks, and a take must leave the ring as it was, since the
    // model is not cleared.
    if (round % 7 == 0) {
      ASSERT_EQ(buffer.takeDirty(round), model) << round;
    }
  }
}

TEST(ScrollbackBuffer, ATakeIsDueOnlyAfterNewOutput) {
  ScrollbackBuffer buffer(0, false);
  EXPECT_EQ(buffer.takeDirty(1), std::nullopt);
  buffer.append(bytesOf(""), 1);
  EXPECT_EQ(buffer.takeDirty(1), std::nullopt) << "nothing to save yet";
  buffer.append(bytesOf("a"), 2);
  EXPECT_EQ(buffer.takeDirty(3), "a");
  EXPECT_EQ(buffer.takeDirty(4), std::nullopt);
  buffer.append(bytesOf("b"), 5);
  // A save takes the whole scrollback again, not just the output since the last one.
  EXPECT_EQ(buffer.takeDirty(6), "ab");
}

TEST(ScrollbackBuffer, IsDueWhenQuietOrLongUnsaved) {
  ScrollbackBuffer buffer(100, false);
  EXPECT_FALSE(buffer.isDue(102.9, 3, 120));
  EXPECT_TRUE(buffer.isDue(103, 3, 120)) << "three quiet seconds since its creation";
  buffer.append(bytesOf("x"), 219);
  // Half a second quiet and 119.5 seconds unsaved: both just short.
  EXPECT_FALSE(buffer.isDue(219.5, 3, 120));
  EXPECT_TRUE(buffer.isDue(220, 3, 120)) << "unsaved since its creation 120 s ago";
  ASSERT_TRUE(buffer.takeDirty(220));
  buffer.append(bytesOf("y"), 221);
  // The take at 220 restarted the unsaved time, which is now 2 seconds, with 1 second of quiet.
  EXPECT_FALSE(buffer.isDue(222, 3, 120));
}

TEST(ScrollbackBuffer, HistoryRefusesWholeChunksPastItsLimitAndCountsThem) {
  ScrollbackBuffer buffer(0, true);
  const std::string mebibyte(1 << 20, 'm');
  // Eight chunks of 1 MiB fill the history to exactly its limit, which is still allowed; the next
  // single byte is refused.
  for (int i = 0; i < 8; ++i) buffer.append(bytesOf(mebibyte), 1);
  buffer.append(bytesOf("x"), 1);
  buffer.append(bytesOf(std::string(300, 'y')), 1);
  const std::optional<Batch> full = buffer.takeHistory();
  ASSERT_TRUE(full);
  EXPECT_EQ(full->bytes.size(), ScrollbackBuffer::history_limit);
  EXPECT_EQ(full->dropped, 301);

  buffer.append(bytesOf("after"), 2);
  EXPECT_EQ(buffer.takeHistory(), (Batch{"after", 0})) << "the count starts again after a hand-over";
  EXPECT_EQ(buffer.takeHistory(), std::nullopt);
}

TEST(ScrollbackBuffer, AChunkThatWouldPassTheLimitLeavesEarlierOnesWhole) {
  ScrollbackBuffer buffer(0, true);
  const std::string almost(ScrollbackBuffer::history_limit - 10, 'a');
  buffer.append(bytesOf(almost), 1);
  buffer.append(bytesOf(std::string(11, 'b')), 1);
  // Ten bytes are left after the refused eleven, and this chunk fits them exactly: a refusal does
  // not close the history to smaller chunks.
  buffer.append(bytesOf(std::string(10, 'c')), 1);
  const std::optional<Batch> batch = buffer.takeHistory();
  ASSERT_TRUE(batch);
  EXPECT_EQ(batch->bytes, almost + std::string(10, 'c'));
  EXPECT_EQ(batch->dropped, 11);
}

// Batches handed over between flushes change when history leaves the
// buffer, never what is kept or lost: against a buffer whose history only
// the flush takes, over random chunks and flushes.
TEST(ScrollbackBuffer, BatchesKeepAndLoseWhatTheFlushAloneWould) {
  std::mt19937 random(214);
  std::uniform_int_distribution<std::size_t> size(0, 3 << 20);
  ScrollbackBuffer batched(0, true);
  ScrollbackBuffer flushedOnly(0, true);
  std::string handed;
  std::int64_t dropped = 0;
  const auto add = [&](std::optional<Batch> batch) {
    if (!batch) return;
    handed += batch->bytes;
    dropped += batch->dropped;
  };
  std::size_t asked = 0;
  std::size_t written = 0;
  for (int round = 0; round < 400; ++round) {
    // The shift goes through 0, 3, 6 and 9, so the largest possible chunk falls from 3 MiB to 384
    // KiB, 48 KiB and 6 KiB. This mixes chunks that reach a batch alone with ones that only add up
    // to it.
    const std::string chunk = numbered(size(random) >> (round % 4 * 3), written);
    written += chunk.size();
    flushedOnly.append(bytesOf(chunk), 1);
    if (batched.append(bytesOf(chunk), 1)) {
      ++asked;
      EXPECT_FALSE(batched.append(bytesOf(""), 1)) << "asked once until taken";
      // In every third round the request is left unanswered. It then stands until the flush, so
      // this also covers history that waits in spite of a request.
      if (round % 3 != 0) add(batched.takeBatch());
    }
    // Both buffers are flushed in the same round, as the 8 MiB are counted from there. The batches
    // and this last hand-over together must equal the single hand-over of the other buffer.
    if (round % 25 == 24) {
      add(batched.takeHistory());
      const std::optional<Batch> flushed = flushedOnly.takeHistory();
      ASSERT_EQ(handed, flushed ? flushed->bytes : std::string()) << round;
      ASSERT_EQ(dropped, flushed ? flushed->dropped : 0) << round;
      handed.clear();
      dropped = 0;
    }
  }
  // Without enough requests the two buffers would have been used alike and the comparison would
  // prove little.
  EXPECT_GT(asked, 20U) << "the chunks reached batches";
}

TEST(ScrollbackBuffer, ABatchIsAskedForAtOneMebibyteOfPendingHistory) {
  ScrollbackBuffer buffer(0, true);
  EXPECT_FALSE(buffer.append(bytesOf(std::string(ScrollbackBuffer::history_batch - 1, 'a')), 1));
  EXPECT_TRUE(buffer.append(bytesOf("b"), 1));
  EXPECT_FALSE(buffer.append(bytesOf("c"), 1)) << "already asked";
  const std::optional<Batch> batch = buffer.takeBatch();
  ASSERT_TRUE(batch);
  // The "c" that came after the request is in the batch too: a hand-over takes whatever is pending
  // by then.
  EXPECT_EQ(batch->bytes.size(), ScrollbackBuffer::history_batch + 1);
  EXPECT_FALSE(buffer.append(bytesOf(std::string(ScrollbackBuffer::history_batch - 1, 'd')), 1));
  EXPECT_TRUE(buffer.append(bytesOf("e"), 1)) << "a new batch once the last was taken";
  ScrollbackBuffer off(0, false);
  EXPECT_FALSE(off.append(bytesOf(std::string(ScrollbackBuffer::history_batch, 'f')), 1)) << "no history, no batch";
}

TEST(ScrollbackBuffer, ReplayedBytesComingBackStayOutOfTheHistory) {
  struct Case {
    const char* name;
    std::string replay;
    std::vector<std::string> chunks;
    std::string history;
  };
  // In the fourth case "ab" matches and X does not, so matching ends there; X and the whole next
  // "abc" are history, although the replay had "cabc" left.
  const Case cases[] = {
      {"the replay whole, then new output", "old\r\n", {"old\r\n", "new"}, "new"},
      {"the replay across chunks", "abcdef", {"ab", "cd", "ef", "g"}, "g"},
      {"new output in the chunk that ends the replay", "abc", {"abcxyz"}, "xyz"},
      {"after a difference later replay bytes count", "abcabc", {"abX", "abc"}, "Xabc"},
      {"a difference at the first byte", "abc", {"zabc", "abc"}, "zabcabc"},
      {"the replay used up: equal bytes are output", "ab", {"ab", "ab"}, "ab"},
  };
  for (const Case& c : cases) {
    ScrollbackBuffer buffer(0, true);
    buffer.setReplay(c.replay);
    for (const std::string& chunk : c.chunks) buffer.append(bytesOf(chunk), 1);
    const std::optional<Batch> batch = buffer.takeHistory();
    EXPECT_EQ(batch ? batch->bytes : std::string(), c.history) << c.name;
  }
}

TEST(ScrollbackBuffer, WithoutHistoryTheReplayIsIgnoredAndTheScrollbackKeepsEverything) {
  ScrollbackBuffer buffer(0, false);
  // Ignored because history is off at this moment; switching it on afterwards does not bring the
  // replay back.
  buffer.setReplay("old");
  buffer.setRecordsHistory(true);
  buffer.append(bytesOf("old"), 1);
  EXPECT_EQ(buffer.takeHistory(), (Batch{"old", 0})) << "nothing was stripped";
  EXPECT_EQ(buffer.takeDirty(2), "old");
}

TEST(ScrollbackBuffer, SwitchingHistoryOffForgetsWhatWasPending) {
  ScrollbackBuffer buffer(0, true);
  buffer.setReplay("abc");
  buffer.append(bytesOf("ab"), 1);
  // The first x differs from the "c" still expected, which ends the matching, and the chunk is one
  // byte over the limit, so all of it is counted as dropped.
  buffer.append(bytesOf(std::string(ScrollbackBuffer::history_limit + 1, 'x')), 1);
  buffer.setRecordsHistory(false);
  buffer.append(bytesOf("during"), 2);
  buffer.setRecordsHistory(true);
  // A remaining dropped count alone would give a batch with no bytes, so nothing at all here shows
  // that the count was forgotten too.
  EXPECT_EQ(buffer.takeHistory(), std::nullopt);
  buffer.append(bytesOf("c"), 3);
  EXPECT_EQ(buffer.takeHistory(), (Batch{"c", 0})) << "the old replay no longer matches";
}

}  // namespace
}  // namespace vorlix
