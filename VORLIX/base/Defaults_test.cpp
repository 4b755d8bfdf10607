/*
 * Exercises the Defaults store against a real folder: what it writes to defaults.json, what it
 * reads back, and how two stores share one folder. A typical test sets values, lets them reach
 * disk through flush() or a run of the queue, then opens another store on the folder, so that the
 * answer comes from the file and not from memory. The queue is turned by hand, so a test decides
 * when posted writes and folder notifications happen.
 */
#include "base/Defaults.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/LogCapture.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::SizeIs;
using testing::readFile;
using testing::writeFile;

std::vector<std::string> folderEntries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::ranges::sort(names);
  return names;
}

// Python's json module, an independent reader of the file: one line per key,
// its type and its value as Python prints them.
std::string pythonReading(const std::filesystem::path& file) {
  // The script sits in single quotes for the shell, which keeps $data from being expanded and
  // leaves only double quotes for the Python code. A dictionary whose sole key is $data is decoded
  // to bytes, while a $date dictionary is printed as stored.
  const std::string command =
      "python3 -c 'import base64, json, sys\n"
      "for key, value in sorted(json.load(open(sys.argv[1])).items()):\n"
      "    if isinstance(value, dict) and list(value) == [\"$data\"]: value = base64.b64decode(value[\"$data\"])\n"
      "    print(key, type(value).__name__, repr(value))' " +
      file.string();
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  char buffer[512];
  while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  if (pipe != nullptr) ::pclose(pipe);
  return output;
}

// Each test gets a fresh queue and folder. Stores are locals of the test bodies, so they are
// destroyed before the queue and folder they were given.
struct DefaultsTest : ::testing::Test {
  std::filesystem::path file() const { return folder.path() / "defaults.json"; }

  testing::ManualMainQueue queue;
  testing::TemporaryFolder folder;
};

TEST_F(DefaultsTest, EveryKindRoundTripsThroughTheFile) {
  const Date date = Date::fromSecondsSince1970(1'714'566'896.123456);
  const DefaultsValue::Data bytes = {0x00, 0xff, 0x00, 0x41, 0x80};
  const std::map<std::string, DefaultsValue, std::less<>> values = {
      {"vorlix.bool", true},
      {"vorlix.integer", 7},
      {"vorlix.big", std::int64_t{1} << 60},
      {"vorlix.double", 1.0},
      {"vorlix.string", "tab\there \"quoted\" é"},
      {"vorlix.array", DefaultsValue::Array{1, 2.5, "three", DefaultsValue::Array{}}},
      {"vorlix.dictionary", DefaultsValue::Dictionary{{"a", false}, {"when", date}}},
      {"vorlix.date", date},
      {"vorlix.data", bytes},
  };
  {
    Defaults defaults(folder.path(), queue);
    for (const auto& [key, value] : values) defaults.set(key, value);
    defaults.flush();
  }
  Defaults reread(folder.path(), queue);
  for (const auto& [key, value] : values) EXPECT_EQ(reread.object(key), value) << key;

  // Types matter as much as values here: 1.0 must stay a float, true must be a bool and not 1, and
  // 2^60 must keep all its digits. This catches an encoding that only Defaults itself could read.
  EXPECT_EQ(pythonReading(file()),
            "vorlix.array list [1, 2.5, 'three', []]\n"
            "vorlix.big int 1152921504606846976\n"
            "vorlix.bool bool True\n"
            "vorlix.data bytes b'\\x00\\xff\\x00A\\x80'\n"
            "vorlix.date dict {'$date': '2024-05-01T12:34:56.123456Z'}\n"
            "vorlix.dictionary dict {'a': False, 'when': {'$date': '2024-05-01T12:34:56.123456Z'}}\n"
            "vorlix.double float 1.0\n"
            "vorlix.integer int 7\n"
            "vorlix.string str 'tab\\there \"quoted\" é'\n");
}

TEST_F(DefaultsTest, AnEmptyOrMissingTextRemovesTheKey) {
  Defaults defaults(folder.path(), queue);
  for (const std::optional<std::string>& nothing : {std::optional<std::string>(""), std::optional<std::string>()}) {
    defaults.setOrRemoveString("kept", "vorlix.name");
    EXPECT_EQ(defaults.stringValue("vorlix.name"), "kept");
    defaults.setOrRemoveString(nothing, "vorlix.name");
    EXPECT_EQ(defaults.object("vorlix.name"), std::nullopt);
  }
}

TEST_F(DefaultsTest, TheFileAndItsFolderArePrivate) {
  const std::filesystem::path nested = folder.path() / "config" / "vorlix";
  Defaults defaults(nested, queue);
  defaults.set("vorlix.key", 1);
  defaults.flush();
  struct stat status{};
  ASSERT_EQ(::stat(nested.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat((nested / "defaults.json").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  // The exact list also shows that no temporary file stays behind after a write; the lock file
  // does.
  EXPECT_THAT(folderEntries(nested), ElementsAre("defaults.json", "defaults.json.lock"));
}

TEST_F(DefaultsTest, ChangesOfOneTurnAreWrittenTogetherOnTheNextTurn) {
  Defaults defaults(folder.path(), queue);
  // Non-blocking, so that a missing rename fails the read below at once instead of hanging the
  // test.
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  // IN_MOVED_TO reports only names renamed into the folder, so creating the lock file or writing a
  // temporary file adds no event.
  ASSERT_GE(::inotify_add_watch(watch, folder.path().c_str(), IN_MOVED_TO), 0);
  defaults.set("vorlix.a", 1);
  defaults.set("vorlix.b", 2);
  defaults.remove("vorlix.c");
  EXPECT_FALSE(std::filesystem::exists(file()));
  queue.runUntilIdle();
  char buffer[4096];
  const ssize_t got = ::read(watch, buffer, sizeof buffer);
  ::close(watch);
  ASSERT_GT(got, 0);
  const auto* event = reinterpret_cast<const inotify_event*>(buffer);
  // An event is a fixed header followed by len bytes of padded name. When the bytes read equal the
  // size of the first event there was no second, so two sets and a removal made one write.
  EXPECT_EQ(static_cast<std::size_t>(got), sizeof(inotify_event) + event->len) << "one rename, one write";
  Defaults reread(folder.path(), queue);
  EXPECT_EQ(reread.integerValue("vorlix.a"), 1);
  EXPECT_EQ(reread.integerValue("vorlix.b"), 2);
}

TEST_F(DefaultsTest, RegisteredDefaultsAnswerButAreNeverWritten) {
  {
    Defaults defaults(folder.path(), queue);
    defaults.registerDefaults({{"vorlix.registered", 5}, {"vorlix.overridden", "default"}});
    EXPECT_EQ(defaults.integerValue("vorlix.registered"), 5);
    defaults.set("vorlix.overridden", "own");
    defaults.set("vorlix.same", "x");
    defaults.registerDefaults({{"vorlix.same", "x"}});
    queue.runUntilIdle();
    EXPECT_EQ(defaults.stringValue("vorlix.overridden"), "own");
    // The removal uncovers the registered default again. It is still pending when the scope
    // closes, so the reread below also relies on the store writing as it is destroyed.
    defaults.remove("vorlix.overridden");
    EXPECT_EQ(defaults.stringValue("vorlix.overridden"), "default");
  }
  Defaults reread(folder.path(), queue);
  EXPECT_EQ(reread.object("vorlix.registered"), std::nullopt);
  EXPECT_EQ(reread.object("vorlix.overridden"), std::nullopt);
  // Set explicitly, it is written even though a registered default equals it.
  EXPECT_EQ(reread.stringValue("vorlix.same"), "x");
}

TEST_F(DefaultsTest, ACorruptFileIsKeptAsideLoggedOnceAndTheStoreStartsEmpty) {
  writeFile(file(), "{\"vorlix.a\": 1,");
  testing::LogCapture captured;
  Defaults defaults(folder.path(), queue);
  EXPECT_EQ(defaults.object("vorlix.a"), std::nullopt);
  const std::vector<std::string> entries = folderEntries(folder.path());
  // Only the renamed file is left: reading alone creates neither a new defaults.json nor a lock
  // file. The time in the name uses hyphens instead of colons.
  ASSERT_THAT(entries, ElementsAre(MatchesRegex("defaults\\.json\\.corrupt-[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}-[0-9]{2}-[0-9]{2}Z")));
  EXPECT_EQ(readFile(folder.path() / entries[0]), "{\"vorlix.a\": 1,");
  EXPECT_THAT(captured.lines(), ElementsAre("error (Defaults): defaults.json is not valid JSON; kept as " + entries[0]));

  defaults.set("vorlix.b", true);
  queue.runUntilIdle();
  EXPECT_THAT(folderEntries(folder.path()), ElementsAre("defaults.json", entries[0], "defaults.json.lock"));
  EXPECT_THAT(captured.lines(), SizeIs(1));
}

TEST_F(DefaultsTest, ASecondCorruptFileDoesNotReplaceTheFirstCopy) {
  testing::LogCapture captured;
  std::vector<std::string> kept;
  // The first text is valid JSON but not an object, so it counts as corrupt too.
  for (const char* text : {"[1, 2]", "not json", "{"}) {
    writeFile(file(), text);
    Defaults defaults(folder.path(), queue);
  }
  for (const std::string& name : folderEntries(folder.path())) kept.push_back(*readFile(folder.path() / name));
  // However fast the corruptions come, each copy survives.
  std::ranges::sort(kept);
  EXPECT_THAT(kept, ElementsAre("[1, 2]", "not json", "{"));
  EXPECT_THAT(captured.lines(), SizeIs(3));
}

TEST_F(DefaultsTest, AnotherStoresKeysAreNeverDropped) {
  Defaults first(folder.path(), queue);
  Defaults second(folder.path(), queue);
  // Both stores were opened before either wrote, so the second may not know the first key when it
  // flushes. Its write must merge into what the file holds by then, not replace it.
  first.set("vorlix.first", 1);
  second.set("vorlix.second", 2);
  first.flush();
  second.flush();
  Defaults reread(folder.path(), queue);
  EXPECT_EQ(reread.integerValue("vorlix.first"), 1);
  EXPECT_EQ(reread.integerValue("vorlix.second"), 2);
}

TEST_F(DefaultsTest, AnotherStoresWriteReachesObserversThroughTheFolderWatch) {
  Defaults reader(folder.path(), queue);
  Defaults writer(folder.path(), queue);
  std::vector<std::optional<DefaultsValue>> seen;
  int changes = 0;
  // The observer is called with the current value on registration, hence the leading nullopt in
  // the expected list; changed has no such first call.
  const Connection observation = reader.observe("vorlix.key", [&](const auto& value) { seen.push_back(value); });
  const Connection changed = reader.changed.connect([&] { ++changes; });
  writer.set("vorlix.key", "hello");
  writer.set("vorlix.other", 1);
  writer.flush();
  // Lets reader notice the first write before the second is made. Otherwise both could be seen as
  // one change, and the value would seem to go from nothing to nothing.
  queue.runUntilIdle();
  writer.remove("vorlix.key");
  writer.flush();
  queue.runUntilIdle();
  EXPECT_THAT(seen, ElementsAre(std::nullopt, DefaultsValue("hello"), std::nullopt));
  EXPECT_EQ(changes, 2);
}

TEST_F(DefaultsTest, KeysChangedButNotWrittenYetKeepThisStoresValues) {
  Defaults mine(folder.path(), queue);
  Defaults theirs(folder.path(), queue);
  std::vector<std::optional<DefaultsValue>> seen;
  const Connection observation = mine.observe("vorlix.key", [&](const auto& value) { seen.push_back(value); });
  theirs.set("vorlix.key", 2);
  theirs.set("vorlix.untouched", 3);
  theirs.flush();
  mine.set("vorlix.key", 1);
  // Mine reads their write before it writes its own.
  queue.runUntilIdle();
  // The 2 never shows up: a key with a pending change ignores the value from disk, while
  // vorlix.untouched is adopted as 3. Once mine has written, theirs picks up the 1.
  EXPECT_THAT(seen, ElementsAre(std::nullopt, DefaultsValue(1)));
  EXPECT_EQ(mine.integerValue("vorlix.untouched"), 3);
  EXPECT_EQ(theirs.integerValue("vorlix.key"), 1);
}

TEST_F(DefaultsTest, TypedGettersFollowThePlatformsConventions) {
  Defaults defaults(folder.path(), queue);
  EXPECT_FALSE(defaults.boolValue("vorlix.missing"));
  EXPECT_EQ(defaults.integerValue("vorlix.missing"), 0);
  EXPECT_EQ(defaults.doubleValue("vorlix.missing"), 0.0);
  EXPECT_EQ(defaults.stringValue("vorlix.missing"), std::nullopt);
  EXPECT_EQ(defaults.arrayValue("vorlix.missing"), std::nullopt);
  EXPECT_EQ(defaults.dictionaryValue("vorlix.missing"), std::nullopt);
  EXPECT_EQ(defaults.dataValue("vorlix.missing"), std::nullopt);

  // Text becomes a number by parsing and a real becomes an integer by dropping its fraction:
  // "42.5" gives 42 and 2.75 gives 2. A bool reads as the integer 1 but not as text.
  defaults.set("vorlix.text", "42.5");
  defaults.set("vorlix.yes", "YES");
  defaults.set("vorlix.real", 2.75);
  defaults.set("vorlix.flag", true);
  EXPECT_EQ(defaults.integerValue("vorlix.text"), 42);
  EXPECT_EQ(defaults.doubleValue("vorlix.text"), 42.5);
  EXPECT_TRUE(defaults.boolValue("vorlix.yes"));
  EXPECT_EQ(defaults.integerValue("vorlix.real"), 2);
  EXPECT_EQ(defaults.stringValue("vorlix.real"), "2.75");
  EXPECT_EQ(defaults.integerValue("vorlix.flag"), 1);
  EXPECT_EQ(defaults.stringValue("vorlix.flag"), std::nullopt);
  EXPECT_EQ(defaults.arrayValue("vorlix.text"), std::nullopt);
  queue.runUntilIdle();
}

TEST_F(DefaultsTest, APendingChangeIsWrittenWhenTheStoreGoes) {
  {
    // Neither flush nor the queue runs before the scope ends, so only the destructor can have
    // written the value.
    Defaults defaults(folder.path(), queue);
    defaults.set("vorlix.key", 9);
  }
  // The write posted for the next turn finds the store gone and does nothing.
  queue.runUntilIdle();
  Defaults reread(folder.path(), queue);
  EXPECT_EQ(reread.integerValue("vorlix.key"), 9);
}

TEST_F(DefaultsTest, AFailedWriteKeepsTheChangeForTheNextOne) {
  // The store is opened before a folder takes the file's name, so that the write fails and not the
  // load.
  Defaults defaults(folder.path(), queue);
  // Nothing can be renamed over a folder, whoever the user is.
  std::filesystem::create_directory(file());
  testing::LogCapture captured;
  defaults.set("vorlix.key", 1);
  queue.runUntilIdle();
  EXPECT_THAT(captured.lines(), Contains(HasSubstr("cannot write " + file().string())));
  std::filesystem::remove(file());
  // No new set is made: the store must still hold the change that the failed write could not save.
  defaults.flush();
  Defaults reread(folder.path(), queue);
  EXPECT_EQ(reread.integerValue("vorlix.key"), 1);
}

// A relative XDG_CONFIG_HOME such as c is ignored in favour of .config under HOME; otherwise the
// folder would depend on the working directory.
TEST(DefaultsFolder, IsTheXdgConfigFolderOrItsDefaultUnderHome) {
  const auto folderFor = [](std::map<std::string, std::string, std::less<>> variables) {
    return Defaults::standardFolder({.variables = std::move(variables), .user = ::getuid(), .accountHome = {}});
  };
  EXPECT_EQ(folderFor({{"XDG_CONFIG_HOME", "/c"}, {"HOME", "/h"}}), "/c/vorlix");
  EXPECT_EQ(folderFor({{"XDG_CONFIG_HOME", "c"}, {"HOME", "/h"}}), "/h/.config/vorlix");
  EXPECT_EQ(folderFor({{"HOME", "/h"}}), "/h/.config/vorlix");
}

}  // namespace
}  // namespace vorlix
