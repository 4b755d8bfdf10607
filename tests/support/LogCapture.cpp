/*
 * Replaces the process's log backend with one that keeps everything in memory, and puts the old
 * one back when the capture ends. Log calls arrive at the backend, possibly from several threads,
 * and the capture's readers take copies under the same mutex. The constructor and destructor
 * switch backend and destinations in opposite orders.
 */
#include "support/LogCapture.h"

#include <mutex>
#include <ostream>

namespace nimbrel::testing {

class LogCapture::Backend final : public LogBackend {
 public:
  void journal(platform::LogType type, std::string_view category,
               std::string_view text) noexcept override {
    const std::scoped_lock lock(mutex_);
    journal_.push_back({type, std::string(category), std::string(text)});
  }

  bool writeStandardError(std::string_view bytes) noexcept override {
    const std::scoped_lock lock(mutex_);
    standard_error_.append(bytes);
    return true;
  }

  std::string standardError() const {
    const std::scoped_lock lock(mutex_);
    return standard_error_;
  }

  std::vector<JournalEntry> journal() const {
    const std::scoped_lock lock(mutex_);
    return journal_;
  }

  void clear() {
    const std::scoped_lock lock(mutex_);
    standard_error_.clear();
    journal_.clear();
  }

 private:
  // Guards both stores below; mutable so that the const readers can lock it.
  mutable std::mutex mutex_;
  std::string standard_error_;
  std::vector<JournalEntry> journal_;
};

void PrintTo(const JournalEntry& entry, std::ostream* out) {
  *out << "{type 0x" << std::hex << static_cast<int>(entry.type) << std::dec << ", category \""
       << entry.category << "\", text \"" << entry.text << "\"}";
}

LogCapture::LogCapture(LogDestinations destinations)
    : backend_(std::make_unique<Backend>()),
      previous_backend_(setLogBackend(*backend_)),
      previous_destinations_(logDestinations()) {
  // Set last, so that a destination turned on here already writes to the capture.
  setLogDestinations(destinations);
}

LogCapture::~LogCapture() {
  setLogDestinations(previous_destinations_);
  // Must happen before the members are destroyed, since the log would otherwise still refer to the
  // freed backend.
  setLogBackend(previous_backend_);
}

std::vector<std::string> LogCapture::lines() const {
  const std::string bytes = backend_->standardError();
  std::vector<std::string> lines;
  std::string_view rest = bytes;
  // Only text ended by a line feed counts: "a\nb\nc" gives "a" and "b", and the unfinished "c" is
  // left out.
  for (auto end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
    lines.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end + 1);
  }
  return lines;
}

std::string LogCapture::standardError() const { return backend_->standardError(); }

std::vector<JournalEntry> LogCapture::journal() const { return backend_->journal(); }

void LogCapture::clear() { backend_->clear(); }

}  // namespace nimbrel::testing
