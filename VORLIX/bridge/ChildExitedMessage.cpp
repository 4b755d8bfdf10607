/*
 * Words the notice for an exited command. The run time is compared with the threshold first: a
 * longer run gets a fixed sentence and takes its level from the exit code, any other is an error
 * whose text carries the run time. That time picks its unit from a small table and is then
 * formatted by ICU.
 */
#include "bridge/ChildExitedMessage.h"

#include <unicode/measunit.h>
#include <unicode/numberformatter.h>

#include <algorithm>
#include <array>

#include <fmt/core.h>

namespace vorlix {

namespace {

// Rows stay in ascending order of `below`, because the first one above the run time is taken.
struct RunTimeUnit {
  // Run times below this many milliseconds are written in this unit.
  std::uint64_t below;
  double milliseconds;
  icu::MeasureUnit (*unit)();
};

// Hours above the last.
const std::array<RunTimeUnit, 2> run_time_units{{
    {60'000, 1'000, icu::MeasureUnit::getSecond},
    {3'600'000, 60'000, icu::MeasureUnit::getMinute},
}};

std::string formattedMeasure(double value, const icu::MeasureUnit& unit) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString text = icu::number::NumberFormatter::with()
                                      .unit(unit)
                                      .unitWidth(UNUM_UNIT_WIDTH_SHORT)
                                      .precision(icu::number::Precision::maxFraction(3))
                                      .locale(icu::Locale("en_US"))
                                      .formatDouble(value, status)
                                      .toString(status);
  std::string formatted;
  // The status is carried through both ICU calls and tested once; a failure gives an empty string.
  if (U_FAILURE(status)) return formatted;
  text.toUTF8String(formatted);
  return formatted;
}

}  // namespace

std::string formattedRunTime(std::uint64_t milliseconds) {
  // 1000 itself stays in milliseconds; 1001 goes on to the table and becomes 1.001 sec.
  if (milliseconds <= 1000) return formattedMeasure(static_cast<double>(milliseconds), icu::MeasureUnit::getMillisecond());
  const double count = static_cast<double>(milliseconds);
  for (const RunTimeUnit& scale : run_time_units) {
    if (milliseconds < scale.below) return formattedMeasure(count / scale.milliseconds, scale.unit());
  }
  return formattedMeasure(count / 3'600'000, icu::MeasureUnit::getHour());
}

ChildExitedMessage ChildExitedMessage::forExit(std::int32_t exitCode, std::uint64_t runtimeMilliseconds,
                                               std::chrono::milliseconds abnormalRuntime) {
  // Raised to 0 before the cast, since a negative count would become a huge unsigned threshold and
  // make nearly every exit abnormal.
  const auto threshold = static_cast<std::uint64_t>(std::max<std::int64_t>(abnormalRuntime.count(), 0));
  if (threshold < runtimeMilliseconds) {
    return {"Process exited. Press any key to close the terminal.", exitCode == 0 ? Level::success : Level::error};
  }
  return {fmt::format("Process exited after **`{}`**. Press any key to close the terminal.",
                      formattedRunTime(runtimeMilliseconds)),
          Level::error};
}

}  // namespace vorlix
