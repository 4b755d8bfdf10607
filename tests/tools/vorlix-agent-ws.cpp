// vorlix-agent ws: the WebSocket codec over standard input and output.

#include <charconv>
#include <cstdint>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "net/WebSocketCodec.h"
#include "net/WebSocketMessageAssembler.h"
#include "vorlix-agent.h"

namespace vorlix_agent {

namespace {

using nlohmann::json;
using vorlix::WebSocketBytes;
using vorlix::WebSocketFrame;

// The value after `flag`, when given.
std::optional<std::string_view> option(const Args& args, std::string_view flag) {
  // Stopping one short of the end means a flag given last, with no value after it, counts as not
  // given. The first match wins when a flag is repeated.
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == flag) return args[i + 1];
  }
  return std::nullopt;
}

// Unlike option(), this also finds a flag in last place, which suits switches that take no value.
bool has(const Args& args, std::string_view flag) { return std::ranges::find(args, flag) != args.end(); }

// Nothing for a missing option, a negative value or one past 64 bits, so callers reject all of
// these with one test.
std::optional<std::int64_t> number(std::optional<std::string_view> text) {
  std::int64_t value = 0;
  if (!text || std::from_chars(text->data(), text->data() + text->size(), value).ec != std::errc{} || value < 0) {
    return std::nullopt;
  }
  return value;
}

std::string hex(const WebSocketBytes& bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  // The high half of the byte comes first: 0xA7 gives digits[10] and digits[7], "a7".
  for (const std::uint8_t byte : bytes) out += {digits[byte >> 4], digits[byte & 15]};
  return out;
}

// Empty text gives an empty byte list, not a failure; an odd number of digits is refused.
std::optional<WebSocketBytes> fromHex(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  WebSocketBytes out;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    std::uint8_t byte = 0;
    // The parse must use up both characters: "4g" stops after the 4 and is refused.
    if (std::from_chars(text.data() + i, text.data() + i + 2, byte, 16).ptr != text.data() + i + 2) return std::nullopt;
    out.push_back(byte);
  }
  return out;
}

// The payload goes out as hex because JSON strings cannot hold arbitrary bytes.
json frameJson(const WebSocketFrame& frame) {
  return {{"fin", frame.fin}, {"opcode", std::to_underlying(frame.opcode)}, {"payload", hex(frame.payload)}};
}

json errorJson(const vorlix::WebSocketError& error) {
  return {{"error", error.caseName()}, {"text", error.description()}};
}

int encode(const Args& args) {
  const std::optional<std::int64_t> raw = number(option(args, "--opcode"));
  // The range is tested before the cast, which would otherwise wrap 257 round to opcode 1.
  const std::optional<vorlix::WebSocketOpcode> opcode =
      raw && *raw < 256 ? vorlix::webSocketOpcode(std::uint8_t(*raw)) : std::nullopt;
  const std::optional<std::string_view> fin = option(args, "--fin");
  if (!opcode || (fin && *fin != "0" && *fin != "1")) return badUsage();
  const std::string input = standardInput();
  // An absent --fin compares unequal to "0", so the frame is final by default.
  const WebSocketFrame frame{.fin = fin != "0", .opcode = *opcode, .payload = WebSocketBytes(input.begin(), input.end())};
  WebSocketBytes out;
  if (const std::optional<std::string_view> mask = option(args, "--mask")) {
    const std::optional<WebSocketBytes> key = fromHex(*mask);
    if (!key || key->size() != 4) return badUsage();
    out = vorlix::WebSocketCodec::encodeMaskedFrame(frame, vorlix::WebSocketCodec::MaskingKey{(*key)[0], (*key)[1],
                                                                                            (*key)[2], (*key)[3]});
  } else {
    out = vorlix::WebSocketCodec::encodeFrame(frame);
  }
  // Raw bytes with no newline after them, so the output can be fed straight to decode.
  std::cout.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
  return 0;
}

int decode(const Args& args) {
  const std::optional<std::int64_t> max = number(option(args, "--max"));
  // Without --chunk the whole input is fed at once; a --chunk that is given but unusable stays
  // empty and is refused below, as is 0, with which the loop would never advance.
  const std::optional<std::int64_t> chunk = option(args, "--chunk") ? number(option(args, "--chunk")) : INT64_MAX;
  if (!max || !chunk || *chunk == 0) return badUsage();
  const std::string input = standardInput();
  const auto* const bytes = reinterpret_cast<const std::uint8_t*>(input.data());
  vorlix::WebSocketBuffer buffer;
  std::size_t fed = 0;
  do {
    const std::size_t take = std::min(input.size() - fed, std::size_t(*chunk));
    buffer.append({bytes + fed, take});
    fed += take;
    // One chunk can complete several frames, so the buffer is drained before more is fed. An error
    // ends the command, while an empty result means the next frame still needs bytes.
    while (true) {
      auto next = vorlix::WebSocketCodec::decodeFrame(buffer, has(args, "--require-masked"), *max);
      if (!next) {
        json failure = errorJson(next.error());
        // Counts the bytes still in the buffer and those never fed: with 10 bytes, a chunk of 4
        // and a failure that leaves 4 buffered, 4 + 6 = 10.
        failure["rest"] = buffer.size() + (input.size() - fed);
        printed(failure);
        return 1;
      }
      if (!*next) break;
      printed(frameJson(**next));
    }
  } while (fed < input.size());
  return printed({{"rest", buffer.size()}});
}

int assemble(const Args& args) {
  const std::optional<std::int64_t> max = number(option(args, "--max"));
  if (!max) return badUsage();
  // One assembler serves every line, so a message split over several frames carries on from line
  // to line.
  vorlix::WebSocketMessageAssembler assembler(*max);
  std::istringstream lines(standardInput());
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) continue;
    // Malformed JSON does not throw here; it gives a value that is no object, which leaves the
    // opcode empty and ends in the failure below.
    const json request = json::parse(line, nullptr, false);
    const std::optional<vorlix::WebSocketOpcode> opcode =
        request.is_object() && request.value("opcode", -1) >= 0 && request.value("opcode", -1) < 256
            ? vorlix::webSocketOpcode(std::uint8_t(request.value("opcode", 0)))
            : std::nullopt;
    const std::optional<WebSocketBytes> payload = fromHex(request.is_object() ? request.value("payload", "") : "");
    if (!opcode || !payload) return failed("a frame is {\"fin\", \"opcode\", \"payload\": hex}");
    auto acted = assembler.push({.fin = request.value("fin", true), .opcode = *opcode, .payload = *payload});
    // An error from the assembler is printed and the loop goes on, the exit code staying 0. A
    // frame that calls for no action yet prints nothing.
    if (!acted) {
      printed(errorJson(acted.error()));
    } else if (*acted) {
      printed(frameJson(**acted));
    }
  }
  return 0;
}

}  // namespace

int ws(const Args& args) {
  if (args.empty()) return badUsage();
  const Args rest(args.begin() + 1, args.end());
  if (args[0] == "encode") return encode(rest);
  if (args[0] == "decode") return decode(rest);
  if (args[0] == "assemble") return assemble(rest);
  if (args[0] == "accept" && rest.size() == 1) return printed({{"accept", vorlix::WebSocketCodec::acceptKey(rest[0])}});
  return badUsage();
}

}  // namespace vorlix_agent
