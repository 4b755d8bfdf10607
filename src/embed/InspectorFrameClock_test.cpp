/*
 * Checks the step arithmetic on its own with a table of readings, then the stateful advance with a
 * scripted clock that fails once between two good readings.
 */
#include "embed/InspectorFrameClock.h"

#include <gtest/gtest.h>

#include <imgui.h>

#include <cstddef>
#include <optional>
#include <vector>

#include "embed/TestInspectorHandle.h"

namespace nimbrel::embed {
namespace {

using platform::MonotonicTime;

struct DeltaCase {
  const char* name;
  std::optional<MonotonicTime> last;
  MonotonicTime now;
  float seconds;
};

TEST(FrameDeltaTime, IsOneSixtiethFirstThenTheClockDifferenceAtLeastTenMicroseconds) {
  // The rows around the floor show where it stops: 9'000 ns would be 0.000009 s and is raised to
  // 0.00001, while 20'000 ns passes through as 0.00002. A clock running backwards gives a negative
  // difference and lands on the floor too.
  const DeltaCase cases[] = {
      {"first frame", std::nullopt, {5, 0}, 1.0f / 60.0f},
      {"no difference", MonotonicTime{5, 0}, {5, 0}, 0.00001f},
      {"one nanosecond", MonotonicTime{5, 0}, {5, 1}, 0.00001f},
      {"nine microseconds", MonotonicTime{5, 0}, {5, 9'000}, 0.00001f},
      {"twenty microseconds", MonotonicTime{5, 0}, {5, 20'000}, 0.00002f},
      {"across a second", MonotonicTime{1, 999'000'000}, {2, 15'000'000}, 0.016f},
      {"a quarter second", MonotonicTime{10, 0}, {10, 250'000'000}, 0.25f},
      {"nanoseconds past a second", MonotonicTime{3, 0}, {3, 1'500'000'000}, 1.5f},
      {"backwards", MonotonicTime{7, 0}, {6, 0}, 0.00001f},
      {"a long pause", MonotonicTime{0, 0}, {86'400, 0}, 86'400.0f},
  };
  for (const DeltaCase& c : cases) {
    EXPECT_FLOAT_EQ(frameDeltaTime(c.last, c.now), c.seconds) << c.name;
  }
  EXPECT_EQ(frameDeltaTime(std::nullopt, {}), 0.016666668f);
}

// The clock a test scripts: each read takes the next reading.
std::vector<std::optional<MonotonicTime>> readings;
std::size_t next_reading = 0;
// A clock takes no arguments, so its script lives in these globals. Reading past the end makes
// at() throw out of a noexcept function, which ends the program instead of inventing a time.
std::optional<MonotonicTime> scriptedClock() noexcept { return readings.at(next_reading++); }

TEST(AdvanceFrameClock, AFailedReadingKeepsTheLastGoodOne) {
  testing::TestInspectorHandle fixture;
  constexpr MonotonicTime first{10, 0};
  constexpr MonotonicTime later{10, 250'000'000};
  readings = {first, std::nullopt, later};
  next_reading = 0;
  ImGuiIO& io = ImGui::GetIO();

  ASSERT_TRUE(advanceFrameClock(fixture.inspector, scriptedClock));
  EXPECT_FLOAT_EQ(io.DeltaTime, 1.0f / 60.0f);

  // A value no reading would produce, so a failed advance that wrote anything is noticed.
  io.DeltaTime = 0.5f;
  EXPECT_FALSE(advanceFrameClock(fixture.inspector, scriptedClock));
  EXPECT_EQ(io.DeltaTime, 0.5f);
  ASSERT_TRUE(fixture.inspector.last_frame);
  EXPECT_EQ(fixture.inspector.last_frame->total(), first.total());

  ASSERT_TRUE(advanceFrameClock(fixture.inspector, scriptedClock));
  // The step spans both passes, from 10 s to 10.25 s, because the failed one left the last reading
  // alone.
  EXPECT_FLOAT_EQ(io.DeltaTime, 0.25f);
  EXPECT_EQ(fixture.inspector.last_frame->total(), later.total());
}

}  // namespace
}  // namespace nimbrel::embed
