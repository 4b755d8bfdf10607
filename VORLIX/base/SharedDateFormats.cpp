/*
 * Dates become text through ICU formatters that are opened once and then shared between threads. A
 * format's enum value indexes the table of specs and, in parallel, the once-flags and the
 * formatters built from it. A formatter locks itself, writes UTF-16 into a buffer and has it
 * converted to UTF-8. Relative dates take the same last steps, but first turn a signed difference
 * into a unit and a whole count. A formatter that could not be opened, or a call that fails, gives
 * an empty string.
 */
#include "base/SharedDateFormats.h"

#include <array>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>

#include <unicode/udat.h>
#include <unicode/ureldatefmt.h>
#include <unicode/ustring.h>

#include "base/Logger.h"
#include "base/UserLocale.h"

namespace vorlix {

namespace {

enum class LocaleKind { user, posix, posixIsoCalendar };
// current is read when the formatter is opened and then kept; followsCurrent is compared with the
// present zone at each use.
enum class ZoneKind { current, gmt, followsCurrent };

struct FormatSpec {
  SharedDateFormat name;
  // A pattern, or empty for the two styles.
  const char16_t* pattern;
  UDateFormatStyle dateStyle;
  UDateFormatStyle timeStyle;
  LocaleKind locale;
  ZoneKind zone;
};

// ICU wants this value as both styles when a pattern is given; the short name keeps the table
// readable.
constexpr UDateFormatStyle pattern = UDAT_PATTERN;

// In the order of SharedDateFormat.
constexpr std::array<FormatSpec, 20> specs = {{
    {SharedDateFormat::compactStamp, u"yyyyMMdd-HHmmss", pattern, pattern, LocaleKind::posix, ZoneKind::current},
    {SharedDateFormat::compactStampGMT, u"yyyyMMdd-HHmmss", pattern, pattern, LocaleKind::posix, ZoneKind::gmt},
    {SharedDateFormat::compactStampMilliseconds, u"yyyyMMdd-HHmmss-SSS", pattern, pattern, LocaleKind::posix,
     ZoneKind::current},
    {SharedDateFormat::day, u"yyyy-MM-dd", pattern, pattern, LocaleKind::user, ZoneKind::current},
    {SharedDateFormat::dayGMT, u"yyyy-MM-dd", pattern, pattern, LocaleKind::posixIsoCalendar, ZoneKind::gmt},
    {SharedDateFormat::localDay, u"yyyy-MM-dd", pattern, pattern, LocaleKind::posixIsoCalendar,
     ZoneKind::followsCurrent},
    {SharedDateFormat::dayMinute, u"yyyy-MM-dd-HHmm", pattern, pattern, LocaleKind::user, ZoneKind::current},
    {SharedDateFormat::dayTimeForNames, u"yyyy-MM-dd HHmmss", pattern, pattern, LocaleKind::user, ZoneKind::current},
    {SharedDateFormat::shortDateClock, u"MMM d, h:mm a", pattern, pattern, LocaleKind::user, ZoneKind::current},
    {SharedDateFormat::dateSeconds, u"MMM d, HH:mm:ss", pattern, pattern, LocaleKind::user, ZoneKind::current},
    {SharedDateFormat::dateSecondsNoComma, u"MMM d HH:mm:ss", pattern, pattern, LocaleKind::user, ZoneKind::current},
    {SharedDateFormat::clock, u"HH:mm:ss", pattern, pattern, LocaleKind::user, ZoneKind::current},
    {SharedDateFormat::shortDateTime, nullptr, UDAT_SHORT, UDAT_SHORT, LocaleKind::user, ZoneKind::current},
    {SharedDateFormat::shortDateMediumTime, nullptr, UDAT_SHORT, UDAT_MEDIUM, LocaleKind::user, ZoneKind::current},
    {SharedDateFormat::mediumDateShortTime, nullptr, UDAT_MEDIUM, UDAT_SHORT, LocaleKind::user, ZoneKind::current},
    {SharedDateFormat::mediumDate, nullptr, UDAT_MEDIUM, UDAT_NONE, LocaleKind::user, ZoneKind::current},
    {SharedDateFormat::shortTime, nullptr, UDAT_NONE, UDAT_SHORT, LocaleKind::user, ZoneKind::current},
    {SharedDateFormat::mediumTime, nullptr, UDAT_NONE, UDAT_MEDIUM, LocaleKind::user, ZoneKind::current},
    {SharedDateFormat::iso8601, u"yyyy-MM-dd'T'HH:mm:ss'Z'", pattern, pattern, LocaleKind::posix, ZoneKind::gmt},
    {SharedDateFormat::iso8601Fractional, u"yyyy-MM-dd'T'HH:mm:ss.SSS'Z'", pattern, pattern, LocaleKind::posix,
     ZoneKind::gmt},
}};

std::string localeName(LocaleKind kind) {
  switch (kind) {
    case LocaleKind::posix:
      return "en_US_POSIX";
    case LocaleKind::posixIsoCalendar:
      return "en_US_POSIX@calendar=iso8601";
    case LocaleKind::user:
      break;
  }
  return userLocale("LC_TIME");
}

// Widens byte by byte, which is right for ASCII names such as "Europe/Berlin".
std::u16string zoneName(ZoneKind kind) {
  if (kind == ZoneKind::gmt) return u"GMT";
  const std::string zone = currentTimeZone();
  return std::u16string(zone.begin(), zone.end());
}

std::string narrow(const UChar* text, int32_t length) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t needed = 0;
  // A first call without a buffer only measures. It reports an overflow for any text that isn't
  // empty, so the status has to be cleared before the real call: ICU functions return at once when
  // handed a failed status.
  u_strToUTF8(nullptr, 0, &needed, text, length, &status);
  std::string result(static_cast<std::size_t>(needed), '\0');
  status = U_ZERO_ERROR;
  // The buffer has no room for a terminating zero. ICU reports that as a warning, which U_FAILURE
  // does not count, and std::string supplies its own.
  u_strToUTF8(result.data(), needed, nullptr, text, length, &status);
  return U_FAILURE(status) ? std::string() : result;
}

// Calls `write(buffer, capacity, status)` until the text fits.
template <class Write>
std::string collect(Write write) {
  std::array<UChar, 128> buffer{};
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = write(buffer.data(), static_cast<int32_t>(buffer.size()), &status);
  // On overflow ICU still returns the full length, so one retry with a buffer of that size is
  // enough. A text of 200 units fails with 128, then fits exactly.
  if (status != U_BUFFER_OVERFLOW_ERROR) return U_FAILURE(status) ? std::string() : narrow(buffer.data(), length);
  std::u16string larger(static_cast<std::size_t>(length), u'\0');
  status = U_ZERO_ERROR;
  write(reinterpret_cast<UChar*>(larger.data()), length, &status);
  return U_FAILURE(status) ? std::string() : narrow(reinterpret_cast<const UChar*>(larger.data()), length);
}

// One shared formatter. ICU's formatters are not safe to use from two
// threads at once, so each use holds the lock.
class SharedFormatter {
 public:
  explicit SharedFormatter(const FormatSpec& spec) : spec_(spec) { open(); }

  std::string format(Date date) {
    const std::scoped_lock lock(mutex_);
    // Compared under the lock, since open() replaces both zone_ and format_, which another thread
    // could be using.
    if (spec_.zone == ZoneKind::followsCurrent && zoneName(spec_.zone) != zone_) open();
    if (!format_) return {};
    // Rounded to the microsecond first: a stored 0.728 s is 0.72799… as a
    // double, which ICU would cut to 727 ms.
    const UDate milliseconds = std::round(date.secondsSince1970() * 1e6) / 1e3;
    return collect([&](UChar* buffer, int32_t capacity, UErrorCode* status) {
      return udat_format(format_.get(), milliseconds, buffer, capacity, nullptr, status);
    });
  }

 private:
  // Runs either in the constructor, before the object is shared, or from format() with the lock
  // held; it takes no lock itself.
  void open() {
    zone_ = zoneName(spec_.zone);
    const std::string locale = localeName(spec_.locale);
    const auto* text = reinterpret_cast<const UChar*>(spec_.pattern);
    UErrorCode status = U_ZERO_ERROR;
    // The time style comes before the date style in this call. A length of -1 tells ICU that the
    // pattern ends in a zero; the styles pass a null pattern of length 0.
    format_.reset(udat_open(spec_.timeStyle, spec_.dateStyle, locale.c_str(),
                            reinterpret_cast<const UChar*>(zone_.c_str()), static_cast<int32_t>(zone_.size()), text,
                            text == nullptr ? 0 : -1, &status));
    if (U_FAILURE(status)) {
      Logger("dates").error("date format {} for {} failed: {}", static_cast<int>(spec_.name), locale, u_errorName(status));
      // With no formatter format() returns an empty string. As zone_ is already set, a local-day
      // format tries again only after the zone changes, not at every call.
      format_.reset();
    }
  }

  // Refers into the constexpr table, which lives as long as the program.
  const FormatSpec& spec_;
  std::mutex mutex_;
  std::u16string zone_;
  std::unique_ptr<UDateFormat, decltype(&udat_close)> format_{nullptr, udat_close};
};

SharedFormatter& sharedFormatter(SharedDateFormat name) {
  // One flag for each format, so making one does not hold up threads that want another. The
  // formatters sit in optionals because a mutex can't be moved: emplace builds each in its place.
  static std::array<std::once_flag, specs.size()> made;
  static std::array<std::optional<SharedFormatter>, specs.size()> formatters;
  // The enum value serves as the index, so a new format must be added at the same position in the
  // enum and in specs, and the array's size raised.
  const auto index = static_cast<std::size_t>(name);
  std::call_once(made[index], [&] { formatters[index].emplace(specs[index]); });
  return *formatters[index];
}

struct RelativeUnit {
  double seconds;
  URelativeDateTimeUnit unit;
};

// Must stay from largest to smallest, since the search takes the first that fits. Months and years
// are fixed at 30 and 365 days, so 364 days count as 12 months, not as a year.
constexpr std::array<RelativeUnit, 7> relative_units = {{
    {365 * 86400.0, UDAT_REL_UNIT_YEAR},
    {30 * 86400.0, UDAT_REL_UNIT_MONTH},
    {7 * 86400.0, UDAT_REL_UNIT_WEEK},
    {86400.0, UDAT_REL_UNIT_DAY},
    {3600.0, UDAT_REL_UNIT_HOUR},
    {60.0, UDAT_REL_UNIT_MINUTE},
    {1.0, UDAT_REL_UNIT_SECOND},
}};

class SharedRelativeFormatter {
 public:
  explicit SharedRelativeFormatter(RelativeDateStyle style) {
    const std::string locale = userLocale("LC_TIME");
    UErrorCode status = U_ZERO_ERROR;
    format_.reset(ureldatefmt_open(locale.c_str(), nullptr,
                                   style == RelativeDateStyle::abbreviated ? UDAT_STYLE_SHORT : UDAT_STYLE_LONG,
                                   UDISPCTX_CAPITALIZATION_NONE, &status));
    if (U_FAILURE(status)) {
      Logger("dates").error("relative date format for {} failed: {}", locale, u_errorName(status));
      format_.reset();
    }
  }

  std::string format(double seconds) {
    const std::scoped_lock lock(mutex_);
    if (!format_) return {};
    // A difference under one second matches no unit and stays with seconds, giving a count of 0.
    RelativeUnit chosen = relative_units.back();
    for (const RelativeUnit& unit : relative_units) {
      if (std::fabs(seconds) >= unit.seconds) {
        chosen = unit;
        break;
      }
    }
    // Cut toward zero on both sides: -7199 s is -1.99 hours and becomes -1, so an hour is counted
    // only when it is whole. The sign stays, and ICU words the result as past or future by it.
    const double count = std::trunc(seconds / chosen.seconds);
    return collect([&](UChar* buffer, int32_t capacity, UErrorCode* status) {
      return ureldatefmt_formatNumeric(format_.get(), count, chosen.unit, buffer, capacity, status);
    });
  }

 private:
  std::mutex mutex_;
  std::unique_ptr<URelativeDateTimeFormatter, decltype(&ureldatefmt_close)> format_{nullptr, ureldatefmt_close};
};

}  // namespace

std::string formatDate(SharedDateFormat format, Date date) { return sharedFormatter(format).format(date); }

std::string formatRelativeDate(RelativeDateStyle style, Date date, Date now) {
  // Both styles are made on the first call, whichever it asks for, so both keep the locale of that
  // moment.
  static SharedRelativeFormatter abbreviated(RelativeDateStyle::abbreviated);
  static SharedRelativeFormatter full(RelativeDateStyle::full);
  // Negative when the date lies before now.
  const double seconds = date.secondsSince1970() - now.secondsSince1970();
  return (style == RelativeDateStyle::abbreviated ? abbreviated : full).format(seconds);
}

}  // namespace vorlix
