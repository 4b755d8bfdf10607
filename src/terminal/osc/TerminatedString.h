#pragma once

#include <string_view>

namespace nimbrel::terminal::osc {

// A piece of the parser's capture buffer whose next byte is 0, so it can be
// handed on as a C string without a copy. Empty by default.
class TerminatedString {
 public:
  constexpr TerminatedString() = default;
  // `bytes` must be followed by a 0 byte.
  constexpr explicit TerminatedString(std::string_view bytes) : bytes_(bytes) {}

  constexpr std::string_view view() const { return bytes_; }
  constexpr const char* c_str() const { return bytes_.data(); }

  friend constexpr bool operator==(TerminatedString a, TerminatedString b) { return a.bytes_ == b.bytes_; }
  friend constexpr bool operator==(TerminatedString a, std::string_view b) { return a.bytes_ == b; }

 private:
  std::string_view bytes_{""};
};

}  // namespace nimbrel::terminal::osc
