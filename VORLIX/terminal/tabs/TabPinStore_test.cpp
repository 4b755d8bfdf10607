/*
 * Runs the pin store against a real file in a temporary data folder and compares the published
 * list with the JSON on disk. Writes happen on the store's background queue, so each test calls
 * waitForSaves before it reads the file. The cases cover which tabs count as already pinned, what
 * the file looks like, and how the store starts from a missing or an undecodable file.
 */
#include "terminal/tabs/TabPinStore.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/StoreFailureReporter.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using Text = std::optional<std::string>;

class TabPinStoreTest : public ::testing::Test {
 protected:
  testing::ManualMainQueue queue;
  testing::TemporaryFolder folder;
  // The data home points into the temporary folder, so the store finds its file where pinsFile
  // looks and not in the user's own data folder.
  Environment environment{.variables = {{"XDG_DATA_HOME", (folder.path() / "data").string()}},
                          .user = ::getuid(),
                          .accountHome = [](uid_t) { return std::optional<std::string>(); },
                          .temporaryRoot = folder.path() / "tmp"};
  std::filesystem::path dataFolder() const { return folder.path() / "data" / "vorlix"; }
  std::filesystem::path pinsFile() const { return dataFolder() / "pins.json"; }
  nlohmann::json fileJSON() const { return nlohmann::json::parse(testing::readFile(pinsFile()).value()); }
};

TEST_F(TabPinStoreTest, PinAddsOnlyWhatNoPinAlreadyMatches) {
  struct Case {
    const char* name;
    Text existingFolder, existingOverride;
    Text folder, override;
    bool adds;
  };
  const std::vector<Case> cases = {
      {"same override, other folder", "/F", "X", "/G", "X", false},
      {"override pin, folder without override", "/F", "Y", "/F", std::nullopt, false},
      {"override pin, same folder, other override", "/F", "Y", "/F", "Z", true},
      {"folder pin, same folder with an override", "/F", std::nullopt, "/F", "W", false},
      {"folder pin, other folder", "/F", std::nullopt, "/G", std::nullopt, true},
      {"neither folder nor override", std::nullopt, std::nullopt, std::nullopt, std::nullopt, true},
  };
  for (const Case& c : cases) {
    // The store of the round before has finished its writes and is gone, so nothing of it can
    // bring the file back and this store starts empty.
    std::filesystem::remove(pinsFile());
    TabPinStore store(environment);
    store.pin("first", c.existingFolder, c.existingOverride);
    store.pin("second", c.folder, c.override);
    EXPECT_EQ(store.pins.get().size(), c.adds ? 2u : 1u) << c.name;
    // A tab with neither folder nor override is added as a second pin and still is not pinned,
    // since nothing in it can match. In the other rows the tab matches the first pin or the one
    // just added.
    EXPECT_EQ(store.isPinned(c.folder, c.override), !(c.folder == std::nullopt && c.override == std::nullopt))
        << c.name;
    store.waitForSaves();
    EXPECT_EQ(fileJSON().size(), store.pins.get().size()) << c.name;
  }
}

TEST_F(TabPinStoreTest, FileRoundTripsAndLeavesOutAbsentKeys) {
  {
    TabPinStore store(environment);
    store.pin(" padded ", "/work", std::nullopt);
    store.pin("bare", std::nullopt, std::nullopt);
    store.pin("titled", std::nullopt, "Logs");
    store.waitForSaves();
  }
  const nlohmann::json file = fileJSON();
  ASSERT_EQ(file.size(), 3u);
  EXPECT_EQ(file[0]["displayName"], " padded ") << "kept untrimmed";
  EXPECT_FALSE(file[0].contains("titleOverride"));
  EXPECT_FALSE(file[1].contains("folderPath"));
  EXPECT_FALSE(file[1].contains("titleOverride"));
  EXPECT_EQ(file[2]["titleOverride"], "Logs");
  // nlohmann's default object type sorts its keys, so dumping the parsed file with an indent of 2
  // gives the expected text, byte for byte.
  EXPECT_EQ(testing::readFile(pinsFile()).value(), file.dump(2)) << "pretty printed, keys sorted";

  TabPinStore reloaded(environment);
  ASSERT_EQ(reloaded.pins.get().size(), 3u);
  EXPECT_EQ(reloaded.pins.get()[0].id.string(), file[0]["id"].get<std::string>());
  EXPECT_EQ(reloaded.pins.get()[2].titleOverride, "Logs");
}

TEST_F(TabPinStoreTest, UnpinRemovesTheIdAndWritesEvenWhenUnknown) {
  TabPinStore store(environment);
  store.pin("a", "/a", std::nullopt);
  store.pin("b", "/b", std::nullopt);
  store.unpin(store.pins.get()[0].id);
  store.waitForSaves();
  ASSERT_EQ(store.pins.get().size(), 1u);
  EXPECT_EQ(store.pins.get()[0].displayName, "b");

  // Replaced after the earlier writes are done; the text is not JSON, so fileJSON parses below
  // only if the unknown id still caused a write.
  testing::writeFile(pinsFile(), "overwritten");
  store.unpin(UUID());
  store.waitForSaves();
  EXPECT_EQ(store.pins.get().size(), 1u);
  EXPECT_EQ(fileJSON().size(), 1u);
}

TEST_F(TabPinStoreTest, MissingFileIsCreatedEmpty) {
  TabPinStore store(environment);
  EXPECT_TRUE(store.pins.get().empty());
  store.waitForSaves();
  EXPECT_EQ(fileJSON(), nlohmann::json::array());
}

TEST_F(TabPinStoreTest, UndecodableFileIsReportedKeptAsideAndRewritten) {
  // The first entry is whole and the second lacks displayName; the list is expected empty, so one
  // bad entry rejects the complete file.
  const std::string bad = R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","displayName":"ok"},)"
                          R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FE"}])";
  std::filesystem::create_directories(dataFolder());
  testing::writeFile(pinsFile(), bad);
  std::vector<std::string> reports;
  installStoreFailureReporter([&](std::string_view label, std::string_view operation, std::string_view) {
    reports.push_back(std::string(label) + " " + std::string(operation));
  });
  TabPinStore store(environment);
  store.waitForSaves();
  // Taken out before `reports` goes, because the reporter refers to it.
  installStoreFailureReporter(nullptr);

  EXPECT_TRUE(store.pins.get().empty());
  EXPECT_EQ(reports, (std::vector<std::string>{"pins.json decode", "pins.json kept aside"}));
  std::vector<std::string> backups;
  for (const auto& entry : std::filesystem::directory_iterator(dataFolder() / "backups")) {
    backups.push_back(entry.path().filename().string());
    EXPECT_EQ(testing::readFile(entry.path()), bad);
  }
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_TRUE(backups[0].starts_with("pins.json-decode-failure-")) << backups[0];
  EXPECT_EQ(fileJSON(), nlohmann::json::array());
}

}  // namespace
}  // namespace vorlix
