/*
 * Tests a moment against the quiet hours and turns the setting into JSON and back. `contains`
 * works on a minute of the day from the calendar it is given, so it needs no time zone itself.
 * `stored` reads through `fromJSON` and puts the defaults in place of a missing result.
 */
#include "shell/notifications/QuietHours.h"

#include <ctime>

#include <nlohmann/json.hpp>

namespace vorlix {

Calendar currentCalendar() {
  return [](std::chrono::system_clock::time_point date) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(date);
    std::tm local{};
    // A moment that cannot be converted counts as midnight; 22:30 gives 22 * 60 + 30 = 1350.
    if (localtime_r(&seconds, &local) == nullptr) return 0;
    return local.tm_hour * 60 + local.tm_min;
  };
}

bool QuietHours::contains(std::chrono::system_clock::time_point date, const Calendar& calendar) const {
  if (!enabled) return false;
  const std::int64_t minute = calendar(date);
  if (startMinutes < endMinutes) return startMinutes <= minute && minute < endMinutes;
  // Past midnight either side is enough. From 1320 to 480, 23:00 (1380) passes the first test,
  // 07:59 (479) the second and 08:00 (480) neither. With equal bounds each minute passes one of
  // them.
  return minute >= startMinutes || minute < endMinutes;
}

std::string QuietHours::json() const {
  return nlohmann::json{{"startMinutes", startMinutes}, {"endMinutes", endMinutes}, {"enabled", enabled}}.dump();
}

std::optional<QuietHours> QuietHours::fromJSON(std::string_view text) {
  // With exceptions turned off, malformed text gives a discarded value, which the object check
  // below rejects.
  const nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
  if (!value.is_object()) return std::nullopt;
  const auto integer = [&value](const char* key) {
    const auto found = value.find(key);
    return found != value.end() && found->is_number_integer() ? std::optional(found->get<std::int64_t>())
                                                               : std::nullopt;
  };
  const std::optional<std::int64_t> start = integer("startMinutes");
  const std::optional<std::int64_t> end = integer("endMinutes");
  const auto enabled = value.find("enabled");
  if (!start || !end || enabled == value.end() || !enabled->is_boolean()) return std::nullopt;
  return QuietHours{*start, *end, enabled->get<bool>()};
}

QuietHours QuietHours::stored(const std::optional<DefaultsValue::Data>& data) {
  if (!data) return {};
  // The default is not enabled, so data that does not decode holds nothing back.
  return fromJSON(std::string_view(reinterpret_cast<const char*>(data->data()), data->size())).value_or(QuietHours{});
}

}  // namespace vorlix
