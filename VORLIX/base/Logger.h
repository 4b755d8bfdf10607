#pragma once

// The application's log, under the build's bundle identifier with one
// category per type or area:
//
//   const Logger log{"Defaults"};
//   log.error("could not write {}: {}", path, reason);
//
// Messages go to the installed sink: by default the systemd journal when there
// is one, and standard error when VORLIX_LOG asks for it. Tests install a
// capture sink instead. Logging never fails its caller.

#include <cstdint>
#include <string>
#include <string_view>

#include <fmt/core.h>

namespace vorlix {

// `notice` is the default level of the system log.
enum class LogLevel : std::uint8_t { debug, info, notice, error, fault };

std::string_view logLevelName(LogLevel level);

// "<level> (<category>): <message>", the form of a standard-error line.
std::string formatLogLine(LogLevel level, std::string_view category, std::string_view message);

class LogSink {
 public:
  // Called from any thread.
  virtual void write(LogLevel level, std::string_view category, std::string_view message) noexcept = 0;

 protected:
  ~LogSink() = default;
};

// The journal and standard error, as VORLIX_LOG says.
LogSink& systemLogSink();
// Installs `sink` for every thread and returns the one it replaces.
LogSink& setLogSink(LogSink& sink);

class Logger {
 public:
  // `category` outlives the logger: a literal, in practice.
  explicit constexpr Logger(std::string_view category) : category_(category) {}

  template <class... Args>
  void debug(fmt::format_string<Args...> format, Args&&... args) const {
    write(LogLevel::debug, format, fmt::make_format_args(args...));
  }
  template <class... Args>
  void info(fmt::format_string<Args...> format, Args&&... args) const {
    write(LogLevel::info, format, fmt::make_format_args(args...));
  }
  template <class... Args>
  void notice(fmt::format_string<Args...> format, Args&&... args) const {
    write(LogLevel::notice, format, fmt::make_format_args(args...));
  }
  template <class... Args>
  void error(fmt::format_string<Args...> format, Args&&... args) const {
    write(LogLevel::error, format, fmt::make_format_args(args...));
  }
  template <class... Args>
  void fault(fmt::format_string<Args...> format, Args&&... args) const {
    write(LogLevel::fault, format, fmt::make_format_args(args...));
  }

  std::string_view category() const { return category_; }

 private:
  void write(LogLevel level, fmt::string_view format, fmt::format_args args) const noexcept;

  std::string_view category_;
};

// The log of code with no category of its own.
inline constexpr Logger generalLog{"nimbrel"};

}  // namespace vorlix
