#include "termio/KernelFilter.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace nimbrel::termio {

namespace {

std::string_view textOf(std::span<const std::uint8_t> bytes) noexcept {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

bool isLineBreak(std::optional<std::uint8_t> byte) noexcept { return byte == '\n' || byte == '\r'; }

// How many of the last bytes, from `from` on, may begin a broadcast line:
// the marker's first k bytes (k < 11) where a line starts. A line starts
// after CR or LF; with nothing known before (`previous` none at index 0),
// only where feeding resumes. 0 when none.
std::size_t possibleStart(std::string_view text, std::size_t from, std::optional<std::uint8_t> previous) noexcept {
  const std::size_t longest = std::min(text.size() - from, KernelFilter::marker.size() - 1);
  for (std::size_t k = longest; k > 0; --k) {
    const std::size_t at = text.size() - k;
    if (text.substr(at) != KernelFilter::marker.substr(0, k)) continue;
    const std::optional<std::uint8_t> before = at > 0 ? std::optional<std::uint8_t>(text[at - 1]) : previous;
    if (before ? isLineBreak(before) : at == from) return k;
  }
  return 0;
}

bool endsAsBroadcast(std::string_view line) noexcept {
  return std::ranges::any_of(KernelFilter::endings, [&](std::string_view ending) { return line.ends_with(ending); });
}

}  // namespace

void KernelFilter::process(std::span<const std::uint8_t> chunk, Sink& sink) noexcept {
  if (chunk.empty()) return;
  if (held_length_ > 0) {
    if (held_length_ + chunk.size() > max_combined) {
      feed(std::span(held_).first(std::exchange(held_length_, 0)), sink);
      feed(chunk, sink);
      return;
    }
    std::array<std::uint8_t, max_combined> combined;
    std::memcpy(combined.data(), held_.data(), held_length_);
    std::memcpy(combined.data() + held_length_, chunk.data(), chunk.size());
    scan(std::span(combined).first(std::exchange(held_length_, 0) + chunk.size()), sink);
    return;
  }
  // Larger chunks are not copied to be scanned whole.
  if (chunk.size() > max_combined && textOf(chunk).contains(marker)) {
    feed(chunk, sink);
    return;
  }
  scan(chunk, sink);
}

void KernelFilter::scan(Bytes buffer, Sink& sink) noexcept {
  const std::string_view text = textOf(buffer);
  std::size_t fed_to = 0;
  std::size_t search_from = 0;
  while (search_from < text.size()) {
    const std::size_t start = text.find(marker, search_from);
    if (start == std::string_view::npos) break;
    const std::size_t line_feed = text.find('\n', start);
    if (line_feed == std::string_view::npos) {
      // Unfinished: the rest of the line decides, unless it is too long to wait for.
      feed(buffer.subspan(fed_to, start - fed_to), sink);
      if (text.size() - start <= max_held) {
        hold(buffer.subspan(start));
      } else {
        feed(buffer.subspan(start), sink);
      }
      return;
    }
    const std::size_t end = text[line_feed - 1] == '\r' ? line_feed - 1 : line_feed;
    const std::string_view line = text.substr(start, end - start);
    if (endsAsBroadcast(line)) {
      // What comes before the marker stays; the line's end goes with it.
      feed(buffer.subspan(fed_to, start - fed_to), sink);
      sink.broadcast(line);
      fed_to = line_feed + 1;
    }
    search_from = line_feed + 1;
  }
  holdTail(buffer, fed_to, sink);
}

void KernelFilter::holdTail(Bytes buffer, std::size_t from, Sink& sink) noexcept {
  if (from == buffer.size()) return;
  const std::size_t k = possibleStart(textOf(buffer), from, previous_);
  feed(buffer.subspan(from, buffer.size() - from - k), sink);
  hold(buffer.last(k));
}

void KernelFilter::feed(Bytes bytes, Sink& sink) noexcept {
  if (bytes.empty()) return;
  previous_ = bytes.back();
  sink.feed(bytes);
}

void KernelFilter::hold(Bytes bytes) noexcept {
  std::memcpy(held_.data(), bytes.data(), bytes.size());
  held_length_ = bytes.size();
}

}  // namespace nimbrel::termio
