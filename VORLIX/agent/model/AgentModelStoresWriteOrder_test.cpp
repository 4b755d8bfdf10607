// The memory file and the marks file share the agent stores' one write
// queue: however quickly their changes come, each change is written once,
// whole, in the order made, and each file ends as its store's last state.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "agent/model/AgentMemoryStore.h"
#include "agent/model/AgentMessageMetaStore.h"
#include "agent/testing/SessionStoreFolder.h"
#include "base/SharedJSONCoders.h"
#include "base/testing/TemporaryFolder.h"
#include "platform/testing/RecordedFileWrites.h"

namespace vorlix {
namespace {

using testing::RecordedFileWrites;

TEST(AgentModelStores, WriteEveryChangeOfBothFilesInTheOrderMade) {
  testing::SessionStoreFolder folder;
  RecordedFileWrites writes;
  AgentMemoryStore memory(folder.environment());
  AgentMessageMetaStore marks(folder.environment());
  writes.watch(memory.fileStore);
  writes.watch(marks.fileStore);
  const UUID message;
  std::vector<RecordedFileWrites::Write> expected;
  for (int change = 0; change < 200; ++change) {
    if (change % 2 == 0) {
      std::vector<AgentMemoryEntry> entries = memory.entries.get();
      entries.emplace_back().name = fmt::format("m{}", change);
      memory.entries.set(std::move(entries));
      memory.scheduleSave();
      expected.push_back({"memory.json", *sharedISO8601Encoder.encode(memory.entries.get())});
    } else {
      marks.addTag(fmt::format("t{}", change), message);
      expected.push_back({"agent_message_meta.json", *sharedPrettyISO8601Encoder.encode(marks.persisted())});
    }
  }
  EXPECT_EQ(writes.writes(), expected);
  EXPECT_EQ(testing::readFile(folder.dataFolder() / "agent" / "memory.json"), expected[198].bytes);
  EXPECT_EQ(testing::readFile(folder.dataFolder() / "agent_message_meta.json"), expected[199].bytes);
}

}  // namespace
}  // namespace vorlix
