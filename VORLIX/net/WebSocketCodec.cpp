/*
 * Turns WebSocket frames into bytes and back without keeping state between calls; bytes not yet
 * decoded stay in the caller's buffer. Both encoders share one header helper, and the client form
 * then adds its key and masks the payload in place. The decoder works on a view of the buffer,
 * reports a violation as soon as the header shows it, and consumes the bytes last, so a call that
 * found too few can simply be repeated.
 */
#include "net/WebSocketCodec.h"

#include <cstdlib>
#include <limits>

#include "base/Base64.h"
#include "base/Logger.h"
#include "base/Sha1.h"
#include "base/SystemRandom.h"

namespace vorlix::WebSocketCodec {
namespace {

constexpr std::uint8_t finBit = 0x80;
constexpr std::uint8_t reservedBits = 0x70;
constexpr std::uint8_t opcodeBits = 0x0F;
constexpr std::uint8_t maskBit = 0x80;
constexpr std::uint8_t lengthBits = 0x7F;
constexpr std::uint8_t length16 = 126;
constexpr std::uint8_t length64 = 127;
constexpr std::uint64_t largestControlPayload = 125;

// Highest byte first: 300 in two bytes gives 0x01, 0x2C.
void appendBigEndian(WebSocketBytes& out, std::uint64_t value, int bytes) {
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) out.push_back(std::uint8_t(value >> shift));
}

std::uint64_t readBigEndian(std::span<const std::uint8_t> bytes) {
  std::uint64_t value = 0;
  for (const std::uint8_t byte : bytes) value = (value << 8) | byte;
  return value;
}

// Byte 0, the length in its shortest form, and room for the rest.
WebSocketBytes header(const WebSocketFrame& frame, std::uint8_t mask) {
  const std::uint64_t length = frame.payload.size();
  WebSocketBytes out;
  // 14 is the longest header, 2 bytes plus 8 of length plus 4 of key, so adding the key and
  // payload causes no reallocation.
  out.reserve(14 + length);
  out.push_back(std::uint8_t((frame.fin ? finBit : 0) | std::to_underlying(frame.opcode)));
  if (length < length16) {
    out.push_back(std::uint8_t(mask | length));
  } else if (length <= 0xFFFF) {
    out.push_back(mask | length16);
    appendBigEndian(out, length, 2);
  } else {
    out.push_back(mask | length64);
    appendBigEndian(out, length, 8);
  }
  return out;
}

void applyMask(std::span<std::uint8_t> bytes, const MaskingKey& key) {
  // XOR undoes itself, so one function both masks and unmasks. The key index counts from the
  // payload's first byte, so the span must start there.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] ^= key[i & 3];
}

MaskingKey freshKey() {
  MaskingKey key{};
  if (!systemRandomBytes(key)) {
    // A predictable key lets a page poison the caches of the proxies between.
    Logger("WebSocket").fault("getrandom failed for a masking key");
    // Ends the process instead of returning the zeroed key, which would leave the payload readable
    // as it is.
    std::abort();
  }
  return key;
}

// The error carries a signed length; without the cap, a declared length with its top bit set would
// come out negative.
std::int64_t saturatedSigned(std::uint64_t value) {
  constexpr auto largest = std::uint64_t(std::numeric_limits<std::int64_t>::max());
  return std::int64_t(value > largest ? largest : value);
}

}  // namespace

WebSocketBytes encodeFrame(const WebSocketFrame& frame) {
  WebSocketBytes out = header(frame, 0);
  out.insert(out.end(), frame.payload.begin(), frame.payload.end());
  return out;
}

WebSocketBytes encodeMaskedFrame(const WebSocketFrame& frame, std::optional<MaskingKey> maskingKey) {
  const MaskingKey key = maskingKey ? *maskingKey : freshKey();
  WebSocketBytes out = header(frame, maskBit);
  out.insert(out.end(), key.begin(), key.end());
  const std::size_t start = out.size();
  out.insert(out.end(), frame.payload.begin(), frame.payload.end());
  applyMask(std::span(out).subspan(start), key);
  return out;
}

std::expected<std::optional<WebSocketFrame>, WebSocketError> decodeFrame(WebSocketBuffer& buffer, bool requireMasked,
                                                                         std::int64_t maxPayload) {
  const std::span<const std::uint8_t> bytes = buffer.unread();
  if (bytes.size() < 2) return std::nullopt;
  if (const std::uint8_t bits = bytes[0] & reservedBits; bits != 0) {
    return std::unexpected(WebSocketError{WebSocketError::ReservedBitsSet{bits}});
  }
  const std::optional<WebSocketOpcode> opcode = webSocketOpcode(bytes[0] & opcodeBits);
  if (!opcode) return std::unexpected(WebSocketError{WebSocketError::UnknownOpcode{std::uint8_t(bytes[0] & opcodeBits)}});
  const bool fin = (bytes[0] & finBit) != 0;
  const bool masked = (bytes[1] & maskBit) != 0;
  const std::uint8_t code = bytes[1] & lengthBits;
  std::size_t headerSize = 2;
  std::uint64_t length = code;
  if (code == length64) {
    // The 8 length bytes must be there before they are read; until then the caller gets nothing
    // and the buffer stays whole.
    if (bytes.size() < 10) return std::nullopt;
    length = readBigEndian(bytes.subspan(2, 8));
    headerSize = 10;
  } else if (code == length16) {
    if (bytes.size() < 4) return std::nullopt;
    // A longer form than needed is accepted: 126 followed by 0x00, 0x01 means a length of 1.
    length = readBigEndian(bytes.subspan(2, 2));
    headerSize = 4;
  }
  // Comes before the general limit, so an oversized ping is reported as a control frame error
  // whatever `maxPayload` is.
  if (isControl(*opcode)) {
    if (!fin) return std::unexpected(WebSocketError{WebSocketError::FragmentedControlFrame{*opcode}});
    if (length > largestControlPayload) {
      return std::unexpected(WebSocketError{WebSocketError::OversizedControlFrame{saturatedSigned(length)}});
    }
  }
  // `maxPayload` must not be negative, as the cast would make it a huge bound. Past this check the
  // length fits a signed 64-bit value, so the later sum with the header size cannot wrap.
  if (length > std::uint64_t(maxPayload)) {
    return std::unexpected(WebSocketError{WebSocketError::PayloadTooLarge{length, maxPayload}});
  }
  if (requireMasked && !masked) return std::unexpected(WebSocketError{WebSocketError::UnmaskedClientFrame{}});
  const std::size_t keyStart = headerSize;
  if (masked) headerSize += 4;
  // The first test keeps the subtraction from wrapping, and subtracting avoids adding to a length
  // the peer chose.
  if (bytes.size() < headerSize || bytes.size() - headerSize < length) return std::nullopt;

  const auto payloadBytes = bytes.subspan(headerSize, std::size_t(length));
  WebSocketFrame frame{.fin = fin, .opcode = *opcode, .payload = WebSocketBytes(payloadBytes.begin(), payloadBytes.end())};
  if (masked) {
    MaskingKey key{};
    std::ranges::copy(bytes.subspan(keyStart, 4), key.begin());
    applyMask(frame.payload, key);
  }
  // Must follow the copy of payload and key: consume() may replace the storage that `bytes` points
  // into.
  buffer.consume(headerSize + std::size_t(length));
  return frame;
}

// Joins the key and the fixed GUID as text, hashes them with SHA-1 and encodes the raw digest, not
// its hex form, in Base64.
std::string acceptKey(std::string_view clientKey) {
  const std::string text = std::string(clientKey) + std::string(acceptGUID);
  const Sha1Digest digest = sha1({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  return base64Encode(digest);
}

}  // namespace vorlix::WebSocketCodec
