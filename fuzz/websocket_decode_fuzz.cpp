// Reads arbitrary bytes as a WebSocket receive buffer, fed in two pieces,
// in both roles and under a small frame limit. Nothing may crash; a call
// that gives no frame leaves the buffer as it was; every frame taken
// shortens the buffer by its own bytes, and encodes again to a frame that
// decodes to itself.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "net/WebSocketCodec.h"

namespace {

constexpr std::int64_t kLimit = 4096;

void check(bool holds) {
  if (!holds) std::abort();
}

void decodeAll(const std::uint8_t* data, std::size_t size, bool requireMasked) {
  vorlix::WebSocketBuffer buffer;
  const std::size_t first = size == 0 ? 0 : data[0] % (size + 1);
  for (const auto& [start, length] : {std::pair{std::size_t{0}, first}, std::pair{first, size - first}}) {
    buffer.append({data + start, length});
    while (true) {
      const std::vector<std::uint8_t> before(buffer.unread().begin(), buffer.unread().end());
      auto next = vorlix::WebSocketCodec::decodeFrame(buffer, requireMasked, kLimit);
      if (!next || !*next) {
        check(std::vector<std::uint8_t>(buffer.unread().begin(), buffer.unread().end()) == before);
        if (!next) return;
        break;
      }
      const vorlix::WebSocketFrame& frame = **next;
      check(frame.payload.size() <= std::size_t(kLimit) && buffer.size() < before.size());
      vorlix::WebSocketBuffer again;
      again.append(vorlix::WebSocketCodec::encodeMaskedFrame(frame));
      check(vorlix::WebSocketCodec::decodeFrame(again, true, kLimit).value() == frame);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  decodeAll(data, size, false);
  decodeAll(data, size, true);
  return 0;
}
