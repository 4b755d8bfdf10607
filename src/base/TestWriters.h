#pragma once

// Writers for tests: one that keeps everything, one that fails after a given
// number of bytes.

#include <string>
#include <vector>

#include "base/Writer.h"

namespace nimbrel::input::testing {

class StringWriter final : public Writer {
 public:
  Result<void> write(std::string_view bytes) noexcept override {
    text.append(bytes);
    return {};
  }

  std::string text;
};

// Takes `room` bytes, then fails with WriteFailed; a write that does not fit
// writes nothing.
class ShortWriter final : public Writer {
 public:
  explicit ShortWriter(std::size_t room) : room_(room) {}

  Result<void> write(std::string_view bytes) noexcept override {
    if (bytes.size() > room_ - text.size()) return fail(Error::WriteFailed);
    text.append(bytes);
    return {};
  }

  std::string text;

 private:
  std::size_t room_;
};

// The text form that a value's format(Writer&) gives.
template <class T>
std::string formatted(const T& value) {
  StringWriter out;
  if (!value.format(out)) return "<write failed>";
  return out.text;
}

// The text form of each element, in order.
template <class Range>
std::vector<std::string> formattedEach(const Range& values) {
  std::vector<std::string> texts;
  for (const auto& value : values) texts.push_back(formatted(value));
  return texts;
}

}  // namespace nimbrel::input::testing
