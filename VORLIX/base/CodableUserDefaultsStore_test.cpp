/*
 * Exercises the store on real defaults in a temporary folder. The fixture captures log lines and
 * failure reports, so each test can check the stored item, the loaded value and whether a failure
 * stayed quiet. Only data that does not decode may leave a trace in either.
 */
#include "base/CodableUserDefaultsStore.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/SharedJSONCoders.h"
#include "base/StoreFailureReporter.h"
#include "base/testing/LogCapture.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {

// Named, so that its printed name is the same with every compiler.
struct PresetSample {
  std::string name;
  Date saved;

  friend bool operator==(const PresetSample&, const PresetSample&) = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(PresetSample, name, saved)

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

DefaultsValue::Data dataOf(std::string_view text) { return DefaultsValue::Data(text.begin(), text.end()); }

// The order of the members matters: the defaults use the folder and the queue, and the store uses
// the defaults, so each is built after what it needs and destroyed before it.
struct CodableUserDefaultsStoreTest : ::testing::Test {
  CodableUserDefaultsStoreTest() {
    installStoreFailureReporter([this](std::string_view label, std::string_view operation, std::string_view detail) {
      reports.push_back(std::string(label) + " " + std::string(operation) + " " + std::string(detail));
    });
  }
  // The installed callback writes to this fixture, so it is removed before the members go.
  ~CodableUserDefaultsStoreTest() override { installStoreFailureReporter(nullptr); }

  testing::ManualMainQueue queue;
  testing::TemporaryFolder folder;
  Defaults defaults{folder.path(), queue};
  testing::LogCapture log;
  std::vector<std::string> reports;
  CodableUserDefaultsStore<std::vector<PresetSample>> store{"vorlix.presets", defaults, sharedISO8601Encoder,
                                                            sharedISO8601Decoder};
};

TEST_F(CodableUserDefaultsStoreTest, SavesTheValueAsJSONBytesAndLoadsItBack) {
  const std::vector<PresetSample> presets{{"wide", Date::fromSecondsSince1970(1'714'566'896)}};
  store.save(presets);
  // 1,714,566,896 seconds after 1970 is 12:34:56 UTC on 1 May 2024, written as ISO 8601 text by
  // the shared encoder.
  EXPECT_EQ(defaults.dataValue("vorlix.presets"), dataOf(R"([{"name":"wide","saved":"2024-05-01T12:34:56Z"}])"));
  EXPECT_EQ(store.load(), presets);
  EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(CodableUserDefaultsStoreTest, NoDataItemGivesNothingQuietly) {
  EXPECT_EQ(store.load(), std::nullopt);
  // A text is not a data item, so load returns before it tries to decode and has nothing to
  // report.
  defaults.set("vorlix.presets", "a text, not data");
  EXPECT_EQ(store.load(), std::nullopt);
  EXPECT_THAT(log.lines(), IsEmpty());
  EXPECT_THAT(reports, IsEmpty());
}

TEST_F(CodableUserDefaultsStoreTest, DataOfAnotherShapeIsLoggedWithItsSizeAndTypeReportedAndKept) {
  // Valid JSON of 7 bytes, but an object where the store expects an array.
  defaults.set("vorlix.presets", dataOf(R"({"x":1})"));
  EXPECT_EQ(store.load(), std::nullopt);
  EXPECT_THAT(log.lines(), ElementsAre("error (CodableUserDefaultsStore): decode failed for vorlix.presets (7 bytes, "
                                       "type=std::vector<PresetSample>): at the top level: type must be "
                                       "array, but is object"));
  EXPECT_THAT(reports, ElementsAre("vorlix.presets decode JSONDecoder error 302: at the top level: type must be "
                                   "array, but is object"));
  // A failed load must not clear or rewrite the item.
  EXPECT_EQ(defaults.dataValue("vorlix.presets"), dataOf(R"({"x":1})"));
}

TEST_F(CodableUserDefaultsStoreTest, AValueThatDoesNotEncodeStoresNothingQuietly) {
  // The byte 0xff never occurs in UTF-8, so encoding fails and save returns without touching the
  // defaults.
  store.save({{"\xff", Date()}});
  // Asks for an object of whatever type, since dataValue would also give nothing for a stored
  // text.
  EXPECT_EQ(defaults.object("vorlix.presets"), std::nullopt);
  EXPECT_THAT(log.lines(), IsEmpty());
  EXPECT_THAT(reports, IsEmpty());
}

}  // namespace
}  // namespace vorlix
