// The kitty keyboard flag stack, driven through CSI > u, < u, = u and
// queried with CSI ? u.

#include "terminal/KittyKeyboard.h"

#include <gtest/gtest.h>

#include "terminal/TestStream.h"

namespace nimbrel::terminal {
namespace {

// One run on a fresh terminal: the whole input is fed at once, and the replies to its queries are
// compared as one joined string, so a missing or extra reply fails too.
struct FlagsCase {
  std::string name;
  std::string input;
  std::string replies;  // every query's "ESC [ ? flags u", in order
};

class KittyKeyboardStream : public ::testing::TestWithParam<FlagsCase> {};

TEST_P(KittyKeyboardStream, Replies) {
  StreamTerminal t;
  // Comes before the feed, as the queries are answered while the input is read.
  t.handler().record();
  t.feed(GetParam().input);
  EXPECT_EQ(t.handler().replies, GetParam().replies);
}

// Both ends are included, and each value differs, so a later query tells which push is current.
std::string pushes(int from, int to) {
  std::string bytes;
  for (int flags = from; flags <= to; ++flags) bytes += "\x1b[>" + std::to_string(flags) + "u";
  return bytes;
}

// In the ninth-push case, flags 1 to 7 go to indexes 1 to 7, 8 goes to index 0 and 9 replaces 1 at
// index 1. One pop shows 8, six more step back to index 2 and show 2, and the next lands on index
// 1, already cleared when 9 was popped. The set cases work on bits: 5 with 3 added is 7, and 7
// with 5 removed is 2. The names become test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, KittyKeyboardStream,
    ::testing::Values(
        FlagsCase{"StartsAtZero", "\x1b[?u", "\x1b[?0u"},
        FlagsCase{"PushThenPop", "\x1b[>5u\x1b[?u\x1b[<u\x1b[?u", "\x1b[?5u\x1b[?0u"},
        FlagsCase{"PushWithoutParameterPushesZero", "\x1b[>5u\x1b[>u\x1b[?u\x1b[<u\x1b[?u", "\x1b[?0u\x1b[?5u"},
        FlagsCase{"PushWithSeveralParametersPushesZero", "\x1b[>5u\x1b[>3;4u\x1b[?u", "\x1b[?0u"},
        FlagsCase{"PushAbove31Refused", "\x1b[>5u\x1b[>32u\x1b[?u\x1b[<u\x1b[?u", "\x1b[?5u\x1b[?0u"},
        FlagsCase{"Push31Kept", "\x1b[>31u\x1b[?u", "\x1b[?31u"},
        FlagsCase{"PopZeroDoesNothing", "\x1b[>5u\x1b[<0u\x1b[?u", "\x1b[?5u"},
        FlagsCase{"PopTwo", "\x1b[>1u\x1b[>2u\x1b[>3u\x1b[<2u\x1b[?u", "\x1b[?1u"},
        FlagsCase{"PopWithSeveralParametersPopsOnce", "\x1b[>1u\x1b[>2u\x1b[<2;2u\x1b[?u", "\x1b[?1u"},
        FlagsCase{"PopNineClearsAll", pushes(1, 5) + "\x1b[<9u\x1b[?u\x1b[>u\x1b[<u\x1b[?u", "\x1b[?0u\x1b[?0u"},
        // Eight entries in a ring: the ninth push overwrites the first, and
        // popping past the seven others reaches the cleared entry.
        FlagsCase{"NinthPushOverwritesTheOldest",
                  pushes(1, 9) + "\x1b[?u\x1b[<u\x1b[?u\x1b[<6u\x1b[?u\x1b[<u\x1b[?u\x1b[<u\x1b[?u",
                  "\x1b[?9u\x1b[?8u\x1b[?2u\x1b[?0u\x1b[?0u"},
        FlagsCase{"PopOnEmptyWrapsToZeros", "\x1b[<u\x1b[?u\x1b[>7u\x1b[?u", "\x1b[?0u\x1b[?7u"},
        FlagsCase{"SetReplaces", "\x1b[>5u\x1b[=10u\x1b[?u\x1b[=3;1u\x1b[?u", "\x1b[?10u\x1b[?3u"},
        FlagsCase{"SetAddsBits", "\x1b[=5u\x1b[=3;2u\x1b[?u", "\x1b[?7u"},
        FlagsCase{"SetRemovesBits", "\x1b[=7u\x1b[=5;3u\x1b[?u", "\x1b[?2u"},
        FlagsCase{"SetWithoutParameterClears", "\x1b[=7u\x1b[=u\x1b[?u", "\x1b[?0u"},
        FlagsCase{"SetAbove31Refused", "\x1b[=7u\x1b[=32u\x1b[?u", "\x1b[?7u"},
        FlagsCase{"SetWithUnknownHowRefused", "\x1b[=7u\x1b[=1;4u\x1b[=1;0u\x1b[?u", "\x1b[?7u"},
        FlagsCase{"SetActsOnTheCurrentEntryOnly", "\x1b[=1u\x1b[>2u\x1b[=4;2u\x1b[?u\x1b[<u\x1b[?u",
                  "\x1b[?6u\x1b[?1u"},
        FlagsCase{"EachScreenHasItsOwn", "\x1b[>5u\x1b[?1049h\x1b[?u\x1b[>3u\x1b[?1049l\x1b[?u", "\x1b[?0u\x1b[?5u"}),
    [](const auto& info) { return info.param.name; });

// Three sequences end in the same final byte here; only the one without a marker may touch the
// cursor.
TEST(KittyKeyboardStream, QueryWithoutWritePtyIsSilentAndPlainCsiURestoresTheCursor) {
  StreamTerminal t;
  // Moves to row 2, column 3, saves, goes home, queries, then restores. Parameters count from 1
  // and the cursor from 0, hence x 2 and y 1.
  t.feed("\x1b[2;3H\x1b[s\x1b[H\x1b[?u\x1b[u");
  EXPECT_EQ(t.screen().cursor.x, 2);
  EXPECT_EQ(t.screen().cursor.y, 1);
}

}  // namespace
}  // namespace nimbrel::terminal
