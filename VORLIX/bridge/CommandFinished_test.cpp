/*
 * Checks the duration format by itself, then the notification's title and body for one fixed
 * duration with different exit codes.
 */
#include "bridge/CommandFinished.h"

#include <gtest/gtest.h>

#include <string_view>

namespace vorlix {
namespace {

using namespace std::chrono_literals;

// 1h 5s shows that a zero unit in the middle is skipped, 25h that hours do not roll over into
// days. 2 ms plus 999999 ns stays at 2ms, as the rest is cut off and not rounded.
TEST(AbbreviatedDuration, NamesEachUnitThatIsNotZeroAndDropsTheFraction) {
  struct Case {
    std::chrono::nanoseconds duration;
    std::string_view text;
  };
  for (const Case& c : {Case{90s, "1m 30s"}, Case{1250ms, "1s 250ms"}, Case{1h + 5s, "1h 5s"},
                        Case{1h + 2min + 3s + 4ms, "1h 2m 3s 4ms"}, Case{25h, "25h"}, Case{999us, "0ms"},
                        Case{0ns, "0ms"}, Case{2ms + 999999ns, "2ms"}}) {
    EXPECT_EQ(abbreviatedDuration(c.duration), c.text) << c.duration.count() << " ns";
  }
}

// A negative code counts as a failure, and a missing one drops the whole clause from the body.
TEST(CommandFinishedText, TheTitleSaysHowTheCommandEndedAndTheBodyAddsAKnownCode) {
  struct Case {
    std::optional<std::int32_t> exitCode;
    std::string_view title;
    std::string_view body;
  };
  for (const Case& c : {Case{2, "Command Failed", "Command took 1m 30s and exited with code 2."},
                        Case{0, "Command Succeeded", "Command took 1m 30s and exited with code 0."},
                        Case{-3, "Command Failed", "Command took 1m 30s and exited with code -3."},
                        Case{std::nullopt, "Command Finished", "Command took 1m 30s."}}) {
    const CommandFinishedText text = commandFinishedText(c.exitCode, 90s);
    EXPECT_EQ(text.title, c.title);
    EXPECT_EQ(text.body, c.body);
  }
}

}  // namespace
}  // namespace vorlix
