#include "terminal/kitty/Inflate.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <limits>

#include "platform/log/Log.h"

namespace nimbrel::terminal::kitty::graphics {

namespace {

// Frees the inflater's state however the function is left.
struct InflateStream {
  z_stream stream{};
  bool started = false;
  ~InflateStream() {
    if (started) inflateEnd(&stream);
  }
};

Error decompressionFailed(const z_stream& stream) {
  log(Level::warning, "kitty_gfx", "failed to read decompressed data: {}",
      stream.msg != nullptr ? std::string_view(stream.msg) : std::string_view("null"));
  return Error::DecompressionFailed;
}

// Inflates `compressed` whole, writing its output to `kept` and, once that is
// full, only counting the rest in a scratch window. The output's length; a
// stream that goes on past `limit` (at least kept's size) bytes fails.
Result<std::size_t> run(std::span<const std::uint8_t> compressed, std::span<std::uint8_t> kept, std::size_t limit) {
  InflateStream inflater;
  z_stream& stream = inflater.stream;
  const int started = inflateInit2(&stream, MAX_WBITS);
  if (started == Z_MEM_ERROR) return fail(Error::OutOfMemory);
  if (started != Z_OK) return fail(decompressionFailed(stream));
  inflater.started = true;

  // zlib counts in 32-bit amounts; larger input and output go in pieces.
  constexpr std::size_t max_piece = std::numeric_limits<uInt>::max();
  std::array<std::uint8_t, 16 * 1024> scratch;
  std::span<const std::uint8_t> input = compressed;
  std::size_t length = 0;
  while (true) {
    // Past the limit one byte of room is enough to show that the stream goes on.
    const std::span<std::uint8_t> room = length < kept.size()
                                             ? kept.subspan(length)
                                             : std::span(scratch).first(std::min(scratch.size(), limit + 1 - length));
    const std::size_t piece = std::min(input.size(), max_piece);
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = uInt(piece);
    stream.next_out = room.data();
    stream.avail_out = uInt(std::min(room.size(), max_piece));
    const uInt offered_out = stream.avail_out;
    const int status = ::inflate(&stream, Z_NO_FLUSH);
    input = input.subspan(piece - stream.avail_in);
    length += offered_out - stream.avail_out;
    if (length > limit) return fail(decompressionFailed(stream));
    if (status == Z_STREAM_END) return length;
    if (status == Z_MEM_ERROR) return fail(Error::OutOfMemory);
    // Without room to write, inflating only needs more room; without input
    // left, the stream ends early.
    const bool stalled = status == Z_BUF_ERROR && input.empty() && stream.avail_out != 0;
    if ((status != Z_OK && status != Z_BUF_ERROR) || stalled) return fail(decompressionFailed(stream));
  }
}

}  // namespace

Result<ByteBuffer> inflate(Allocator& allocator, std::span<const std::uint8_t> compressed,
                           std::size_t limit) noexcept {
  const std::size_t length = TRY(run(compressed, {}, limit));
  return inflateExpected(allocator, compressed, length);
}

Result<ByteBuffer> inflateExpected(Allocator& allocator, std::span<const std::uint8_t> compressed,
                                   std::size_t expected) noexcept {
  ByteBuffer out(allocator);
  TRY(out.reserve(expected, expected));
  out.commit(TRY(run(compressed, out.spare(), expected)));
  return out;
}

}  // namespace nimbrel::terminal::kitty::graphics
