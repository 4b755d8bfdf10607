/*
 * Collects the bytes of the control stream in one buffer and acts when a line feed arrives.
 * Outside a reply the finished line becomes a notification, or opens a reply if its word is
 * "%begin". Inside a reply, lines pile up until one of them closes it, and the text before that
 * line is handed over. Notifications point into the buffer, so it is left untouched until the next
 * `put`. Running out of room or leaving control mode releases the buffer and breaks the parser for
 * good.
 */
#include "terminal/tmux/control/StreamParser.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "base/NumberText.h"
#include "platform/log/Log.h"
#include "terminal/tmux/control/NotificationLine.h"

namespace nimbrel::terminal::tmux::control {

namespace {

constexpr std::size_t initial_capacity = 128;

enum class Closing : std::uint8_t { none, end, error };

// Whether a reply line, without its line ending, closes the reply: "%end" or
// "%error" followed by exactly three numbers, with runs of spaces between.
// The numbers are read and dropped.
Closing closingOf(std::string_view line) noexcept {
  // Four words are wanted; the fifth place is there to notice one too many. "%end 1 2 3 4" counts
  // 5 and is therefore text.
  std::array<std::string_view, 5> words;
  std::size_t count = 0;
  std::size_t at = 0;
  while (count < words.size()) {
    // `find` gives npos when nothing is left; `min` turns that into the line's end, which stops
    // the loop after trailing spaces and ends the last word.
    at = std::min(line.find_first_not_of(' ', at), line.size());
    if (at == line.size()) break;
    const std::size_t end = std::min(line.find(' ', at), line.size());
    words[count++] = line.substr(at, end - at);
    at = end;
  }
  const Closing closing = words[0] == "%end" ? Closing::end : words[0] == "%error" ? Closing::error : Closing::none;
  if (count != 4 || closing == Closing::none) return Closing::none;
  // A number that does not fit 64 bits fails to parse, and the line then stays part of the reply.
  const bool numbers = std::all_of(words.begin() + 1, words.begin() + 4, [](std::string_view word) {
    return input::parseInteger<std::uint64_t>(word).has_value();
  });
  return numbers ? closing : Closing::none;
}

// Takes off one carriage return at most: "abc\r\r" keeps its first.
std::string_view withoutLineEnd(std::string_view line) noexcept {
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

}  // namespace

Result<StreamParser> StreamParser::init(Allocator& alloc, std::uint64_t max_bytes) noexcept {
  StreamParser parser(alloc, max_bytes);
  TRY(parser.buffer_.reserve(alloc, initial_capacity));
  return parser;
}

StreamParser::~StreamParser() { buffer_.release(*alloc_); }

// `other` keeps its allocator pointer, because its destructor still releases through it.
StreamParser::StreamParser(StreamParser&& other) noexcept
    : alloc_(other.alloc_),
      max_bytes_(other.max_bytes_),
      buffer_(std::move(other.buffer_)),
      line_start_(other.line_start_),
      state_(other.state_) {}

Result<std::optional<Notification>> StreamParser::put(std::uint8_t byte) noexcept {
  // Whatever the byte, a full buffer fails it (a broken parser has none).
  if (state_ != State::broken && buffer_.size() >= max_bytes_) {
    breakDown();
    return fail(Error::OutOfMemory);
  }
  switch (state_) {
    case State::broken:
      return std::nullopt;
    case State::idle:
      if (byte != '%') {
        breakDown();
        return Notification{Exit{}};
      }
      // Cleared here and not when the line ended, since the notification returned then still
      // pointed into the buffer.
      buffer_.clear();
      state_ = State::notification;
      TRY(append(byte));
      return std::nullopt;
    case State::notification:
      if (byte == '\n') return endNotificationLine();
      TRY(append(byte));
      return std::nullopt;
    case State::block:
      if (byte == '\n') {
        // Tried before the line feed is stored, so the closing line is seen without it. If the
        // reply goes on, the line feed is kept as text and the next line starts behind it.
        if (std::optional<Notification> reply = closeBlock()) return reply;
        TRY(append(byte));
        line_start_ = buffer_.size();
        return std::nullopt;
      }
      TRY(append(byte));
      return std::nullopt;
  }
  return std::nullopt;
}

Result<void> StreamParser::append(std::uint8_t byte) noexcept {
  // Never more room than the limit allows.
  const std::size_t room = std::min<std::uint64_t>(max_bytes_, GrowableArray<char>::max_items);
  // `room` caps the growth, so spare capacity cannot pass the limit either. If either step fails,
  // the parser is broken and the buffer is given back.
  if (buffer_.reserve(*alloc_, buffer_.size() + 1, room) && buffer_.append(*alloc_, char(byte))) return {};
  breakDown();
  return fail(Error::OutOfMemory);
}

std::optional<Notification> StreamParser::endNotificationLine() noexcept {
  const std::string_view line = withoutLineEnd({buffer_.begin(), buffer_.size()});
  // Without a space `find` gives npos, and the word is the whole line.
  const std::string_view word = line.substr(0, line.find(' '));
  if (word == "%begin") {
    buffer_.clear();
    line_start_ = 0;
    state_ = State::block;
    return std::nullopt;
  }
  // Back to idle whether or not the line is understood: a line that is dropped does not stop the
  // parser.
  state_ = State::idle;
  return notificationFromLine(word, line);
}

std::optional<Notification> StreamParser::closeBlock() noexcept {
  const std::string_view line(buffer_.begin() + line_start_, buffer_.size() - line_start_);
  if (line.empty()) return std::nullopt;
  const Closing closing = closingOf(withoutLineEnd(line));
  if (closing == Closing::none) return std::nullopt;
  // The reply ends where the closing line starts. Line ends at its end are dropped, inner ones
  // stay: "a\n\r\n\n" becomes "a", while "a\r\nb\r\n" becomes "a\r\nb".
  std::string_view reply(buffer_.begin(), line_start_);
  while (reply.ends_with('\r') || reply.ends_with('\n')) reply.remove_suffix(1);
  state_ = State::idle;
  if (closing == Closing::end) return Notification{BlockEnd{reply}};
  log(Level::warning, log_scope, "tmux control mode error={}", reply);
  return Notification{BlockErr{reply}};
}

// No state leads out of `broken`, so the memory is freed at once and not kept until the
// destructor.
void StreamParser::breakDown() noexcept {
  buffer_.release(*alloc_);
  state_ = State::broken;
}

}  // namespace nimbrel::terminal::tmux::control
