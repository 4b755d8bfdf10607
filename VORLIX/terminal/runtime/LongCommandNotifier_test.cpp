/*
 * Checks the notifier against real defaults in a temporary folder and a recorder of posted
 * notices. The cases follow the threshold through writing, clamping, unreadable data and the
 * rewriting of an older plain number, then compare the posts made for three commands.
 */
#include "terminal/runtime/LongCommandNotifier.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "terminal/testing/RecordedNotices.h"

namespace vorlix {
namespace {

constexpr std::string_view key = LongCommandNotifier::thresholdKey;

class LongCommandNotifierTest : public ::testing::Test {
 protected:
  // The raw bytes under the key, or none when the value there is not data. This tells a JSON
  // threshold from a plain number, which reading through the notifier would hide.
  std::optional<std::string> storedJson() const {
    const std::optional<DefaultsValue::Data> data = defaults.dataValue(key);
    return data ? std::optional(std::string(data->begin(), data->end())) : std::nullopt;
  }

  testing::ManualMainQueue queue;
  testing::TemporaryFolder folder;
  // Built from the folder and the queue, so it is declared after them and destroyed before them.
  Defaults defaults{folder.path(), queue};
  testing::RecordedNotices notices;
};

TEST_F(LongCommandNotifierTest, TheThresholdIsAtLeastOneSecondAndThirtyWhenUnset) {
  LongCommandNotifier notifier(defaults);
  EXPECT_EQ(notifier.thresholdSeconds(), 30);
  // Reading the default must not write it.
  EXPECT_EQ(storedJson(), std::nullopt);
  const struct {
    double written;
    double read;
  } cases[] = {{0, 1}, {0.5, 1}, {-4, 1}, {NAN, 1}, {45, 45}, {1.5, 1.5}, {86'400, 86'400}};
  for (const auto& c : cases) {
    notifier.setThresholdSeconds(c.written);
    EXPECT_EQ(notifier.thresholdSeconds(), c.read) << c.written;
  }
  // Not JSON: read as unset.
  defaults.set(std::string(key), DefaultsValue::Data{'x'});
  EXPECT_EQ(notifier.thresholdSeconds(), 30);
}

TEST_F(LongCommandNotifierTest, APlainNumberOfAnEarlierVersionIsRewrittenAsJson) {
  defaults.set(std::string(key), DefaultsValue(12.0));
  const LongCommandNotifier migrated(defaults);
  EXPECT_EQ(migrated.thresholdSeconds(), 12);
  ASSERT_TRUE(storedJson());
  EXPECT_EQ(std::stod(*storedJson()), 12);

  // Zero fails the migration's test for a number above 0, so the plain value stays, no JSON
  // appears and the reader gets the default.
  defaults.set(std::string(key), DefaultsValue(0.0));
  const LongCommandNotifier left(defaults);
  EXPECT_EQ(defaults.doubleValue(key), 0);
  EXPECT_EQ(storedJson(), std::nullopt);
  EXPECT_EQ(left.thresholdSeconds(), 30);
}

TEST_F(LongCommandNotifierTest, TheNoticeNamesTheCommandsFirstWordAndHowLongItRan) {
  LongCommandNotifier notifier(defaults);
  const UUID pane;
  // 300 characters, 5 and 295, so the body has to be cut at 120. All are ASCII, which lets substr
  // count them as bytes below.
  const std::string long_command = "make " + std::string(295, 'x');
  notifier.notify("  cargo build --release", pane, 42.4);
  // White space only has no first word, so the title falls back to "command".
  notifier.notify(" \t ", pane, 125);
  // Just short of two minutes: the subtitle drops the fraction and reads 1m 59s, not 2m.
  notifier.notify(long_command, pane, 119.9);
  EXPECT_TRUE(notifier.permissionRequested);
  ASSERT_EQ(notices.posted.size(), 3u);
  const NotificationPost& first = notices.posted[0];
  EXPECT_EQ(first.title, "cargo finished");
  EXPECT_EQ(first.subtitle, "42s");
  EXPECT_EQ(first.body, "  cargo build --release");
  EXPECT_EQ(first.category, "VORLIX.longCommandFinished");
  EXPECT_EQ(first.kind, "longCommand");
  EXPECT_EQ(first.surfaceId, pane);
  EXPECT_TRUE(first.playSound);
  EXPECT_EQ(first.extraUserInfo, (std::map<std::string, std::string>{{"vorlix.openCommand", "  cargo build --release"}}));
  EXPECT_EQ(notices.posted[1].title, "command finished");
  EXPECT_EQ(notices.posted[1].subtitle, "2m 5s");
  const NotificationPost& cut = notices.posted[2];
  EXPECT_EQ(cut.title, "make finished");
  EXPECT_EQ(cut.body, long_command.substr(0, 120));
  // The cut applies to the body alone; the user info still has all 300 characters.
  EXPECT_EQ(cut.extraUserInfo.at("vorlix.openCommand"), long_command);
  EXPECT_EQ(cut.subtitle, "1m 59s");
}

}  // namespace
}  // namespace vorlix
