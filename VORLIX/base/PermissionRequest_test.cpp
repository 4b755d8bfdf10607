#include "base/PermissionRequest.h"

#include <string>

#include <gtest/gtest.h>

#include "base/KeyedArchive.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

constexpr const char* key = "com.densworthy.vorlix.shortcutsPermission";

struct PermissionRequestTest : ::testing::Test {
  testing::TemporaryFolder folder;
  testing::ManualMainQueue queue;
  Defaults defaults{folder.path(), queue};
  Date now = Date::fromSecondsSince1970(1'700'000'000);
  PermissionRequest request{defaults, [this] { return now; }};

  void storeData(std::string_view bytes) { defaults.set(key, DefaultsValue::Data(bytes.begin(), bytes.end())); }
};

TEST_F(PermissionRequestTest, AnAnswerCountsUntilItsExpiryAndIsRemovedAfter) {
  const struct {
    double later;
    std::optional<bool> expected;
    bool stillStored;
  } cases[] = {
      {299, true, true},
      {300, true, true},  // at the moment of expiry it still counts
      {301, std::nullopt, false},
  };
  const Date start = now;
  for (const auto& row : cases) {
    now = start;
    request.remember(true, key, 300);
    now = Date::fromSecondsSince1970(start.secondsSince1970() + row.later);
    EXPECT_EQ(request.storedDecision(key), row.expected) << row.later;
    EXPECT_EQ(defaults.object(key).has_value(), row.stillStored) << row.later;
  }
}

TEST_F(PermissionRequestTest, ARememberedRefusalReadsAsFalse) {
  request.remember(false, key, 300);
  EXPECT_EQ(request.storedDecision(key), false);
  request.remember(true, key, 300);
  EXPECT_EQ(request.storedDecision(key), true);
}

TEST_F(PermissionRequestTest, DataThatIsNoRememberedAnswerReadsAsNothingAndStays) {
  const DefaultsValue::Dictionary noExpiry{{"result", true}};
  const std::string cases[] = {
      "not an archive",
      "{\"result\":true}",
      archiveKeyed("SomethingElse", {{"result", true}, {"expiry", Date::fromSecondsSince1970(2e9)}}),
      archiveKeyed("StoredPermission", noExpiry),
      archiveKeyed("StoredPermission", {{"result", true}, {"expiry", "tomorrow"}}),
  };
  for (const std::string& bytes : cases) {
    storeData(bytes);
    EXPECT_EQ(request.storedDecision(key), std::nullopt) << bytes;
    const std::optional<DefaultsValue::Data> kept = defaults.dataValue(key);
    ASSERT_TRUE(kept) << bytes;
    EXPECT_EQ(std::string(kept->begin(), kept->end()), bytes);
  }
  defaults.set(key, "a text, not data");
  EXPECT_EQ(request.storedDecision(key), std::nullopt);
  EXPECT_TRUE(defaults.object(key));
}

TEST(KeyedArchive, RoundTripsItsValuesAndRefusesOtherClassesAndShapes) {
  const DefaultsValue::Dictionary values{
      {"result", true}, {"expiry", Date::fromSecondsSince1970(1'700'000'300.5)}, {"bytes", DefaultsValue::Data{0, 255}}};
  const std::string archive = archiveKeyed("StoredPermission", values);
  EXPECT_EQ(unarchiveKeyed(archive, "StoredPermission"), values);
  EXPECT_EQ(unarchiveKeyed(archive, "Other"), std::nullopt);
  for (const char* foreign : {"", "[]", "{\"$class\":\"StoredPermission\"}",
                              "{\"$archive\":\"other\",\"$class\":\"StoredPermission\"}",
                              "{\"$archive\":\"vorlix.keyed\",\"$class\":\"StoredPermission\",\"x\":null}"}) {
    EXPECT_EQ(unarchiveKeyed(foreign, "StoredPermission"), std::nullopt) << foreign;
  }
}

}  // namespace
}  // namespace vorlix
