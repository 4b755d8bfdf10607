#include "config/LineIterator.h"

#include <algorithm>
#include <cstring>

#include "base/Blanks.h"
#include "config/Config.h"
#include "platform/log/Log.h"

namespace nimbrel::cli::args {

namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// A value between double quotes loses them; nothing else is unquoted.
std::string_view unquote(std::string_view value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return value.substr(1, value.size() - 2);
  return value;
}

// Moves `text` to `to`, which may overlap it; an empty text may have no data.
void moveText(char* to, std::string_view text) {
  if (!text.empty()) std::memmove(to, text.data(), text.size());
}

}  // namespace

Result<bool> LineIterator::fill() noexcept {
  if (buffered_begin_ < buffered_end_) return true;
  buffered_begin_ = buffered_end_ = 0;
  buffered_end_ = TRY(file_.read(buffer_));
  return buffered_end_ > 0;
}

bool LineIterator::skipByteOrderMark() noexcept {
  // Reads until three bytes are buffered or the file ends.
  while (buffered_end_ - buffered_begin_ < byte_order_mark.size()) {
    if (buffered_begin_ > 0) {
      std::copy(buffer_.begin() + buffered_begin_, buffer_.begin() + buffered_end_, buffer_.begin());
      buffered_end_ -= buffered_begin_;
      buffered_begin_ = 0;
    }
    const Result<std::size_t> count = file_.read({buffer_.data() + buffered_end_, buffer_.size() - buffered_end_});
    if (!count || *count == 0) return false;
    buffered_end_ += *count;
  }
  if (std::string_view(buffer_.data() + buffered_begin_, byte_order_mark.size()) != byte_order_mark) return false;
  buffered_begin_ += byte_order_mark.size();
  return true;
}

Result<std::optional<LineIterator::Line>> LineIterator::readLine() noexcept {
  if (!TRY(fill())) return std::nullopt;
  Line line{0, false};
  while (TRY(fill())) {
    const char* const begin = buffer_.data() + buffered_begin_;
    const char* const end = buffer_.data() + buffered_end_;
    const char* const feed = std::find(begin, end, '\n');
    const auto length = static_cast<std::size_t>(feed - begin);
    if (!line.too_long && line.length + length <= max_line) {
      std::memcpy(area_.data() + 2 + line.length, begin, length);
      line.length += length;
    } else {
      line.too_long = true;
    }
    buffered_begin_ += length;
    if (feed != end) {
      ++buffered_begin_;
      break;
    }
  }
  return line;
}

std::optional<std::string_view> LineIterator::next() noexcept {
  while (!finished_) {
    const Result<std::optional<Line>> line = readLine();
    if (!line) {
      log(Level::warning, "cli", "cannot read from \"{}\": {}", path_, line.error());
      break;
    }
    if (!*line) break;
    ++line_number_;
    if ((*line)->too_long) {
      // Reported, and the lines after it still apply.
      const config::Diagnostic diagnostic{location(), {}, "line too long, not applied: the limit is 4094 bytes"};
      if (result_ = config_.recordReplayedDiagnostic(diagnostic); !result_) break;
      continue;
    }
    if (const auto argument = argumentOf({area_.data() + 2, (*line)->length})) return argument;
  }
  finished_ = true;
  return std::nullopt;
}

std::optional<std::string_view> LineIterator::argumentOf(std::string_view line) noexcept {
  line = config::trimBytes(line, " \t\r");
  if (line.empty() || line.front() == '#') return std::nullopt;

  // The parts move left within the area, behind its "--".
  char* const start = area_.data() + 2;
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) {
    moveText(start, line);
    return std::string_view(area_.data(), 2 + line.size());
  }
  const std::string_view key = config::trimBlanks(line.substr(0, equals));
  const std::string_view value = unquote(config::trimBlanks(line.substr(equals + 1)));
  moveText(start, key);
  start[key.size()] = '=';
  moveText(start + key.size() + 1, value);
  return std::string_view(area_.data(), 2 + key.size() + 1 + value.size());
}

config::Diagnostic::Location LineIterator::location() const noexcept {
  if (path_.empty()) return config::Diagnostic::None{};
  return config::Diagnostic::File{path_, line_number_};
}

}  // namespace nimbrel::cli::args
