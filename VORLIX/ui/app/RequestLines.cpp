/*
 * Collects bytes in one buffer and hands out lines by moving an offset past each, so taking
 * several lines does not shift the buffer every time.
 */
#include "ui/app/RequestLines.h"

namespace vorlix::ui {

void RequestLines::append(std::string_view bytes) {
  if (overlong_) return;
  // What was handed out goes before the buffer grows.
  buffer_.erase(0, start_);
  start_ = 0;
  buffer_ += bytes;
}

std::optional<std::string> RequestLines::next() {
  if (overlong_) return std::nullopt;
  const std::size_t end = buffer_.find('\n', start_);
  const std::size_t length = (end == std::string::npos ? buffer_.size() : end) - start_;
  // Tested before completeness, so an endless line is stopped without its newline.
  if (length > limit) {
    overlong_ = true;
    buffer_.clear();
    start_ = 0;
    return std::nullopt;
  }
  if (end == std::string::npos) return std::nullopt;
  std::string line = buffer_.substr(start_, length);
  start_ = end + 1;
  return line;
}

}  // namespace vorlix::ui
