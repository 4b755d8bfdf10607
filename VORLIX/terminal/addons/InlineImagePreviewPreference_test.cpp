#include "terminal/addons/InlineImagePreviewPreference.h"

#include <optional>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Defaults.h"
#include "base/NotificationCenter.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/NotificationRecorder.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
constexpr std::string_view key = InlineImagePreviewPreference::enabledKey;
constexpr std::string_view changedNotice = "vorlix.inlineImagePreviewChanged";

class InlineImagePreviewPreferenceTest : public ::testing::Test {
 protected:
  testing::ManualMainQueue queue;
  testing::TemporaryFolder folder;
  NotificationCenter center;
  testing::NotificationRecorder posted{{changedNotice}, center};
};

TEST_F(InlineImagePreviewPreferenceTest, TheFirstUseStoresOnAndAStoredValueIsKept) {
  {
    Defaults defaults{folder.path(), queue};
    InlineImagePreviewPreference preference(defaults, center);
    EXPECT_TRUE(preference.isEnabled());
    EXPECT_EQ(defaults.object(key), std::optional(DefaultsValue(true)));
    preference.setEnabled(false);
  }
  Defaults reopened{folder.path(), queue};
  const InlineImagePreviewPreference preference(reopened, center);
  EXPECT_FALSE(preference.isEnabled());
  EXPECT_EQ(reopened.object(key), std::optional(DefaultsValue(false)));
}

TEST_F(InlineImagePreviewPreferenceTest, EachChangeIsPublishedStoredAndAnnouncedOnce) {
  Defaults defaults{folder.path(), queue};
  InlineImagePreviewPreference preference(defaults, center);
  std::vector<bool> seen;
  std::vector<std::optional<DefaultsValue>> storedWhenAnnounced;
  const ObserverToken token = center.addObserver(changedNotice, nullptr, [&](const Notification&) {
    storedWhenAnnounced.push_back(defaults.object(key));
  });
  const Connection observing = preference.observeEnabled([&](const bool& enabled) { seen.push_back(enabled); });

  preference.setEnabled(false);
  EXPECT_THAT(posted.names(), ElementsAre(changedNotice));
  preference.setEnabled(false);
  EXPECT_THAT(posted.names(), ElementsAre(changedNotice));
  preference.setEnabled(true);
  EXPECT_THAT(posted.names(), ElementsAre(changedNotice, changedNotice));
  EXPECT_THAT(seen, ElementsAre(true, false, true));
  EXPECT_THAT(storedWhenAnnounced, ElementsAre(DefaultsValue(false), DefaultsValue(true)));
  center.removeObserver(token);
}

}  // namespace
}  // namespace vorlix
