/*
 * Turns a progress report into what a bar draws and what a screen reader hears. effectiveProgress
 * decides between a filled bar and a bouncing one, and the spoken value follows the same decision.
 * The bounce is pure arithmetic on the time passed in: seconds give a phase from 0 to 1, and the
 * phase gives the segment's left edge.
 */
#include "bridge/ProgressBarModel.h"

#include <algorithm>
#include <cmath>

namespace vorlix {

using State = Action::ProgressReport::State;

std::optional<std::uint8_t> effectiveProgress(const Action::ProgressReport& report) {
  if (report.progress) return std::min<std::uint8_t>(*report.progress, 100);
  if (report.state == State::pause) return 100;
  return std::nullopt;
}

ProgressColor progressColor(const Action::ProgressReport& report) {
  switch (report.state) {
    case State::error:
      return ProgressColor::error;
    case State::pause:
      return ProgressColor::paused;
    default:
      return ProgressColor::accent;
  }
}

std::string progressAccessibilityLabel(const Action::ProgressReport& report) {
  switch (report.state) {
    case State::error:
      return "Terminal progress - Error";
    case State::indeterminate:
      return "Terminal progress - In progress";
    case State::pause:
      return "Terminal progress - Paused";
    default:
      return "Terminal progress";
  }
}

std::string progressAccessibilityValue(const Action::ProgressReport& report) {
  // A percentage outranks the state, so an error at 70 reads "70 percent complete". A pause always
  // has one and never reaches the switch.
  if (const std::optional<std::uint8_t> progress = effectiveProgress(report)) {
    return std::to_string(*progress) + " percent complete";
  }
  switch (report.state) {
    case State::error:
      return "Operation failed";
    case State::indeterminate:
      return "Operation in progress";
    default:
      return "Indeterminate progress";
  }
}

double secondsSinceReferenceDate(std::chrono::system_clock::time_point now) {
  // 2001-01-01T00:00:00Z in Unix time.
  constexpr std::chrono::seconds referenceDate{978307200};
  return std::chrono::duration<double>(now.time_since_epoch() - referenceDate).count();
}

double bouncePhase(double seconds, double cycle) {
  const double m = std::fmod(seconds, cycle);
  const double half = cycle / 2;
  // Rises from 0 to 1 in the first half and falls back in the second: 1.8 s into a cycle of 2.4
  // gives 0.6 / 1.2 = 0.5.
  const double u = m < half ? m / half : (cycle - m) / half;
  // Two parabolas that meet at 0.5; u = 0.25 gives 0.125 and u = 0.75 gives 0.875.
  if (u < 0.5) return 2 * u * u;
  return 1 - (2 - 2 * u) * (2 - 2 * u) / 2;
}

double bounceSegmentX(double phase, double width) { return phase * (1 - bounceWidthRatio) * width; }

}  // namespace vorlix
