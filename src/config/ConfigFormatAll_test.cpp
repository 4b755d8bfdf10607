// The whole record as file text: its layout with documentation, read back by
// the file loader, and its stops on the writer's and the allocator's errors.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/TestWriters.h"
#include "config/ConfigFormat.h"
#include "config/KeyDocs.h"
#include "platform/TestEnvironment.h"
#include "support/ConfigTesting.h"
#include "support/TemporaryDirectory.h"
#include "support/TemporaryHome.h"
#include "support/TestAllocators.h"

namespace nimbrel::config {
namespace {

using input::testing::StringWriter;

const std::string fixture = NIMBREL_FIXTURES_DIR "/config/every-key.nimbrel";

std::unique_ptr<Config> defaults() { return Config::makeDefault().value(); }

std::unique_ptr<Config> everyKeySet() {
  platform::testing::TestEnvironment environment;
  environment.variables["HOME"] = "/home/tester";
  std::unique_ptr<Config> config = defaults();
  EXPECT_TRUE(config->loadFile(fixture, environment));
  EXPECT_THAT(testing::diagnosticLines(*config), ::testing::IsEmpty());
  return config;
}

std::string written(const Config& config, bool docs, bool changes_only) {
  StringWriter out;
  EXPECT_TRUE(formatAll({heapAllocator(), config, docs, changes_only}, out));
  return out.text;
}

std::string entriesOf(const Config& config, Key key) {
  StringWriter out;
  EXPECT_TRUE(formatKey(config, key, out));
  return out.text;
}

std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

// Each documented key makes one block ended by an empty line: its text as
// "# " lines, then its entries. The keys its text covers follow that empty
// line with their entries alone, before the next key's text.
TEST(ConfigFormatAll, DocumentedKeysAreBlocksAndTheKeysTheyCoverFollowThem) {
  const std::unique_ptr<Config> config = defaults();
  const std::string text = written(*config, true, false);
  ASSERT_TRUE(text.ends_with("\n\n"));

  std::size_t next_key = 0;
  std::string_view rest = text;
  while (next_key < key_count) {
    std::string covered;
    for (; next_key < key_count && !keyDoc(Key(next_key)); ++next_key) covered += entriesOf(*config, Key(next_key));
    ASSERT_TRUE(rest.starts_with(covered)) << "before " << keyName(Key(next_key));
    rest.remove_prefix(covered.size());
    if (next_key == key_count) break;

    const Key key = Key(next_key++);
    SCOPED_TRACE(keyName(key));
    const std::size_t end = rest.find("\n\n");
    ASSERT_NE(end, std::string_view::npos);
    std::string_view block = rest.substr(0, end + 1);
    rest.remove_prefix(end + 2);

    std::string comments;
    while (block.starts_with("#")) {
      ASSERT_TRUE(block.starts_with("# "));
      const std::size_t line_end = block.find('\n');
      comments.append(block.substr(2, line_end - 2)).push_back('\n');
      block.remove_prefix(line_end + 1);
    }
    ASSERT_FALSE(comments.empty());
    comments.pop_back();
    EXPECT_EQ(comments, *keyDoc(key));
    EXPECT_EQ(block, entriesOf(*config, key));
    if (key == Key::link) {
      EXPECT_EQ(block, "");
    }
  }
  EXPECT_EQ(rest, "");
}

TEST(ConfigFormatAll, WithoutDocsItIsEveryKeysEntriesInOrder) {
  const std::unique_ptr<Config> config = everyKeySet();
  std::string entries;
  for (std::size_t i = 0; i < key_count; ++i) entries += entriesOf(*config, Key(i));
  EXPECT_EQ(written(*config, false, false), entries);
}

// Loading the written text into a default record gives back every value;
// `link` has no entry, so it keeps the default's built-in link. A palette
// line read marks its entry as set by the user, so the palette is compared
// by its colours.
void expectReadsBack(const Config& source, const std::string& text) {
  testing::TemporaryDirectory directory;
  const std::string path = directory / "written.nimbrel";
  testing::writeFile(path, text);
  platform::testing::TestEnvironment environment;
  std::unique_ptr<Config> loaded = defaults();
  // The loader refuses an empty file; it would change nothing.
  if (!text.empty()) {
    ASSERT_TRUE(loaded->loadFile(path, environment));
  }
  EXPECT_THAT(testing::diagnosticLines(*loaded), ::testing::IsEmpty());
  for (std::size_t i = 0; i < key_count; ++i) {
    const Key key = Key(i);
    if (key == Key::palette) {
      EXPECT_EQ(source.palette.colors, loaded->palette.colors);
    } else if (key != Key::link) {
      EXPECT_FALSE(Config::changed(source, *loaded, key)) << keyName(key);
    }
  }
}

TEST(ConfigFormatAll, TheLoaderReadsBackWhatItWrites) {
  const std::unique_ptr<Config> records[] = {defaults(), everyKeySet()};
  for (const auto& record : records) {
    for (const bool docs : {false, true}) {
      for (const bool changes_only : {false, true}) {
        SCOPED_TRACE(fmt::format("docs {} changes_only {}", docs, changes_only));
        expectReadsBack(*record, written(*record, docs, changes_only));
      }
    }
  }
}

TEST(ConfigFormatAll, OnlyChangedKeysAreWrittenOnRequest) {
  EXPECT_EQ(written(*defaults(), false, true), "");
  EXPECT_EQ(written(*defaults(), true, true), "");

  const std::unique_ptr<Config> reference = defaults();
  const std::unique_ptr<Config> config = everyKeySet();
  std::string changed;
  std::string changed_with_docs;
  for (std::size_t i = 0; i < key_count; ++i) {
    const Key key = Key(i);
    if (!Config::changed(*reference, *config, key)) continue;
    changed += entriesOf(*config, key);
    if (const auto doc = keyDoc(key)) {
      for (const std::string_view line : linesOf(*doc)) changed_with_docs += fmt::format("# {}\n", line);
      changed_with_docs += entriesOf(*config, key) + "\n";
    } else {
      changed_with_docs += entriesOf(*config, key);
    }
  }
  EXPECT_NE(changed, "");
  EXPECT_EQ(written(*config, false, true), changed);
  EXPECT_EQ(written(*config, true, true), changed_with_docs);
}

// Takes `room` bytes; the write that does not fit fails, and any write after
// it is counted.
class FailingWriter final : public input::Writer {
 public:
  explicit FailingWriter(std::size_t room) : room_(room) {}

  Result<void> write(std::string_view bytes) noexcept override {
    if (failed) {
      ++writes_after_failure;
      return fail(Error::WriteFailed);
    }
    if (bytes.size() > room_ - text.size()) {
      failed = true;
      return fail(Error::WriteFailed);
    }
    text.append(bytes);
    return {};
  }

  std::string text;
  bool failed = false;
  int writes_after_failure = 0;

 private:
  std::size_t room_;
};

TEST(ConfigFormatAll, AFailedWriteStopsEverything) {
  const std::unique_ptr<Config> config = everyKeySet();
  const std::string full = written(*config, true, false);
  // Every line start, which includes the start of every key's block.
  std::vector<std::size_t> rooms = {0};
  for (std::size_t at = 0; at + 1 < full.size(); ++at) {
    if (full[at] == '\n') rooms.push_back(at + 1);
  }
  std::mt19937 random(69);
  for (int i = 0; i < 300; ++i) rooms.push_back(std::uniform_int_distribution<std::size_t>(0, full.size() - 1)(random));

  for (const std::size_t room : rooms) {
    FailingWriter out(room);
    ASSERT_EQ(formatAll({heapAllocator(), *config, true, false}, out), fail(Error::WriteFailed)) << room;
    EXPECT_TRUE(full.starts_with(out.text)) << room;
    EXPECT_EQ(out.writes_after_failure, 0) << room;
  }
}

TEST(ConfigFormatAll, NoDefaultRecordIsOutOfMemoryBeforeAnyByte) {
  const std::unique_ptr<Config> config = everyKeySet();
  for (std::size_t fail_at = 1;; ++fail_at) {
    testing::FailingAllocator allocator(fail_at);
    StringWriter out;
    const Result<void> result = formatAll({allocator, *config, true, true}, out);
    EXPECT_EQ(allocator.live_bytes, 0u) << fail_at;
    if (!allocator.failed()) {
      EXPECT_TRUE(result);
      EXPECT_EQ(out.text, written(*config, true, true));
      break;
    }
    ASSERT_EQ(result, fail(Error::OutOfMemory)) << fail_at;
    EXPECT_EQ(out.text, "") << fail_at;
  }
}

}  // namespace
}  // namespace nimbrel::config
