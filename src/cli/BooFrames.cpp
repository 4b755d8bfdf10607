/*
 * Turns a raw DEFLATE stream into a list of text frames. inflateInto() grows one text buffer until
 * the stream ends, and split() then records a view of each piece between separators. Splitting has
 * to wait for the whole text, since growing the buffer may move it and leave earlier views
 * dangling.
 */
#include "cli/BooFrames.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <utility>

namespace nimbrel::cli::boo {
namespace {

#include "cli/BooAnimation.inc"

constexpr char frame_separator = '\x01';
// Only the room reserved up front; split() appends as many frames as the text holds.
constexpr std::size_t frame_count = 235;
// The first room given to the inflater; each further one doubles the text.
constexpr std::size_t first_room = 256 * 1024;

// Frees the inflater's state however the function is left.
struct RawInflater {
  z_stream stream{};
  // Set only once inflateInit2() has succeeded, so that inflateEnd() is not called on a stream
  // that was never set up.
  bool started = false;
  ~RawInflater() {
    if (started) inflateEnd(&stream);
  }
};

Result<void> inflateInto(GrowableArray<char>& text, std::span<const std::uint8_t> deflated,
                         Allocator& allocator) noexcept {
  RawInflater inflater;
  z_stream& stream = inflater.stream;
  // Negative window bits: raw DEFLATE data, with no zlib header or trailer.
  const int started = inflateInit2(&stream, -MAX_WBITS);
  if (started == Z_MEM_ERROR) return fail(Error::OutOfMemory);
  if (started != Z_OK) return fail(Error::DecompressionFailed);
  inflater.started = true;
  // zlib declares its input pointer without const but only reads through it.
  stream.next_in = const_cast<Bytef*>(deflated.data());
  stream.avail_in = uInt(deflated.size());
  while (true) {
    const std::size_t written = text.size();
    // The buffer grows to 256 KiB, 512 KiB, 1 MiB and so on.
    const std::size_t room = std::max(written, first_room);
    TRY(text.append(allocator, '\0', room));
    // Taken anew in each round, because the append may have moved the text.
    stream.next_out = reinterpret_cast<Bytef*>(text.begin() + written);
    stream.avail_out = uInt(room);
    const int status = ::inflate(&stream, Z_NO_FLUSH);
    // Gives back the unused room: a text of 300 KiB fills the first 256, leaves 212 of the next
    // 256 unused, and is cut to 300.
    text.truncate(text.size() - stream.avail_out);
    if (status == Z_STREAM_END) return {};
    if (status == Z_MEM_ERROR) return fail(Error::OutOfMemory);
    // Room left unfilled means the input ended before the stream did.
    if (status != Z_OK || stream.avail_out != 0) return fail(Error::DecompressionFailed);
  }
}

}  // namespace

Result<Frames> Frames::inflate(Allocator& allocator) noexcept { return inflateRaw(boo_animation, allocator); }

Result<Frames> Frames::inflateRaw(std::span<const std::uint8_t> deflated, Allocator& allocator) noexcept {
  Frames frames(allocator);
  TRY(inflateInto(frames.text_, deflated, allocator));
  TRY(frames.split());
  return frames;
}

// The views in frames_ point into text_, so they hold only if moving text_ keeps its buffer where
// it is.
Frames::Frames(Frames&& other) noexcept
    : allocator_(other.allocator_), text_(std::move(other.text_)), frames_(std::move(other.frames_)) {}

Frames& Frames::operator=(Frames&& other) noexcept {
  if (this != &other) {
    // Must come before allocator_ is replaced, because the old arrays have to go back to the
    // allocator they came from.
    release();
    allocator_ = other.allocator_;
    text_ = std::move(other.text_);
    frames_ = std::move(other.frames_);
  }
  return *this;
}

Result<void> Frames::split() noexcept {
  TRY(frames_.reserve(*allocator_, frame_count));
  std::string_view rest(text_.begin(), text_.size());
  while (true) {
    const std::size_t end = rest.find(frame_separator);
    // Without a further separator `end` is npos and the slice takes all that is left. A separator
    // at the very end therefore adds an empty last frame, and an empty text gives one empty frame.
    TRY(frames_.append(*allocator_, rest.substr(0, end)));
    if (end == std::string_view::npos) return {};
    rest.remove_prefix(end + 1);
  }
}

void Frames::release() noexcept {
  frames_.release(*allocator_);
  text_.release(*allocator_);
}

}  // namespace nimbrel::cli::boo
