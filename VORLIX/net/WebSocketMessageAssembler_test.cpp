/*
 * Pushes hand-made frames in sequence and compares both the returned frame and the state kept
 * between pushes. Each assembler test makes its own assembler, so the order of pushes matters only
 * within a test. The last test runs the opcode lookup over all byte values.
 */
#include "net/WebSocketMessageAssembler.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlix {
namespace {

using Op = WebSocketOpcode;

WebSocketFrame frame(bool fin, Op opcode, std::string_view payload) {
  return {.fin = fin, .opcode = opcode, .payload = WebSocketBytes(payload.begin(), payload.end())};
}

TEST(WebSocketMessageAssembler, ControlFramesPassThroughAnOpenMessage) {
  WebSocketMessageAssembler assembler(100);
  EXPECT_EQ(assembler.push(frame(false, Op::text, "Hel")).value(), std::nullopt);
  EXPECT_EQ(assembler.push(frame(true, Op::ping, "p")).value(), frame(true, Op::ping, "p"));
  // The result takes its opcode from the first fragment, not from the continuation, and the ping
  // has left "Hel" untouched.
  EXPECT_EQ(assembler.push(frame(true, Op::continuation, "lo")).value(), frame(true, Op::text, "Hello"));
  EXPECT_EQ(assembler.pendingOpcode(), std::nullopt);
  EXPECT_EQ(assembler.push(frame(true, Op::binary, "whole")).value(), frame(true, Op::binary, "whole"));
}

TEST(WebSocketMessageAssembler, OutOfOrderFramesFailAndChangeNothing) {
  WebSocketMessageAssembler assembler(100);
  const auto lone = assembler.push(frame(true, Op::continuation, "x"));
  ASSERT_FALSE(lone.has_value());
  EXPECT_EQ(lone.error(), WebSocketError{WebSocketError::UnexpectedContinuation{}});
  ASSERT_TRUE(assembler.push(frame(false, Op::text, "a")).has_value());
  // A new data frame fails here even though it is itself a fragment.
  const auto second = assembler.push(frame(false, Op::text, "b"));
  ASSERT_FALSE(second.has_value());
  EXPECT_EQ(second.error(), WebSocketError{WebSocketError::InterleavedFragment{Op::text}});
  EXPECT_EQ(second.error().description(), "text started while a fragment was open");
  EXPECT_EQ(assembler.pendingOpcode(), Op::text);
  EXPECT_EQ(assembler.pending(), WebSocketBytes{'a'});
}

TEST(WebSocketMessageAssembler, AMessageMayReachTheLimitButNotPassIt) {
  WebSocketMessageAssembler assembler(6);
  // 3 + 3 bytes reach the limit of 6 exactly, which passes because only a larger total is refused.
  ASSERT_TRUE(assembler.push(frame(false, Op::binary, "abc")).has_value());
  ASSERT_TRUE(assembler.push(frame(false, Op::continuation, "def")).has_value());
  const auto over = assembler.push(frame(true, Op::continuation, "g"));
  ASSERT_FALSE(over.has_value());
  // The extra parentheses keep the macro from splitting its argument at the comma between 7 and 6.
  EXPECT_EQ(over.error(), (WebSocketError{WebSocketError::PayloadTooLarge{7, 6}}));
  EXPECT_EQ(assembler.pending(), (WebSocketBytes{'a', 'b', 'c', 'd', 'e', 'f'}));
  // An empty final fragment adds nothing to the 6 bytes, so the message can still be completed
  // after the failed push.
  EXPECT_EQ(assembler.push(frame(true, Op::continuation, "")).value(), frame(true, Op::binary, "abcdef"));
}

TEST(WebSocketFrame, OpcodesFromRawValues) {
  for (int raw = 0; raw < 256; ++raw) {
    const auto opcode = webSocketOpcode(std::uint8_t(raw));
    // 0 to 2 and 8 to 10 are known; 3 to 7 and everything from 11 up must give none.
    const bool known = raw <= 2 || (raw >= 8 && raw <= 10);
    EXPECT_EQ(opcode.has_value(), known) << raw;
    if (opcode) {
      EXPECT_EQ(isControl(*opcode), raw >= 8) << raw;
    }
  }
  EXPECT_EQ(opcodeName(Op::continuation), "continuation");
  EXPECT_EQ(opcodeName(Op::pong), "pong");
}

}  // namespace
}  // namespace vorlix
