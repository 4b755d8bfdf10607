#include "terminal/kitty/Inflate.h"

#include <zlib.h>

#include <algorithm>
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

}  // namespace

Result<ByteBuffer> inflate(Allocator& allocator, std::span<const std::uint8_t> compressed,
                           std::size_t limit) noexcept {
  ByteBuffer out(allocator);
  InflateStream inflater;
  z_stream& stream = inflater.stream;
  const int started = inflateInit2(&stream, MAX_WBITS);
  if (started == Z_MEM_ERROR) return fail(Error::OutOfMemory);
  if (started != Z_OK) return fail(decompressionFailed(stream));
  inflater.started = true;

  // zlib counts input in 32-bit amounts; larger input goes in pieces.
  constexpr std::size_t max_piece = std::numeric_limits<uInt>::max();
  std::span<const std::uint8_t> input = compressed;
  // A first guess from the input's size, grown by doubling from there.
  TRY(out.reserve(std::min(limit, std::max<std::size_t>(compressed.size() * 4, 4096)), limit));
  while (true) {
    if (out.spare().empty()) {
      if (out.size() >= limit) return fail(decompressionFailed(stream));
      TRY(out.reserve(1, limit));
    }
    const std::span<std::uint8_t> spare = out.spare();
    const std::size_t piece = std::min(input.size(), max_piece);
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = uInt(piece);
    stream.next_out = spare.data();
    stream.avail_out = uInt(std::min(spare.size(), max_piece));
    const uInt offered_out = stream.avail_out;
    const int status = ::inflate(&stream, Z_NO_FLUSH);
    input = input.subspan(piece - stream.avail_in);
    out.commit(offered_out - stream.avail_out);
    if (status == Z_STREAM_END) return out;
    if (status == Z_MEM_ERROR) return fail(Error::OutOfMemory);
    // Without room to write, inflating only needs more room; without input
    // left, the stream ends early.
    const bool stalled = status == Z_BUF_ERROR && input.empty() && stream.avail_out != 0;
    if ((status != Z_OK && status != Z_BUF_ERROR) || stalled) return fail(decompressionFailed(stream));
  }
}

}  // namespace nimbrel::terminal::kitty::graphics
