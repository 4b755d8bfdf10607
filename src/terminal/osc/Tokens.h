#pragma once

#include <optional>
#include <string_view>

namespace nimbrel::terminal::osc {

// The pieces of a text between separators, in order.
class Tokens {
 public:
  Tokens(std::string_view text, char separator) : rest_(text), separator_(separator) {}

  // The next piece, empty ones included; none after the last.
  std::optional<std::string_view> next() {
    if (done_) return std::nullopt;
    const std::size_t end = rest_.find(separator_);
    const std::string_view piece = rest_.substr(0, end);
    if (end == std::string_view::npos) {
      done_ = true;
    } else {
      rest_.remove_prefix(end + 1);
    }
    return piece;
  }

  // The next piece that is not empty.
  std::optional<std::string_view> nextNonEmpty() {
    std::optional<std::string_view> piece = next();
    while (piece && piece->empty()) piece = next();
    return piece;
  }

 private:
  std::string_view rest_;
  char separator_;
  bool done_ = false;
};

}  // namespace nimbrel::terminal::osc
