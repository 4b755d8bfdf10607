/*
 * Tests the codec against an encoder written separately below, so a mistake made alike in encoding
 * and decoding cannot hide itself. Fixed cases cover partial input, the length boundaries, each
 * violation and the payload limit; a seeded random run then feeds mixed frames in uneven chunks.
 * The last test watches the memory the receive buffer holds over many frames. The small helpers
 * only turn literals and buffers into byte vectors that can be compared.
 */
#include "net/WebSocketCodec.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace vorlix {
namespace {

using Op = WebSocketOpcode;
using Error = WebSocketError;
// 16 MiB, well above the payloads used here, so that only the case one byte over it fails on size.
constexpr std::int64_t kLimit = 16'777'216;
// A fixed key makes the masked bytes the same on each run, so they can be compared whole.
constexpr WebSocketCodec::MaskingKey kKey{0x37, 0xfa, 0x21, 0x3d};

WebSocketBytes bytes(std::initializer_list<int> values) {
  WebSocketBytes out;
  for (const int value : values) out.push_back(std::uint8_t(value));
  return out;
}

WebSocketBytes text(std::string_view s) { return {s.begin(), s.end()}; }

WebSocketBuffer bufferOf(const WebSocketBytes& in) {
  WebSocketBuffer buffer;
  buffer.append(in);
  return buffer;
}

// Copies the bytes out, so the result stays valid when the buffer later changes.
WebSocketBytes unread(const WebSocketBuffer& buffer) { return {buffer.unread().begin(), buffer.unread().end()}; }

// The frame layout written again from the protocol's byte diagram, as the
// oracle of the codec: FIN and opcode, MASK and the 7-bit length (126 and
// 127 announcing 16- and 64-bit lengths), the key, the XORed payload.
WebSocketBytes independentlyEncoded(const WebSocketFrame& frame, const std::optional<WebSocketCodec::MaskingKey>& key) {
  WebSocketBytes out{std::uint8_t((frame.fin ? 0x80 : 0) | int(frame.opcode))};
  const std::uint64_t n = frame.payload.size();
  const int mask = key ? 0x80 : 0;
  if (n <= 125) {
    out.push_back(std::uint8_t(mask | int(n)));
  } else if (n <= 65535) {
    // The casts keep the low 8 bits: for 300, 0x01 and then 0x2C.
    out.insert(out.end(), {std::uint8_t(mask | 126), std::uint8_t(n >> 8), std::uint8_t(n)});
  } else {
    out.push_back(std::uint8_t(mask | 127));
    for (int i = 7; i >= 0; --i) out.push_back(std::uint8_t(n >> (8 * i)));
  }
  if (key) out.insert(out.end(), key->begin(), key->end());
  // Without a key each byte is XORed with 0, which leaves it unchanged.
  for (std::size_t i = 0; i < n; ++i) out.push_back(std::uint8_t(frame.payload[i] ^ (key ? (*key)[i % 4] : 0)));
  return out;
}

TEST(WebSocketCodec, PartialFramesGiveNothingAndLeaveTheBuffer) {
  const WebSocketFrame frame{.fin = true, .opcode = Op::binary, .payload = WebSocketBytes(300, 7)};
  const WebSocketBytes whole = WebSocketCodec::encodeMaskedFrame(frame, kKey);
  // The frame has 4 header bytes, 4 key bytes and 300 of payload, 308 in all. The cuts fall before
  // everything, inside the first two bytes, inside the length, right after the key, and one byte
  // short of the end.
  for (const std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{8}, whole.size() - 1}) {
    WebSocketBuffer buffer = bufferOf(WebSocketBytes(whole.begin(), whole.begin() + std::ptrdiff_t(cut)));
    const auto none = WebSocketCodec::decodeFrame(buffer, true, kLimit);
    ASSERT_TRUE(none.has_value()) << cut;
    EXPECT_FALSE(none->has_value()) << cut;
    EXPECT_EQ(unread(buffer).size(), cut);
    // Adding the missing bytes must complete the same frame, which shows that the failed try took
    // nothing.
    buffer.append(std::span(whole).subspan(cut));
    EXPECT_EQ(WebSocketCodec::decodeFrame(buffer, true, kLimit).value(), frame) << cut;
    EXPECT_TRUE(buffer.empty());
  }
}

TEST(WebSocketCodec, TwoFramesInOneBufferComeOneAtATime) {
  const WebSocketFrame first{.fin = false, .opcode = Op::text, .payload = text("Hel")};
  const WebSocketFrame second{.fin = true, .opcode = Op::continuation, .payload = text("lo")};
  const WebSocketBytes secondBytes = WebSocketCodec::encodeFrame(second);
  WebSocketBytes both = WebSocketCodec::encodeFrame(first);
  both.insert(both.end(), secondBytes.begin(), secondBytes.end());
  WebSocketBuffer buffer = bufferOf(both);
  // The unfinished text frame comes back as it is; the codec does not join fragments.
  EXPECT_EQ(WebSocketCodec::decodeFrame(buffer, false, kLimit).value(), first);
  // Only the first frame's bytes are gone, so decoding stops exactly at the boundary.
  EXPECT_EQ(unread(buffer), secondBytes);
  EXPECT_EQ(WebSocketCodec::decodeFrame(buffer, false, kLimit).value(), second);
}

TEST(WebSocketCodec, HeadersTakeTheShortestLengthForm) {
  // Payload sizes on both sides of each change of form: 125 still fits the 7-bit field, 126 needs
  // two more bytes, and 65,536 needs eight.
  const struct {
    std::size_t payload;
    std::size_t header;
  } cases[] = {{0, 2}, {125, 2}, {126, 4}, {65'535, 4}, {65'536, 10}};
  for (const auto& c : cases) {
    const WebSocketFrame frame{.fin = true, .opcode = Op::binary, .payload = WebSocketBytes(c.payload, 0xA5)};
    const WebSocketBytes server = WebSocketCodec::encodeFrame(frame);
    const WebSocketBytes client = WebSocketCodec::encodeMaskedFrame(frame, kKey);
    EXPECT_EQ(server.size() - c.payload, c.header) << c.payload;
    // The key adds 4 bytes to the client form, whatever the length form is.
    EXPECT_EQ(client.size() - c.payload, c.header + 4) << c.payload;
    EXPECT_EQ(server, independentlyEncoded(frame, std::nullopt)) << c.payload;
    EXPECT_EQ(client, independentlyEncoded(frame, kKey)) << c.payload;
    WebSocketBuffer fromClient = bufferOf(client);
    EXPECT_EQ(WebSocketCodec::decodeFrame(fromClient, true, kLimit).value(), frame) << c.payload;
    WebSocketBuffer fromServer = bufferOf(server);
    EXPECT_EQ(WebSocketCodec::decodeFrame(fromServer, false, kLimit).value(), frame) << c.payload;
  }
}

TEST(WebSocketCodec, ViolationsFailBeforeAnyByteIsTaken) {
  // A header that declares a 64-bit length with no payload behind it, so a decoder that waited for
  // the payload first would report nothing instead of an error.
  const auto bigLength = [](int opcodeByte, std::uint64_t n) {
    WebSocketBytes out{std::uint8_t(opcodeByte), 127};
    for (int i = 7; i >= 0; --i) out.push_back(std::uint8_t(n >> (8 * i)));
    return out;
  };
  // Each input breaks one rule. 0xC1 is a final text frame with the reserved bit 0x40 added, 0x83
  // carries opcode 3, and 0x09 is a ping without the final bit 0x80. The all-ones length of the
  // pong shows the cap at the largest signed value.
  const struct {
    const char* name;
    WebSocketBytes input;
    bool requireMasked;
    Error error;
    std::string text;
  } cases[] = {
      {"reserved bits", bytes({0xC1, 0x00}), false, {Error::ReservedBitsSet{0x40}}, "reserved bits set (0x40)"},
      {"unknown opcode", bytes({0x83, 0x00}), false, {Error::UnknownOpcode{0x3}}, "unknown opcode 0x3"},
      {"fragmented ping", bytes({0x09, 0x00}), false, {Error::FragmentedControlFrame{Op::ping}},
       "ping control frame must not be fragmented"},
      {"close of 126", bytes({0x88, 126, 0x00, 126}), false, {Error::OversizedControlFrame{126}},
       "control frame payload 126 > 125"},
      {"a control length with its top bit set", bigLength(0x8A, ~std::uint64_t{0}), false,
       {Error::OversizedControlFrame{INT64_MAX}}, "control frame payload 9223372036854775807 > 125"},
      {"over the limit, before its payload", bigLength(0x82, 16'777'217), false,
       {Error::PayloadTooLarge{16'777'217, kLimit}}, "payload 16777217 exceeds limit 16777216"},
      {"unmasked where masking is required", bytes({0x81, 0x01, 'x'}), true, {Error::UnmaskedClientFrame{}},
       "client frame is not masked"},
  };
  for (const auto& c : cases) {
    WebSocketBuffer buffer = bufferOf(c.input);
    const auto decoded = WebSocketCodec::decodeFrame(buffer, c.requireMasked, kLimit);
    ASSERT_FALSE(decoded.has_value()) << c.name;
    EXPECT_EQ(decoded.error(), c.error) << c.name;
    EXPECT_EQ(decoded.error().description(), c.text) << c.name;
    // The input must still be there in full after the error.
    EXPECT_EQ(unread(buffer), c.input) << c.name;
  }
}

TEST(WebSocketCodec, LimitsAndMasksAdmitWhatTheyShould) {
  // 125 is the largest payload a control frame may have, and one more is refused above.
  WebSocketBuffer pong = bufferOf(WebSocketCodec::encodeFrame({.fin = true, .opcode = Op::pong, .payload = WebSocketBytes(125, 1)}));
  EXPECT_TRUE(WebSocketCodec::decodeFrame(pong, false, kLimit).value().has_value()) << "a pong of 125 bytes";
  WebSocketBuffer empty = bufferOf(WebSocketCodec::encodeFrame({.fin = true, .opcode = Op::text, .payload = {}}));
  // The limit itself is allowed: length 0 passes a limit of 0, while the one-byte frame below
  // exceeds it.
  EXPECT_TRUE(WebSocketCodec::decodeFrame(empty, false, 0).value().has_value()) << "a limit of 0 admits nothing more";
  WebSocketBuffer one = bufferOf(WebSocketCodec::encodeFrame({.fin = true, .opcode = Op::text, .payload = text("a")}));
  EXPECT_FALSE(WebSocketCodec::decodeFrame(one, false, 0).has_value());
  WebSocketBuffer masked = bufferOf(WebSocketCodec::encodeMaskedFrame({.fin = true, .opcode = Op::text, .payload = text("hi")}));
  EXPECT_EQ(WebSocketCodec::decodeFrame(masked, false, kLimit).value()->payload, text("hi"))
      << "masked frames pass without the requirement too";
  // The marker 126 announces a two-byte length, which here holds 1, so the frame is read as one
  // byte of payload.
  WebSocketBuffer longForm = bufferOf(bytes({0x81, 126, 0x00, 0x01, 'z'}));
  EXPECT_EQ(WebSocketCodec::decodeFrame(longForm, false, kLimit).value()->payload, text("z"))
      << "a length in a longer form than needed";
}

TEST(WebSocketCodec, TheAcceptValueOfTheProtocolsSampleKey) {
  // A known pair checks the joining, the hash and the Base64 step together; a changed character in
  // the GUID would break it.
  EXPECT_EQ(WebSocketCodec::acceptKey("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
}

TEST(WebSocketCodec, EachClientFrameGetsAKeyOfItsOwn) {
  const WebSocketFrame frame{.fin = true, .opcode = Op::text, .payload = text("same")};
  const WebSocketBytes a = WebSocketCodec::encodeMaskedFrame(frame);
  const WebSocketBytes b = WebSocketCodec::encodeMaskedFrame(frame);
  // Four random bytes repeat once in four billion draws.
  EXPECT_NE(WebSocketBytes(a.begin() + 2, a.begin() + 6), WebSocketBytes(b.begin() + 2, b.begin() + 6));
}

TEST(WebSocketCodec, RandomFramesFedInRandomChunksDecodeAsTheyWereWritten) {
  // The fixed seed gives the same frames and chunks on each run, so a failing round can be
  // repeated.
  std::mt19937 random(2604);
  const Op opcodes[] = {Op::continuation, Op::text, Op::binary, Op::close, Op::ping, Op::pong};
  for (int round = 0; round < 50; ++round) {
    std::vector<WebSocketFrame> frames;
    WebSocketBytes wire;
    // Even rounds mask their frames and require it of the decoder; odd rounds do neither.
    const bool clientFrames = round % 2 == 0;
    for (int i = 0; i < 20; ++i) {
      const Op opcode = opcodes[random() % 6];
      const std::size_t sizes[] = {0, 1, 125, 126, 300, 65'535, 65'536, 70'000};
      std::size_t size = sizes[random() % 8];
      // Control frames are held to 125 bytes, and the next line makes them final, because the
      // decoder would reject them otherwise.
      if (isControl(opcode)) size = std::min<std::size_t>(size, 125);
      WebSocketFrame frame{.fin = isControl(opcode) || random() % 2 == 0, .opcode = opcode, .payload = {}};
      for (std::size_t b = 0; b < size; ++b) frame.payload.push_back(std::uint8_t(random()));
      const std::optional<WebSocketCodec::MaskingKey> key =
          clientFrames ? std::optional(WebSocketCodec::MaskingKey{std::uint8_t(random()), std::uint8_t(random()),
                                                                  std::uint8_t(random()), std::uint8_t(random())})
                       : std::nullopt;
      // Uses the separate encoder, so the decoder is not checked against its own codec's output.
      const WebSocketBytes encoded = independentlyEncoded(frame, key);
      wire.insert(wire.end(), encoded.begin(), encoded.end());
      frames.push_back(std::move(frame));
    }
    WebSocketBuffer buffer;
    std::vector<WebSocketFrame> decoded;
    for (std::size_t fed = 0; fed < wire.size();) {
      // Takes 1 to 9000 bytes, but no more than are left. A frame of 70,000 bytes thus spans
      // several chunks, while one chunk may hold many small frames.
      const std::size_t chunk = std::min<std::size_t>(1 + random() % 9000, wire.size() - fed);
      buffer.append(std::span(wire).subspan(fed, chunk));
      fed += chunk;
      // Takes every frame the chunk completed before feeding more; an empty result means the rest
      // is still to come.
      while (true) {
        auto next = WebSocketCodec::decodeFrame(buffer, clientFrames, kLimit);
        ASSERT_TRUE(next.has_value()) << next.error().description();
        if (!*next) break;
        decoded.push_back(std::move(**next));
      }
    }
    EXPECT_EQ(decoded, frames) << "round " << round;
    EXPECT_TRUE(buffer.empty());
  }
}

TEST(WebSocketBuffer, ALongLivedBufferHoldsAtMostAMebibyteOfTakenBytes) {
  // Encodes to 1028 bytes, 4 of header and 1024 of payload.
  const WebSocketFrame frame{.fin = true, .opcode = Op::binary, .payload = WebSocketBytes(1024, 9)};
  const WebSocketBytes encoded = WebSocketCodec::encodeFrame(frame);
  WebSocketBuffer buffer;
  std::size_t largestDead = 0;
  std::size_t largestCapacity = 0;
  // A byte of the next frame always waits behind, so the buffer never empties.
  buffer.append(std::span(encoded).first(1));
  // 10,000 frames make about 10.3 million bytes. The dead prefix passes the 1,048,576 bound after
  // 1021 frames (1,049,588 bytes), so the storage is renewed several times in this loop.
  for (int i = 0; i < 10'000; ++i) {
    buffer.append(std::span(encoded).subspan(1));
    // Puts the next frame's first byte in before decoding, so consume() takes its renewal path and
    // not the one for an emptied buffer.
    buffer.append(std::span(encoded).first(1));
    ASSERT_EQ(WebSocketCodec::decodeFrame(buffer, false, kLimit).value(), frame);
    largestDead = std::max(largestDead, buffer.deadPrefix());
    largestCapacity = std::max(largestCapacity, buffer.capacity());
  }
  EXPECT_LE(largestDead, WebSocketBuffer::deadPrefixBound + encoded.size());
  // The factor of two leaves room for a vector that doubles its capacity as it grows.
  EXPECT_LE(largestCapacity, 2 * (WebSocketBuffer::deadPrefixBound + 2 * encoded.size()));
  // Taking all that is left reaches the other path of consume(), which swaps in a new, empty
  // vector.
  buffer.consume(buffer.size());
  EXPECT_EQ(buffer.capacity(), 0U) << "a buffer taken to its end gives its storage back";
}

}  // namespace
}  // namespace vorlix
