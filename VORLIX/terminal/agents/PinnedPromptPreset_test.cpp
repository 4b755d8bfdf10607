#include "terminal/agents/PinnedPromptPreset.h"

#include <gtest/gtest.h>

#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

TEST(PinnedPromptPreset, StartsUnpinnedAndSavesTheIdOrRemovesTheKey) {
  testing::ManualMainQueue queue;
  testing::TemporaryFolder folder;
  Defaults defaults(folder.path() / "defaults", queue);
  // A leftover value shows that construction does not read the key: the preset still starts with
  // none.
  defaults.set("vorlix.sidebar.pinnedPromptId", "left by an earlier run");
  DefaultsPinnedPromptPreset preset(defaults);
  EXPECT_EQ(preset.pinnedPromptId(), std::nullopt);

  const UUID pinned;
  preset.setPinnedPromptId(pinned);
  EXPECT_EQ(defaults.stringValue("vorlix.sidebar.pinnedPromptId"), "left by an earlier run")
      << "only a save stores it";
  preset.savePinnedPromptId();
  const std::optional<std::string> stored = defaults.stringValue("vorlix.sidebar.pinnedPromptId");
  ASSERT_TRUE(stored);
  // Read back through UUID::fromString, so the stored text has to be a form that parses to the
  // same id.
  EXPECT_EQ(UUID::fromString(*stored), pinned);

  // Unpinning also needs the save: that is what removes the key, rather than storing an empty
  // text.
  preset.setPinnedPromptId(std::nullopt);
  preset.savePinnedPromptId();
  EXPECT_EQ(defaults.object("vorlix.sidebar.pinnedPromptId"), std::nullopt);
}

}  // namespace
}  // namespace vorlix
