#include "platform/log/Log.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <iterator>

#include <fmt/format.h>

namespace nimbrel {

namespace {

class SystemLogBackend final : public LogBackend {
 public:
  void journal(platform::LogType type, std::string_view category,
               std::string_view text) noexcept override {
    platform::sendToJournal(type, category, text);
  }

  bool writeStandardError(std::string_view bytes) noexcept override {
    while (!bytes.empty()) {
      const ssize_t written = ::write(STDERR_FILENO, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
  }
};

// Trivially destructible, so it stays usable while the process exits.
constinit SystemLogBackend system_backend;
constinit std::atomic<LogBackend*> installed_backend{&system_backend};

std::recursive_mutex standard_error_mutex;

// A standard-error line is assembled in a 64-byte buffer on the caller's stack
// and handed to the backend a full buffer at a time: no allocation, whatever
// the line's length.
class StandardErrorWriter {
 public:
  explicit StandardErrorWriter(LogBackend& backend) noexcept : backend_(backend) {}

  void put(char c) noexcept {
    buffer_[used_++] = c;
    if (used_ == buffer_.size()) flush();
  }

  void write(std::string_view text) noexcept {
    for (char c : text) put(c);
  }

  void flush() noexcept {
    if (used_ > 0 && ok_) ok_ = backend_.writeStandardError({buffer_.data(), used_});
    used_ = 0;
  }

  // The output iterator fmt formats into.
  struct Iterator {
    using iterator_category = std::output_iterator_tag;
    using value_type = void;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = void;

    StandardErrorWriter* writer;

    Iterator& operator*() noexcept { return *this; }
    Iterator& operator=(char c) noexcept {
      writer->put(c);
      return *this;
    }
    Iterator& operator++() noexcept { return *this; }
    Iterator operator++(int) noexcept { return *this; }
  };

  Iterator out() noexcept { return {this}; }

 private:
  LogBackend& backend_;
  std::array<char, 64> buffer_;
  std::size_t used_ = 0;
  bool ok_ = true;  // after a write error the rest of the line is dropped
};

// Writes one line under the standard-error lock: `writeBody` writes all of it
// but the line feed.
template <class WriteBody>
void writeStandardErrorLine(WriteBody&& writeBody) noexcept {
  const auto lock = lockStandardError();
  // Text that stdio still holds was written earlier, so it comes first.
  std::fflush(stderr);
  StandardErrorWriter writer(logBackend());
  try {
    writeBody(writer);
  } catch (...) {
    // A failing formatter cuts the line short; the line feed still ends it.
  }
  writer.put('\n');
  writer.flush();
}

platform::LogType unifiedLogType(Level level) noexcept {
  switch (level) {
    case Level::error:
      return platform::LogType::fault;
    case Level::warning:
      return platform::LogType::error;
    case Level::info:
    case Level::debug:  // discarded before it gets here
      return platform::LogType::info;
  }
  return platform::LogType::info;
}

std::string_view categoryOf(Scope scope) noexcept {
  return scope == defaultScope ? "default" : scope;
}

void sendToSystemLog(Level level, Scope scope, fmt::string_view format,
                     fmt::format_args args) noexcept {
  try {
    fmt::memory_buffer text;
    if (scope != defaultScope) fmt::format_to(std::back_inserter(text), "{}: ", scope);
    fmt::vformat_to(std::back_inserter(text), format, args);
    logBackend().journal(unifiedLogType(level), categoryOf(scope), {text.data(), text.size()});
  } catch (...) {
    // No memory for the text, or a failing formatter: the system log skips it.
  }
}

void writeToStandardError(Level level, Scope scope, fmt::string_view format,
                          fmt::format_args args) noexcept {
  writeStandardErrorLine([&](StandardErrorWriter& writer) {
    writer.write(levelName(level));
    if (scope != defaultScope) {
      writer.put('(');
      writer.write(scope);
      writer.put(')');
    }
    writer.write(": ");
    fmt::vformat_to(writer.out(), format, args);
  });
}

}  // namespace

void logMessage(Level level, Scope scope, fmt::string_view format, fmt::format_args args) noexcept {
  if (level == Level::debug) return;
  const LogDestinations destinations = logDestinations();
  if (destinations.journal) sendToSystemLog(level, scope, format, args);
  if (destinations.stderr_) writeToStandardError(level, scope, format, args);
}

void writeThreadFailureLine(Error error) noexcept {
  writeStandardErrorLine([&](StandardErrorWriter& writer) {
    writer.write("error: ");
    writer.write(errorName(error));
  });
}

std::unique_lock<std::recursive_mutex> lockStandardError() noexcept {
  return std::unique_lock(standard_error_mutex);
}

LogBackend& systemLogBackend() noexcept { return system_backend; }

LogBackend& logBackend() noexcept { return *installed_backend.load(std::memory_order_acquire); }

LogBackend& setLogBackend(LogBackend& backend) noexcept {
  return *installed_backend.exchange(&backend, std::memory_order_acq_rel);
}

}  // namespace nimbrel
