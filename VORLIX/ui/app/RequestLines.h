#pragma once

// The requests of one control connection: a byte stream cut into lines, each
// at most `limit` bytes before its "\n".

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vorlix::ui {

class RequestLines {
 public:
  static constexpr std::size_t limit = std::size_t(1) << 20;

  void append(std::string_view bytes);
  // The next complete line, without its "\n"; nothing until one is complete,
  // and nothing once a line has passed the limit.
  std::optional<std::string> next();
  // A line has passed the limit, complete or not; nothing after it is read.
  bool overlong() const { return overlong_; }

 private:
  std::string buffer_;
  std::size_t start_ = 0;
  bool overlong_ = false;
};

}  // namespace vorlix::ui
