/*
 * Turns dates into day names and timestamps through two ICU formatters that are kept together with
 * the zone they were made for. Both public calls fetch them from `formats()`, which makes them on
 * first use and again when the computer's zone has another name. A formatter that can't be made,
 * or a conversion that fails, gives an empty string.
 */
#include "terminal/history/TerminalHistoryTime.h"

#include <unicode/udat.h>
#include <unicode/ustring.h>

#include "base/UserLocale.h"

namespace vorlix {

namespace {

constexpr std::chrono::minutes zone_lookup_interval{1};
constexpr const char* posix_locale = "en_US_POSIX";

using DateFormat = std::unique_ptr<UDateFormat, decltype(&udat_close)>;

DateFormat makeFormat(const std::u16string& zone, const char16_t* pattern) {
  UErrorCode status = U_ZERO_ERROR;
  // The zone is passed with its length, the pattern with -1 because it ends in NUL.
  DateFormat format(udat_open(UDAT_PATTERN, UDAT_PATTERN, posix_locale, zone.data(),
                              static_cast<int32_t>(zone.size()), pattern, -1, &status),
                    &udat_close);
  return U_SUCCESS(status) ? std::move(format) : DateFormat(nullptr, &udat_close);
}

std::string formatted(const DateFormat& format, Date date) {
  if (!format) return {};
  UErrorCode status = U_ZERO_ERROR;
  UChar text[64];
  const int32_t length =
      udat_format(format.get(), date.secondsSince1970() * 1000.0, text, std::size(text), nullptr, &status);
  if (U_FAILURE(status)) return {};
  char bytes[128];
  int32_t written = 0;
  status = U_ZERO_ERROR;
  u_strToUTF8(bytes, sizeof bytes, &written, text, length, &status);
  return U_SUCCESS(status) ? std::string(bytes, static_cast<std::size_t>(written)) : std::string();
}

}  // namespace

struct TerminalHistoryTime::Formats {
  // `zone` must stay declared before the formatters, whose initialisers read it. Copying char by
  // char into UTF-16 is right only for ASCII names.
  explicit Formats(std::string zoneName)
      : zone(std::move(zoneName)),
        day(makeFormat(std::u16string(zone.begin(), zone.end()), u"yyyy-MM-dd")),
        stamp(makeFormat(std::u16string(zone.begin(), zone.end()), u"yyyy-MM-dd HH:mm:ss ZZZZZ")) {}

  std::string zone;
  DateFormat day;
  DateFormat stamp;
};

TerminalHistoryTime::TerminalHistoryTime(std::optional<std::string> zone, Clock clock)
    : fixed_zone_(std::move(zone)), clock_(std::move(clock)) {}

TerminalHistoryTime::~TerminalHistoryTime() = default;

TerminalHistoryTime::Formats& TerminalHistoryTime::formats() {
  if (fixed_zone_) {
    if (!formats_) formats_ = std::make_unique<Formats>(*fixed_zone_);
    return *formats_;
  }
  const auto now = clock_();
  if (!formats_ || now - looked_up_ >= zone_lookup_interval) {
    looked_up_ = now;
    std::string zone = currentTimeZone();
    // An unchanged name keeps the formatters; only the time of the lookup moves on.
    if (!formats_ || formats_->zone != zone) formats_ = std::make_unique<Formats>(std::move(zone));
  }
  return *formats_;
}

std::string TerminalHistoryTime::dayName(Date date) { return formatted(formats().day, date); }

std::string TerminalHistoryTime::timestamp(Date date) { return formatted(formats().stamp, date); }

}  // namespace vorlix
