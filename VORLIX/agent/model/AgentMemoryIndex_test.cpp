/*
 * Compares the rendered memory index with complete Markdown texts and checks where it is cut. The
 * tests put entries straight into the store's published list and render, without queuing a save.
 * Each row replaces the whole list, so one store serves all rows of a test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "agent/model/AgentMemoryStore.h"
#include "agent/testing/SessionStoreFolder.h"

namespace vorlix {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::minuteDate;
using testing::SessionStoreFolder;

// Two fixed ids, so that an entry of one project can be tested for staying hidden from the other.
const UUID project_a = *UUID::fromString("AAAAAAAA-0000-4000-8000-000000000001");
const UUID project_b = *UUID::fromString("BBBBBBBB-0000-4000-8000-000000000002");
const std::string closing = "_Use `memory_read` with a name to load any entry's full body._";

AgentMemoryEntry memory(std::string name, AgentMemoryType type, int minute, std::string description = "",
                        std::optional<UUID> projectId = std::nullopt) {
  AgentMemoryEntry entry;
  entry.name = std::move(name);
  entry.description = std::move(description);
  entry.type = type;
  // No expected index contains this text, so a body that slipped into the output would fail the
  // comparison.
  entry.body = "never shown";
  entry.projectId = projectId;
  // A higher minute means newer. The creation time keeps its default, since the order depends on
  // the update time alone.
  entry.updatedAt = minuteDate(minute);
  return entry;
}

struct IndexFixture : ::testing::Test {
  // Declared before the store, which loads from this folder's environment as it is constructed.
  SessionStoreFolder folder;
  AgentMemoryStore store{folder.environment()};
};

using AgentMemoryIndex = IndexFixture;

TEST_F(AgentMemoryIndex, ListsTheVisibleEntriesByTypeNewestFirst) {
  using enum AgentMemoryType;
  // In the mixed row project_a sees minutes 5 and 2 under User, 3 under Project, and 4 and 1 under
  // Reference. The entry of minute 9 is the newest but belongs to project_b, so it is missing, and
  // with no feedback entry there is no Feedback heading.
  const struct {
    const char* name;
    std::vector<AgentMemoryEntry> entries;
    std::optional<UUID> project;
    std::optional<std::string> index;
  } rows[] = {
      {"an empty store has no index", {}, std::nullopt, std::nullopt},
      {"only another project's entries", {memory("a", user, 1, "", project_a)}, project_b, std::nullopt},
      {"nor without a project", {memory("a", user, 1, "", project_a)}, std::nullopt, std::nullopt},
      {"one feedback entry without a summary gives six lines",
       {memory("tone", feedback, 1)},
       std::nullopt,
       "# Memory index\n\n## Feedback\n- `tone`\n\n" + closing},
      {"the groups in type order, each newest first, the project's and the global entries mixed",
       {memory("old ref", reference, 1, "docs"), memory("role", user, 2, "who", project_a),
        memory("repo", project, 3, "layout", project_a), memory("new ref", reference, 4, "", project_a),
        memory("elsewhere", user, 9, "hidden", project_b), memory("prefs", user, 5, "likes")},
       project_a,
       "# Memory index\n\n## User\n- `prefs` — likes\n- `role` — who\n\n## Project\n- `repo` — layout\n\n"
       "## Reference\n- `new ref`\n- `old ref` — docs\n\n" +
           closing},
      {"names and summaries as stored, line feeds and all",
       {memory(" spaced ", project, 1, "two\nlines")},
       std::nullopt,
       "# Memory index\n\n## Project\n- ` spaced ` — two\nlines\n\n" + closing},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    store.entries.set(row.entries);
    EXPECT_EQ(store.renderIndex(row.project), row.index);
  }
}

// `count` project entries, the first stored the newest, and the oldest of
// all a reference.
std::vector<AgentMemoryEntry> manyEntries(int count, bool sameTime = false) {
  std::vector<AgentMemoryEntry> entries;
  for (int n = 0; n < count; ++n) {
    // The oldest entry is the only reference, so hiding a single entry already empties a whole
    // group.
    const bool last = n == count - 1;
    AgentMemoryEntry entry =
        memory(fmt::format("m{}", n), last ? AgentMemoryType::reference : AgentMemoryType::project, 1);
    // Each entry is a minute older than the one before: m0 has the full time, m1 60 seconds less.
    // With equal times all keep the minute given above, and only the stored order can decide the
    // cut.
    if (!sameTime) entry.updatedAt = Date::fromSecondsSince1970(1'714'500'000 - 60.0 * n);
    entries.push_back(std::move(entry));
  }
  return entries;
}

TEST_F(AgentMemoryIndex, ShowsTheNewestOneHundredFiftyAndCountsTheRest) {
  const struct {
    const char* name;
    int count;
    bool sameTime;
    std::string hiddenLine;
  } rows[] = {
      {"one hundred fifty are shown whole", 150, false, ""},
      {"one more is left out, in the singular", 151, false, "_1 older entry hidden — use `memory_read` if you remember a name._"},
      {"two more, in the plural", 152, false, "_2 older entries hidden — use `memory_read` if you remember a name._"},
      {"equal times keep the stored order across the cut", 151, true,
       "_1 older entry hidden — use `memory_read` if you remember a name._"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    store.entries.set(manyEntries(row.count, row.sameTime));
    // The entries are global, so they are visible without a project and the result can be
    // dereferenced.
    const std::string index = *store.renderIndex(std::nullopt);
    // Counting from m0, m149 is the 150th entry and the last one shown in every row; m150 would be
    // the first one cut.
    EXPECT_THAT(index, HasSubstr("\n- `m149`\n"));
    EXPECT_THAT(index, Not(HasSubstr("- `m150`")));
    if (row.hiddenLine.empty()) {
      // With exactly 150 nothing is hidden, so the closing line follows the last group after one
      // blank line.
      EXPECT_THAT(index, HasSubstr("## Reference\n- `m149`\n\n" + closing));
    } else {
      EXPECT_THAT(index, Not(HasSubstr("## Reference"))) << "a group wholly cut off has no heading";
      // The count of hidden entries has a blank line before it, but the closing line follows it
      // directly.
      EXPECT_TRUE(index.ends_with("\n\n" + row.hiddenLine + "\n" + closing)) << index.substr(index.size() - 200);
    }
  }
}

}  // namespace
}  // namespace vorlix
