#include "base/PresentationOptions.h"

#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/LogCapture.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using enum PresentationOption;

PresentationOptionSet setOf(std::initializer_list<PresentationOption> options) {
  PresentationOptionSet set;
  for (const PresentationOption option : options) set.insert(option);
  return set;
}

// The combinations themselves are checked through vorlix-probe; here, what
// reaches the observers of the applied set.
TEST(PresentationOptionsTest, PublishesOnlyChangesOfTheAppliedSet) {
  PresentationOptions options;
  std::vector<PresentationOptionSet> published;
  const Connection connection =
      options.observeApplied([&](const PresentationOptionSet& set) { published.push_back(set); });
  testing::LogCapture log;
  options.release(hideDock);
  options.acquire(hideDock);
  // Already in effect: nothing to set.
  options.acquire(hideDock);
  options.release(hideDock);
  options.release(hideDock);
  // Dropped by the rules: the applied set stays.
  options.acquire(disableForceQuit);
  EXPECT_THAT(published, ElementsAre(setOf({}), setOf({hideDock}), setOf({})));
  EXPECT_THAT(log.lines(), IsEmpty());
}

}  // namespace
}  // namespace vorlix
