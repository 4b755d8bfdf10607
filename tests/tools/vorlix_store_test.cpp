// vorlix-store against independent peers: Python's json module prints the
// pretty form the stores must match byte for byte, and flock(1) holds the
// lock as another program.

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

// The tests run the store tool as a child process and judge it by its exit status, its two output
// streams and the files it leaves. The fixture gives each test its own temporary root, and tool
// passes its arguments to runProgram with an environment that points the data folder into that
// root. The same runProgram starts the peers, python3 and flock, so their results compare directly
// with the tool's. Only the lock test spawns a process by hand, because it needs one that keeps
// running beside the tool.
extern char** environ;

namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;

// A file that cannot be opened reads as an empty string, so an expected "" does not prove that the
// file exists.
std::string contentsOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces what the file held. The temporary stream closes at the end of the statement, so the
// bytes are there for the next process. The parent folder must exist, as a failed open goes
// unnoticed here.
void writeTo(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A status of -1 means that the program could not be started or did not exit by itself, for
// example when a signal ended it.
struct Finished {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs a program to its end with `environment`, its output kept in files.
Finished runProgram(std::vector<std::string> arguments, const std::vector<std::string>& environment,
               const std::filesystem::path& scratch) {
  // Each run with the same scratch folder truncates and reuses these two files, so such runs must
  // not overlap.
  const std::filesystem::path out = scratch / "stdout";
  const std::filesystem::path err = scratch / "stderr";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> argv;
  // argv holds pointers into the strings of arguments, which must not change until the spawn. The
  // parameter is taken by value because data() has to give a writable char*.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<std::string> variables = environment;
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  Finished run;
  pid_t pid = -1;
  if (::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  // Read only after waitpid, when the child has written all its output.
  run.out = contentsOf(out);
  run.err = contentsOf(err);
  return run;
}

struct StoreToolTest : ::testing::Test {
  StoreToolTest() {
    // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the
    // X's.
    char name[] = "/tmp/vorlix-store-test-XXXXXX";
    if (::mkdtemp(name) == nullptr) ADD_FAILURE() << "cannot make a temporary folder";
    root = name;
    // Spawning creates the output files but not their folder, so this must exist before the first
    // run.
    std::filesystem::create_directory(root / "scratch");
  }
  ~StoreToolTest() override { std::filesystem::remove_all(root); }

  // This is the child's whole environment; nothing of the test's own is inherited. XDG_DATA_HOME
  // has to agree with dataFolder().
  std::vector<std::string> environment() const {
    return {"HOME=" + (root / "home").string(), "XDG_DATA_HOME=" + (root / "data").string(),
            "VORLIX_LOG=stderr,no-macos", "PATH=/usr/bin:/bin"};
  }
  // Only works out the path; the folder appears when the tool or a test makes it.
  std::filesystem::path dataFolder() const { return root / "data" / "vorlix"; }

  Finished tool(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), VORLIX_STORE_TOOL);
    return runProgram(std::move(arguments), environment(), root / "scratch");
  }
  // A file of the test's own with `bytes`.
  std::string input(std::string_view name, std::string_view bytes) const {
    writeTo(root / name, bytes);
    return (root / name).string();
  }

  std::filesystem::path root;
};

TEST_F(StoreToolTest, PrettyOutputIsPythonsIndentedSortedFormAndEqualDataGiveEqualBytes) {
  // The value holds what printers tend to differ on: empty containers, escapes, and keys whose
  // byte order puts "Upper" before "_" and "_" before the lower case ones. 9007199254740993 is
  // 2^53 + 1, which a double cannot hold, so a number read through one would come back changed.
  const std::string value =
      R"({"zeta": [1, -2, {"b": "quote \" backslash \\ slash /", "a": []}], "alpha": {"nested": {"k": 12345678901234,)"
      R"( "e": {}, "d": [[], [0]]}}, "mid": "tab\tnewline\ncontrol\u0001", "Upper": "", "_": -9007199254740993})";
  const std::string file = input("value.json", value);
  ASSERT_EQ(tool({"save", "view/pretty.json", file, "--pretty"}).status, 0);
  const std::string saved = contentsOf(dataFolder() / "view" / "pretty.json");

  const Finished python = runProgram(
      {"python3", "-c",
       "import json, sys; sys.stdout.write(json.dumps(json.load(open(sys.argv[1])), indent=2, sort_keys=True))", file},
      environment(), root / "scratch");
  ASSERT_EQ(python.status, 0) << python.err;
  EXPECT_EQ(saved, python.out);

  // The same data with its members in another order and other spacing.
  const std::string reordered = input(
      "reordered.json",
      R"({"_":-9007199254740993,"Upper":"","mid":"tab\tnewline\ncontrol\u0001","alpha":{"nested":{"d":[[],[0]],)"
      R"("e":{},"k":12345678901234}},"zeta":[1,-2,{"a":[],"b":"quote \" backslash \\ slash \/"}]})");
  ASSERT_EQ(tool({"save", "view/pretty.json", reordered, "--pretty"}).status, 0);
  // "\/" and "/" are the same character in JSON, so the spelling in the input must not reach the
  // file.
  EXPECT_EQ(contentsOf(dataFolder() / "view" / "pretty.json"), saved);
}

TEST_F(StoreToolTest, LoadPrintsTheValueAndExitsOneWhenThereIsNoneOrItIsReported) {
  // A file that does not exist gives status 1 but no report, unlike one that cannot be decoded.
  const Finished missing = tool({"load", "notes.json"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_THAT(missing.err, ::testing::Not(HasSubstr("report:")));

  ASSERT_EQ(tool({"save", "notes.json", input("notes.json", R"({"b": [true, null], "a": "x"})")}).status, 0);
  // Without --pretty the form is compact, still with sorted keys and no newline at the end; the
  // newline below is added by load.
  EXPECT_EQ(contentsOf(dataFolder() / "notes.json"), R"({"a":"x","b":[true,null]})");
  const Finished loaded = tool({"load", "notes.json"});
  EXPECT_EQ(loaded.status, 0);
  EXPECT_EQ(loaded.out, "{\"a\":\"x\",\"b\":[true,null]}\n");

  // The text ends after one byte, so the parser fails at column 2, just past it. The load must
  // leave the broken file as it was.
  writeTo(dataFolder() / "notes.json", "{");
  const Finished undecodable = tool({"load", "notes.json"});
  EXPECT_EQ(undecodable.status, 1);
  EXPECT_THAT(undecodable.err, HasSubstr("report: notes.json decode JSONDecoder error 101: not JSON: parse error at "
                                         "line 1, column 2: "));
  EXPECT_EQ(contentsOf(dataFolder() / "notes.json"), "{");
}

TEST_F(StoreToolTest, AFailedSaveIsReportedAndExitsOne) {
  // The data folder's place is taken by a file.
  std::filesystem::create_directories(root / "data");
  writeTo(dataFolder(), "");
  const Finished saved = tool({"save", "notes.json", input("notes.json", "{}")});
  EXPECT_EQ(saved.status, 1);
  EXPECT_THAT(saved.err, HasSubstr("error (JSONFileStore): save failed for notes.json: cannot write "));
  // 20 is ENOTDIR on Linux: a path component that should be a folder is a file.
  EXPECT_THAT(saved.err, HasSubstr("report: notes.json write POSIX error 20: cannot write "));
}

TEST_F(StoreToolTest, DirPrintsTheFolderAndMakesIt) {
  const Finished nested = tool({"dir", "projects/cache"});
  EXPECT_EQ(nested.status, 0);
  EXPECT_EQ(nested.out, (dataFolder() / "projects" / "cache").string() + "\n");
  struct stat status{};
  ASSERT_EQ(::stat((dataFolder() / "projects" / "cache").c_str(), &status), 0);
  // Only the owner may enter the folder.
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  EXPECT_EQ(tool({"dir", ""}).out, dataFolder().string() + "\n");
}

TEST_F(StoreToolTest, BackupKeepsTheBytesUnderTheLabelAndTheTime) {
  // Cut short and with a raw control byte, so it is not JSON; backup has to copy the bytes without
  // parsing them.
  const std::string bytes = "{\"cards\": [\x01";
  const Finished backup = tool({"backup", "kanban", input("blob", bytes)});
  EXPECT_EQ(backup.status, 0);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dataFolder() / "backups")) {
    names.push_back(entry.path().filename());
    EXPECT_EQ(contentsOf(entry.path()), bytes);
  }
  ASSERT_EQ(names.size(), 1u);
  EXPECT_THAT(names[0], MatchesRegex(R"(kanban-decode-failure-[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}-[0-9]{2}-[0-9]{2}Z\.json)"));
  EXPECT_THAT(backup.err, HasSubstr("error (CorruptedBlobBackup): kanban decode failed; raw blob saved to " +
                                    (dataFolder() / "backups" / names[0]).string() + " (" +
                                    std::to_string(bytes.size()) + " bytes)\n"));
}

TEST_F(StoreToolTest, LockRunsTheCommandInsideTheLockOrUnlockedAfterTheTimeout) {
  // The test never makes the "locks" folder, so the tool has to create it together with the lock
  // file.
  const std::string lock = (root / "locks" / "index.json.lock").string();
  // flock -n fails while the tool holds the lock.
  const Finished locked = tool({"lock", lock, "1", "--", "flock", "-n", lock, "true"});
  EXPECT_EQ(locked.out, "locked\n");
  // The 1 is the exit status of the inner flock, passed on by the tool.
  EXPECT_EQ(locked.status, 1);

  pid_t holder = -1;
  // Holds the lock for a second, well over the 0.2 seconds the tool waits below. runProgram would
  // not do, as it returns only after the program has ended.
  std::vector<std::string> hold = {"flock", lock, "sleep", "1"};
  std::vector<char*> argv;
  for (std::string& argument : hold) argv.push_back(argument.data());
  argv.push_back(nullptr);
  ASSERT_EQ(::posix_spawnp(&holder, argv[0], nullptr, nullptr, argv.data(), environ), 0);
  // The spawn returns before flock has the lock, and without this wait the tool could get there
  // first. The probe exits with 0 while the lock is free, so the loop ends at its first failure;
  // 500 tries of 2 ms give the holder at least a second.
  for (int tries = 0; runProgram({"flock", "-n", lock, "true"}, environment(), root / "scratch").status == 0; ++tries) {
    ASSERT_LT(tries, 500) << "flock never took the lock";
    std::this_thread::sleep_for(2ms);
  }
  const Finished unlocked = tool({"lock", lock, "0.2", "--", "sh", "-c", "exit 7"});
  EXPECT_EQ(unlocked.out, "unlocked\n");
  // The command runs although the lock was not obtained, and its own status comes through.
  EXPECT_EQ(unlocked.status, 7);
  EXPECT_THAT(unlocked.err, HasSubstr("error (CrossProcessFileLock): could not lock index.json.lock within 0.200000s; "
                                      "writing unlocked\n"));
  ::waitpid(holder, nullptr, 0);
}

TEST_F(StoreToolTest, ABadCommandLineExitsWithTwo) {
  const std::string file = input("value.json", "{}");
  // Input that is missing or is not JSON counts as a bad command line too, with 2 and not the 1 of
  // a failed save. "nan" is refused as a timeout although number parsers commonly accept it.
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {},
           {"load"},
           {"save", "x.json"},
           {"save", "x.json", file, "--compact"},
           {"save", "x.json", (root / "missing").string()},
           {"save", "x.json", input("bad.json", "{bad")},
           {"lock", "x.lock", "soon", "--", "true"},
           {"lock", "x.lock", "nan", "--", "true"},
           {"lock", "x.lock", "1", "true"},
           {"remove", "x.json"}}) {
    EXPECT_EQ(tool(arguments).status, 2) << ::testing::PrintToString(arguments);
  }
  // None of the refused saves above may have written its target.
  EXPECT_FALSE(std::filesystem::exists(dataFolder() / "x.json"));
}

}  // namespace
