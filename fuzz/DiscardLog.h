#pragma once

// Fuzzers format every log line, so formatting faults show, but keep none.

#include "platform/log/Log.h"

namespace nimbrel::fuzzing {

class DiscardingLog final : public LogBackend {
 public:
  void journal(platform::LogType, std::string_view, std::string_view) noexcept override {}
  bool writeStandardError(std::string_view) noexcept override { return true; }
};

// Both destinations on, into a backend that drops what it gets.
inline void discardLogLines() {
  static DiscardingLog discard;
  setLogBackend(discard);
  setLogDestinations({.stderr_ = true, .journal = true});
}

}  // namespace nimbrel::fuzzing
