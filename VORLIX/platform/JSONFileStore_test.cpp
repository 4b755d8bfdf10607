/*
 * Checks the JSON stores in two ways. A table of situations runs each row in a temporary folder of
 * its own and compares what the row noted, the files left with their modes and bytes, the log
 * lines and the failure reports. The second test forks children that save two large values in
 * turn, kills each at a random moment, and expects the file to be absent or to hold one value
 * whole. The write queue and the failure reporter belong to the process, so rows wait for queued
 * work and the reporter is taken out after each row.
 */
#include "platform/JSONFileStore.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/SharedJSONCoders.h"
#include "base/StoreFailureReporter.h"
#include "base/testing/LogCapture.h"
#include "base/testing/TemporaryFolder.h"
#include "platform/AgentSessionWritesQueue.h"
#include "platform/CorruptedBlobBackup.h"
#include "platform/testing/RecordedFileWrites.h"

namespace vorlix {
namespace {

using Store = JSONFileStore<nlohmann::json>;
using testing::readFile;
using testing::writeFile;

// The data folder under `root`, as XDG_DATA_HOME puts it.
Environment dataEnvironment(const std::filesystem::path& root) {
  // The account lookup gives no home, so nothing depends on the user running the tests: the data
  // folder follows XDG_DATA_HOME, and with the variables cleared only temporaryRoot is left.
  return {.variables = {{"XDG_DATA_HOME", (root / "data").string()}},
          .user = ::getuid(),
          .accountHome = [](uid_t) { return std::optional<std::string>(); },
          .temporaryRoot = root / "tmp"};
}

// 2024-05-01T12:34:56Z and a fraction.
Date backupTime(double fraction) { return Date::fromSecondsSince1970(1'714'566'896 + fraction); }

// One of the Part's situations: what a row does, and the world it leaves.
struct Scene {
  std::filesystem::path root;
  Environment environment;
  // The application's own folder, root/data/vorlix. It does not exist until the row's action makes
  // it.
  std::filesystem::path data;
  std::vector<std::string> notes;

  void note(const std::string& text) { notes.push_back(text); }
  // The dump is compact with sorted keys, so the note does not depend on how the file was laid
  // out.
  void noteLoad(const std::optional<nlohmann::json>& value) { note(value ? "load " + value->dump() : "load nothing"); }
};

// One situation and everything expected of it. The expected texts may hold the marks DATA, ROOT
// and UID, which are filled in once the row's folder is known. log and reports are empty unless
// given, and an empty list still asserts that nothing was logged or reported.
struct Row {
  const char* name;
  std::function<void(Scene&)> act;
  std::vector<std::string> notes;
  // Everything under the data folder, "./" for itself: "<path>/ <mode>" for
  // a folder, "<path> <mode> <bytes>" for a file.
  std::vector<std::string> tree;
  std::vector<std::string> log = {};
  std::vector<std::string> reports = {};
};

// Four octal digits such as "0600", with the setuid, setgid and sticky bits included. A path that
// cannot be examined gives "?", which then shows up in the comparison.
std::string modeOf(const std::filesystem::path& path) {
  struct stat status{};
  return ::stat(path.c_str(), &status) == 0 ? fmt::format("{:04o}", status.st_mode & 07777) : "?";
}

std::vector<std::string> treeOf(const std::filesystem::path& data) {
  std::vector<std::string> tree;
  // No data folder gives an empty list, which is what a row that must not touch it expects.
  if (!std::filesystem::exists(data)) return tree;
  tree.push_back("./ " + modeOf(data));
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
    const std::string relative = std::filesystem::relative(entry.path(), data).string();
    tree.push_back(entry.is_directory() ? relative + "/ " + modeOf(entry.path())
                                        : relative + " " + modeOf(entry.path()) + " " + *readFile(entry.path()));
  }
  // Directory iteration has no fixed order. Expected trees have to be written in byte order: "./"
  // comes first, and "activity/ 0700" precedes "activity/history.json" because a space sorts
  // before letters.
  std::ranges::sort(tree);
  return tree;
}

// Writes a file as another program would, with a known mode.
void plantFile(const std::filesystem::path& path, std::string_view bytes) {
  // The mode of a new file would depend on the umask, so it is set explicitly afterwards. 0644
  // also differs from the 0600 of a store's own write, which makes a rewrite visible.
  writeFile(path, bytes);
  ::chmod(path.c_str(), 0644);
}

std::vector<std::string> filled(std::vector<std::string> texts, const Scene& scene) {
  for (std::string& text : texts) {
    for (const auto& [mark, value] : {std::pair<std::string, std::string>{"DATA", scene.data.string()},
                                      {"ROOT", scene.root.string()},
                                      {"UID", std::to_string(::getuid())}}) {
      // The search goes on behind the inserted value. A temporary path that itself contained the
      // mark would otherwise be replaced without end.
      for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size())) {
        text.replace(at, mark.size(), value);
      }
    }
  }
  return texts;
}

// The name backupTime leads to: 1,714,566,896 seconds is 12:34:56 UTC on that day, the fraction is
// dropped, and the colons of the time become dashes.
const std::string kanban_backup = "backups/kanban-decode-failure-2024-05-01T12-34-56Z.json";

TEST(JSONFileStore, KeepsOneValueUnderTheDataFolderAndNeverLosesOneSilently) {
  // A row that queues a save has to wait for the queue before it returns, or its write would land
  // in the checks of a later row.
  const std::vector<Row> rows = {
      {"a store's subfolders are made when the store is made",
       [](Scene& scene) { scene.note("url " + Store("activity/periods.json", sharedPrettyISO8601Encoder,
                                                     sharedISO8601Decoder, scene.environment)
                                                   .url.string()); },
       {"url DATA/activity/periods.json"},
       {"./ 0700", "activity/ 0700"}},
      {"the folder of an empty path is the data folder itself, made",
       [](Scene& scene) { scene.note(Store::directoryURL("", scene.environment).string()); },
       {"DATA"},
       {"./ 0700"}},
      {"a folder is made with its parents",
       [](Scene& scene) { scene.note(Store::directoryURL("projects/cache", scene.environment).string()); },
       {"DATA/projects/cache"},
       {"./ 0700", "projects/ 0700", "projects/cache/ 0700"}},
      {"a leading slash stays under the data folder",
       [](Scene& scene) { scene.note(Store::fileURL("/etc/x.json", scene.environment).string()); },
       {"DATA/etc/x.json"},
       {"./ 0700", "etc/ 0700"}},
      {"without a home the data folder is in the private temporary folder",
       [](Scene& scene) {
         Environment homeless = scene.environment;
         homeless.variables.clear();
         std::filesystem::create_directory(homeless.temporaryRoot);
         // The file's folder lands under ROOT/tmp, outside scene.data, so the expected tree is
         // empty.
         scene.note(Store::fileURL("activity/x.json", homeless).string());
       },
       {"ROOT/tmp/vorlix-UID/vorlix/activity/x.json"},
       {}},
      {"a missing file loads as nothing, unreported",
       [](Scene& scene) {
         // The activity folder in the expected tree comes from making the store; the load itself
         // adds nothing.
         scene.noteLoad(Store("activity/history.json", sharedISO8601Encoder, sharedISO8601Decoder, scene.environment)
                            .load());
       },
       {"load nothing"},
       {"./ 0700", "activity/ 0700"}},
      {"a file of one brace loads as nothing, stays, and is reported once",
       [](Scene& scene) {
         const Store store("activity/history.json", sharedISO8601Encoder, sharedISO8601Decoder, scene.environment);
         // Both the brace and the mode 0644 must survive the load. The parser gets past the brace
         // and fails at the end of input, hence column 2 in the report.
         plantFile(store.url, "{");
         scene.noteLoad(store.load());
       },
       {"load nothing"},
       {"./ 0700", "activity/ 0700", "activity/history.json 0644 {"},
       {},
       {"activity/history.json decode JSONDecoder error 101: not JSON: parse error at line 1, column 2: syntax error "
        "while parsing object key - unexpected end of input; expected string literal"}},
      {"a saved value loads back, pretty and sorted, from a private file",
       [](Scene& scene) {
         const Store store("notes.json", sharedPrettyISO8601Encoder, sharedISO8601Decoder, scene.environment);
         // The keys are given as b, then a, so the sorted text cannot come from the order of
         // insertion.
         store.save({{"b", {1, 2}}, {"a", "x"}});
         scene.noteLoad(store.load());
       },
       {R"(load {"a":"x","b":[1,2]})"},
       {"./ 0700", "notes.json 0600 {\n  \"a\": \"x\",\n  \"b\": [\n    1,\n    2\n  ]\n}"}},
      {"a value that does not encode keeps the previous file",
       [](Scene& scene) {
         const Store store("notes.json", sharedISO8601Encoder, sharedISO8601Decoder, scene.environment);
         store.save({{"a", "x"}});
         // The byte 0xFF never occurs in valid UTF-8, so encoding fails and the writer is not
         // reached; the value saved just before must load back.
         store.save({{"a", "\xff"}});
         scene.noteLoad(store.load());
       },
       {R"(load {"a":"x"})"},
       {"./ 0700", R"(notes.json 0600 {"a":"x"})"},
       {"error (JSONFileStore): save failed for notes.json: cannot encode: invalid UTF-8 byte at index 0: 0xFF"},
       {"notes.json write JSONEncoder error 316: cannot encode: invalid UTF-8 byte at index 0: 0xFF"}},
      {"a save into a folder removed after the store was made fails and makes no folder",
       [](Scene& scene) {
         const Store store("activity/history.json", sharedISO8601Encoder, sharedISO8601Decoder, scene.environment);
         // Only making the store makes its folder. The save finds it gone and fails with ENOENT,
         // which is the 2 in the report.
         std::filesystem::remove_all(scene.data / "activity");
         store.save({{"a", 1}});
       },
       {},
       {"./ 0700"},
       {"error (JSONFileStore): save failed for activity/history.json: cannot write DATA/activity/history.json: No "
        "such file or directory"},
       {"activity/history.json write POSIX error 2: cannot write DATA/activity/history.json: No such file or "
        "directory"}},
      {"scheduled saves are written once each, whole, in call order",
       [](Scene& scene) {
         Store store("notes.json", sharedISO8601Encoder, sharedISO8601Decoder, scene.environment);
         testing::RecordedFileWrites writes;
         // scheduleSave copies the store, its writer included, so the watch has to be in place
         // before the first save is queued.
         writes.watch(store);
         for (int n = 1; n <= 3; ++n) Store::scheduleSave(&store, {{"n", n}});
         for (const auto& write : writes.writes()) scene.note(write.fileName + " " + write.bytes);
       },
       {R"(notes.json {"n":1})", R"(notes.json {"n":2})", R"(notes.json {"n":3})"},
       {"./ 0700", R"(notes.json 0600 {"n":3})"}},
      {"a scheduled save without a store writes nothing",
       [](Scene&) {
         Store::scheduleSave(nullptr, {{"a", 1}});
         // Waits for the queue, so that a write made by mistake would show in this row's tree.
         agentSessionWritesQueue().sync();
       },
       {},
       {}},
      {"a scheduled save that fails is logged and reported as a save's failure",
       [](Scene& scene) {
         const Store store("activity/history.json", sharedISO8601Encoder, sharedISO8601Decoder, scene.environment);
         std::filesystem::remove_all(scene.data / "activity");
         Store::scheduleSave(&store, {{"a", 1}});
         // The save fails on the queue. Without this wait the log and the reports could be
         // compared before the failure has happened.
         agentSessionWritesQueue().sync();
       },
       {},
       {"./ 0700"},
       {"error (JSONFileStore): save failed for activity/history.json: cannot write DATA/activity/history.json: No "
        "such file or directory"},
       {"activity/history.json write POSIX error 2: cannot write DATA/activity/history.json: No such file or "
        "directory"}},
      {"undecodable bytes are kept under their label and the time, whole seconds in UTC",
       [](Scene& scene) { backupCorruptedBlob("{\"broken", "kanban", scene.environment, backupTime(0.75)); },
       {},
       {"./ 0700", "backups/ 0700", kanban_backup + " 0600 {\"broken"},
       {"error (CorruptedBlobBackup): kanban decode failed; raw blob saved to DATA/" + kanban_backup + " (8 bytes)"},
       {"kanban kept aside DATA/" + kanban_backup}},
      {"a second backup within the same second replaces the first",
       [](Scene& scene) {
         // 0.1 and 0.9 both belong to second 56, as the fraction is cut off; rounding would put
         // the second backup at 57 and leave two files. The sizes logged, 5 and 6 bytes, tell the
         // two writes apart.
         backupCorruptedBlob("first", "kanban", scene.environment, backupTime(0.1));
         backupCorruptedBlob("second", "kanban", scene.environment, backupTime(0.9));
       },
       {},
       {"./ 0700", "backups/ 0700", kanban_backup + " 0600 second"},
       {"error (CorruptedBlobBackup): kanban decode failed; raw blob saved to DATA/" + kanban_backup + " (5 bytes)",
        "error (CorruptedBlobBackup): kanban decode failed; raw blob saved to DATA/" + kanban_backup + " (6 bytes)"},
       {"kanban kept aside DATA/" + kanban_backup, "kanban kept aside DATA/" + kanban_backup}},
      {"a backup that cannot be written is logged and reported",
       [](Scene& scene) {
         // fileURL makes only the parent folder, so a plain file can take the place of the backups
         // folder. The write below it then fails with ENOTDIR, the 20 in the report.
         plantFile(Store::fileURL("backups", scene.environment), "a file");
         backupCorruptedBlob("{", "kanban", scene.environment, backupTime(0));
       },
       {},
       {"./ 0700", "backups 0644 a file"},
       {"error (CorruptedBlobBackup): kanban decode failed AND backup write failed at DATA/" + kanban_backup +
        ": cannot write DATA/" + kanban_backup + ": Not a directory"},
       {"kanban backup POSIX error 20: cannot write DATA/" + kanban_backup + ": Not a directory"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const testing::TemporaryFolder folder;
    // The third value repeats by hand where dataEnvironment leads, so a change to one needs the
    // same change to the other.
    Scene scene{folder.path(), dataEnvironment(folder.path()), folder.path() / "data" / "vorlix", {}};
    std::vector<std::string> reports;
    installStoreFailureReporter([&](std::string_view label, std::string_view operation, std::string_view detail) {
      reports.push_back(fmt::format("{} {} {}", label, operation, detail));
    });
    std::vector<std::string> log;
    {
      const testing::LogCapture capture;
      row.act(scene);
      // The lines are copied out while the capture is alive; it ends with this block, before the
      // checks run.
      log = capture.lines();
    }
    // The reporter refers to the local reports, so it has to go before that vector does.
    installStoreFailureReporter(nullptr);
    EXPECT_EQ(scene.notes, filled(row.notes, scene));
    EXPECT_EQ(treeOf(scene.data), filled(row.tree, scene));
    EXPECT_EQ(log, filled(row.log, scene));
    EXPECT_EQ(reports, filled(row.reports, scene));
  }
}

// About 1 MiB, told apart from the other value by `mark`.
nlohmann::json largeValue(char mark) {
  nlohmann::json items = nlohmann::json::array();
  // 1024 strings of 1000 bytes each. Both values encode to the same length, so a mixture of the
  // two could not be told by its size.
  for (int i = 0; i < 1024; ++i) items.push_back(std::string(1000, mark));
  return {{"mark", std::string(1, mark)}, {"items", std::move(items)}};
}

TEST(JSONFileStore, ASaveKilledAtAnyMomentLeavesNoFileYetOrOneOfTheValuesWhole) {
  const testing::TemporaryFolder folder;
  const Store store("large.json", sharedISO8601Encoder, sharedISO8601Decoder, dataEnvironment(folder.path()));
  const std::array<nlohmann::json, 2> values = {largeValue('a'), largeValue('b')};
  // Relies on the store's encoder writing the same compact, sorted text as dump() without
  // arguments, since the file is compared with these byte for byte.
  const std::array<std::string, 2> encoded = {values[0].dump(), values[1].dump()};
  // Kills land anywhere within about two saves.
  const Store timing("timing.json", sharedISO8601Encoder, sharedISO8601Decoder, dataEnvironment(folder.path()));
  // The quickest of three saves is kept, so one slow run does not stretch the range of the kill
  // moments.
  auto save_time = std::chrono::steady_clock::duration::max();
  for (int i = 0; i < 3; ++i) {
    const auto started = std::chrono::steady_clock::now();
    timing.save(values[0]);
    save_time = std::min(save_time, std::chrono::steady_clock::now() - started);
  }
  std::mt19937 random(std::random_device{}());
  // If a save takes 5 ms, the kill falls evenly between 0 and 10 ms after the fork, so it can hit
  // the first save, the second, or the gap between them.
  std::uniform_int_distribution<long> moment(
      0, 2 * std::chrono::duration_cast<std::chrono::microseconds>(save_time).count());

  bool saved_once = false;
  for (int run = 0; run < 200; ++run) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The loop has no end, so the child never returns into the test framework; only the kill
      // stops it. Counting from run lets successive children begin with different values: run 0
      // with a, run 1 with b.
      for (int i = run;; ++i) store.save(values[static_cast<std::size_t>(i % 2)]);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // What a killed save leaves beside the file is not this test's concern.
    for (const auto& entry : std::filesystem::directory_iterator(store.url.parent_path())) {
      // At about 1 MiB each, the leftovers of 200 runs would otherwise pile up.
      if (entry.path().filename().string().starts_with("large.json.tmp-")) std::filesystem::remove(entry.path());
    }
    // The child has been waited for, so nothing writes the file while it is read.
    const std::optional<std::string> bytes = readFile(store.url);
    if (!bytes) {
      // No file is right only until a save has been seen to finish. From then on a killed save
      // must leave the previous file in place, since replacing it never takes it away first.
      EXPECT_FALSE(saved_once) << "run " << run << ": the file went away";
      continue;
    }
    saved_once = true;
    // Compared as a plain condition, so a failure prints the size and not two texts of about 1
    // MiB.
    ASSERT_TRUE(*bytes == encoded[0] || *bytes == encoded[1]) << "run " << run << ": " << bytes->size() << " bytes";
  }
  // Without this the test would pass even if every kill came before the first save was done,
  // having compared nothing.
  EXPECT_TRUE(saved_once) << "no save ever finished";
}

}  // namespace
}  // namespace vorlix
