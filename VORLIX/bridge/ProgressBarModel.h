#pragma once

// What a pane's progress bar shows of a program's progress report: a fill
// of the known percentage or, without one, a segment bouncing along the
// bar, in the colour of the report's state, and what readers hear of it.
// The bounce follows the wall clock alone, so that every bar on screen
// moves in step.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "bridge/BridgeTypes.h"

namespace vorlix {

// Bar colours: the palette's accent unless the state says otherwise.
enum class ProgressColor : std::uint8_t { accent, error, paused };

// The segment's share of the bar's width, and its time there and back.
inline constexpr double bounceWidthRatio = 0.25;
inline constexpr double bounceCycleSeconds = 2.4;

// The percentage filled: the report's, at most 100; 100 for a pause
// without one; none otherwise (the bar bounces).
std::optional<std::uint8_t> effectiveProgress(const Action::ProgressReport& report);
ProgressColor progressColor(const Action::ProgressReport& report);
std::string progressAccessibilityLabel(const Action::ProgressReport& report);
std::string progressAccessibilityValue(const Action::ProgressReport& report);

// Seconds since 1 January 2001, 00:00 UTC, the reference the phase is
// reckoned from.
double secondsSinceReferenceDate(std::chrono::system_clock::time_point now);
// 0 at the left end, 1 at the right, eased in and out, at `seconds` since
// the reference for a cycle of `cycle` seconds.
double bouncePhase(double seconds, double cycle);
// The segment's left edge in a bar `width` wide.
double bounceSegmentX(double phase, double width);

}  // namespace vorlix
