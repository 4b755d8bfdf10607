#pragma once

// The day names and timestamps of the history files, in one time zone:
// "2026-10-22" and "2026-10-22 14:03:09 +02:00" (ICU patterns "yyyy-MM-dd"
// and "yyyy-MM-dd HH:mm:ss ZZZZZ", locale en_US_POSIX). Without a fixed
// zone the computer's current one is used, looked up again at most once a
// minute so that a change of zone is followed. One thread at a time.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/Date.h"

namespace vorlix {

class TerminalHistoryTime {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // `zone` is an Olson name ("Europe/Berlin"); nothing follows the host,
  // whose zone is looked up again once `clock` has moved a minute on.
  explicit TerminalHistoryTime(std::optional<std::string> zone, Clock clock = &std::chrono::steady_clock::now);
  ~TerminalHistoryTime();
  TerminalHistoryTime(const TerminalHistoryTime&) = delete;
  TerminalHistoryTime& operator=(const TerminalHistoryTime&) = delete;

  std::string dayName(Date date);
  std::string timestamp(Date date);

 private:
  struct Formats;
  Formats& formats();

  const std::optional<std::string> fixed_zone_;
  const Clock clock_;
  std::unique_ptr<Formats> formats_;
  std::chrono::steady_clock::time_point looked_up_;
};

}  // namespace vorlix
