#pragma once

// The hours of the day in which the application's own notifications are
// held back: from `startMinutes` up to `endMinutes` after midnight, past
// midnight when the end comes first, all day when both are equal. Stored
// as a JSON object in the user defaults.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/DefaultsValue.h"

namespace vorlix {

// The minute of the day a moment falls on, in some time zone.
using Calendar = std::function<int(std::chrono::system_clock::time_point)>;
// The process's time zone.
Calendar currentCalendar();

struct QuietHours {
  static constexpr std::string_view defaultsKey = "vorlix.notifications.quietHours";

  std::int64_t startMinutes = 22 * 60;
  std::int64_t endMinutes = 8 * 60;
  bool enabled = false;

  bool contains(std::chrono::system_clock::time_point date, const Calendar& calendar) const;

  std::string json() const;
  // Needs the three keys with their types; none otherwise.
  static std::optional<QuietHours> fromJSON(std::string_view text);
  // The stored value, or the default one when there is none or it does
  // not decode.
  static QuietHours stored(const std::optional<DefaultsValue::Data>& data);

  friend bool operator==(const QuietHours&, const QuietHours&) = default;
};

}  // namespace vorlix
