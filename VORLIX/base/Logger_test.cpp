/*
 * Checks the lines a capture receives at each level, and that a capture leaves the sink as it
 * found it.
 */
#include "base/Logger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/LogCapture.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;

TEST(Logger, FormatsWithTheValuesInPlaceUnderItsCategoryAndLevel) {
  testing::LogCapture captured;
  const Logger log{"JSONFileStore"};
  log.error("save failed for {}: {}", "activity/history.json", "No space left on device");
  log.notice("{} items", 3);
  log.debug("d");
  log.info("i");
  log.fault("f");
  EXPECT_THAT(captured.lines(), ElementsAre("error (JSONFileStore): save failed for activity/history.json: "
                                            "No space left on device",
                                            "notice (JSONFileStore): 3 items", "debug (JSONFileStore): d",
                                            "info (JSONFileStore): i", "fault (JSONFileStore): f"));
}

TEST(Logger, TheCaptureGivesBackTheSinkItReplaced) {
  // Swapping a sink in and straight back is how the test learns which one is installed.
  LogSink& before = setLogSink(systemLogSink());
  setLogSink(before);
  {
    // The inner scope destroys the capture before the sink is looked at again.
    testing::LogCapture captured;
  }
  // The swap reads the current sink and puts `before` back, whatever the expectation finds.
  LogSink& after = setLogSink(before);
  EXPECT_EQ(&after, &before);
}

}  // namespace
}  // namespace vorlix
