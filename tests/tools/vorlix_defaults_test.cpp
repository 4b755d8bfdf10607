// vorlix-defaults against itself and its peers: the defaults file shared by
// many processes at once, another process's writes seen by a watcher, and
// the lock held by flock(1).

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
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
#include <nlohmann/json.hpp>

// Runs the built tool as real child processes against a defaults file in a temporary folder, and
// checks exit status, output and timing. ToolTest owns that folder and builds the environment that
// points the tool into it; run() starts a Child and waits for its end, while tests that need
// processes to overlap hold Child objects themselves. A Child's output moves from its pipes into
// two strings, a line at a time through readLine() or to the end through wait(). So err() has
// text, and out() is complete, only after wait().
extern char** environ;

namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

class Folder {
 public:
  // mkdtemp writes the unique suffix over the six X's of its argument, so it needs the string's
  // own mutable buffer, and path_ is set only after the call.
  explicit Folder(const std::filesystem::path& parent) {
    std::string name = (parent / "vorlix-defaults-test-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) ADD_FAILURE() << "cannot make a temporary folder";
    path_ = name;
  }
  ~Folder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// One run of a program with pipes for its output.
class Child {
 public:
  Child(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
    int out[2];
    int err[2];
    // Close-on-exec keeps the child from inheriting these four descriptors. The copies that dup2
    // makes at standard output and standard error do not carry the flag, so they survive the exec.
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) ADD_FAILURE() << "pipe";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    std::vector<char*> argv;
    // The pointers borrow from the caller's strings, which must stay alive until the spawn call
    // returns; the cast is needed only because the call's signature takes non-const pointers.
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& variable : environment) envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
    // Returns an error number instead of setting errno, so zero is the only success. A bare name
    // such as flock is looked up through PATH, while a name with a slash is used as a path.
    if (::posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) ADD_FAILURE() << "spawn";
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    out_ = out[0];
    err_ = err[0];
  }
  ~Child() {
    // A test may leave early through an ASSERT; waiting here still reaps the child, and blocks
    // until it has ended.
    if (pid_ > 0) wait();
    ::close(out_);
    ::close(err_);
  }

  // The next line of standard output, without its line feed, or nothing
  // when none comes within `timeout`.
  std::optional<std::string> readLine(std::chrono::milliseconds timeout) {
    // Fixed once, so output that trickles in without a line feed cannot stretch the total wait
    // beyond `timeout`.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      // Looked at before polling, because one read can bring several lines: the later ones sit in
      // the buffer and would never make the pipe readable again.
      if (const auto end = out_buffer_.find('\n'); end != std::string::npos) {
        std::string line = out_buffer_.substr(0, end);
        out_buffer_.erase(0, end + 1);
        return line;
      }
      // The cast truncates, so less than a full millisecond left counts as timed out.
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd fd{out_, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&fd, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
      char buffer[256];
      const ssize_t got = ::read(out_, buffer, sizeof buffer);
      // At end of file an unfinished last line is not returned; it stays in the buffer, where
      // out() shows it.
      if (got <= 0) return std::nullopt;
      out_buffer_.append(buffer, static_cast<std::size_t>(got));
    }
  }

  // The exit status, once it ended; drains its output meanwhile.
  int wait() {
    drain(out_, out_buffer_);
    drain(err_, err_text_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // Marks the child as reaped: the destructor then skips its own wait, and running() answers
    // false without asking about a process id the system may have reused.
    pid_ = 0;
    // An exit status lies between 0 and 255, so -1 can only mean an end by signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // With WNOHANG, waitpid gives 0 only while the child has not yet ended.
  bool running() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }

  const std::string& out() const { return out_buffer_; }
  const std::string& err() const { return err_text_; }

 private:
  // Reads until end of file, which comes only when no write end is open any more. That is why the
  // constructor closes the parent's copies right after the spawn; with them open this loop would
  // hang.
  static void drain(int fd, std::string& into) {
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) into.append(buffer, static_cast<std::size_t>(got));
  }

  pid_t pid_ = 0;
  int out_ = -1;
  int err_ = -1;
  // Output read but not yet handed out by readLine(). After wait(), out() therefore gives only the
  // remainder, which is everything if readLine() was never called.
  std::string out_buffer_;
  std::string err_text_;
};

struct ToolTest : ::testing::Test {
  explicit ToolTest(const std::filesystem::path& parent = std::filesystem::temp_directory_path()) : folder(parent) {}

  // This is the child's whole environment, nothing is inherited. The user's own home and
  // configuration variables thus never reach the tool.
  std::vector<std::string> environment() const {
    return {"HOME=" + (folder.path() / "home").string(), "XDG_CONFIG_HOME=" + (folder.path() / "config").string(),
            "VORLIX_LOG=stderr,no-macos", "PATH=/usr/bin:/bin"};
  }
  std::filesystem::path configFolder() const { return folder.path() / "config" / "vorlix"; }
  std::filesystem::path file() const { return configFolder() / "defaults.json"; }

  // Runs the tool to its end.
  struct Result {
    int status;
    std::string out;
    std::string err;
  };
  Result run(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), VORLIX_DEFAULTS_TOOL);
    Child child(arguments, environment());
    // Must come before out() and err(), since wait() is what fills them.
    const int status = child.wait();
    return {status, child.out(), child.err()};
  }

  // Outlives the locals of a test body, so each Child there has been waited for before the folder
  // is removed.
  Folder folder;
};

TEST_F(ToolTest, WritesReadsAndDeletesValuesInTheFilesJsonForm) {
  // Each value replaces the one before under the same key, and neighbours differ, so a stale read
  // would show. 1.0 must not shrink to 1, and a $date that does not parse must come back as the
  // plain object it was.
  const struct {
    const char* json;
    const char* read_back;
  } values[] = {
      {"7", "7"},
      {"1.0", "1.0"},
      {"true", "true"},
      {"\"text\"", "\"text\""},
      {"[1,\"a\",[]]", "[1,\"a\",[]]"},
      {"{\"$date\":\"2024-05-01T12:34:56.123456Z\"}", "{\"$date\":\"2024-05-01T12:34:56.123456Z\"}"},
      {"{\"$data\":\"AAEA/w==\"}", "{\"$data\":\"AAEA/w==\"}"},
      {"{\"$date\":\"not a date\"}", "{\"$date\":\"not a date\"}"},
  };
  for (const auto& value : values) {
    SCOPED_TRACE(value.json);
    EXPECT_EQ(run({"write", "vorlix.key", value.json}).status, 0);
    const Result read = run({"read", "vorlix.key"});
    EXPECT_EQ(read.status, 0);
    EXPECT_EQ(read.out, std::string(value.read_back) + "\n");
  }
  EXPECT_EQ(run({"delete", "vorlix.key"}).status, 0);
  const Result missing = run({"read", "vorlix.key"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
}

TEST_F(ToolTest, ABadCommandLineOrValueExitsWithTwo) {
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {}, {"read"}, {"read", "k", "extra"}, {"write", "k"}, {"write", "k", "{bad"}, {"write", "k", "null"},
           {"watch", "k", "soon"}, {"rename", "k"}}) {
    EXPECT_EQ(run(arguments).status, 2) << ::testing::PrintToString(arguments);
  }
  // Neither the malformed value nor null may leave a file behind.
  EXPECT_FALSE(std::filesystem::exists(file()));
}

// In memory where the system has a memory file system: a hundred writers
// take turns under a lock of one second, and on a busy disk a hundred
// fsyncs alone can take longer; what is tested is the turn-taking.
struct MemoryToolTest : ToolTest {
  MemoryToolTest() : ToolTest(memoryFolder()) {}
  // Static because it runs to produce the base class's argument, before the object exists.
  static std::filesystem::path memoryFolder() {
    const std::filesystem::path shared_memory = "/dev/shm";
    std::error_code error;
    // The error_code overload turns a failed query into false instead of an exception; the folder
    // must also be writable to be chosen.
    return std::filesystem::is_directory(shared_memory, error) && ::access(shared_memory.c_str(), W_OK) == 0
               ? shared_memory
               : std::filesystem::temp_directory_path();
  }
};

TEST_F(MemoryToolTest, AHundredProcessesEachSettingAKeyLeaveEveryKeyAndAWholeFileAtEveryMoment) {
#ifdef NIMBREL_SANITIZE
  // Started under a sanitizer, a hundred processes at once keep every core
  // busy long enough that a hundred turns no longer fit in the lock's
  // one-second wait however the code runs; a quarter of them still contend
  // for the lock at once.
  constexpr int processes = 25;
#else
  constexpr int processes = 100;
#endif
  std::atomic<bool> writing{true};
  std::atomic<int> reads{0};
  std::atomic<int> broken{0};
  std::thread reader([&] {
    while (writing) {
      std::ifstream in(file());
      // Until the first writer has finished there may be no file, which is not counted as a read.
      if (!in) continue;
      const std::string text(std::istreambuf_iterator<char>(in), {});
      ++reads;
      // Empty text is not valid JSON either, so a file caught just after truncation counts as
      // broken.
      if (!nlohmann::json::accept(text)) ++broken;
    }
  });
  {
    // All writers are started before the first is waited for; waiting inside the first loop would
    // run them one by one, with no contention.
    std::vector<std::unique_ptr<Child>> children;
    for (int i = 0; i < processes; ++i) {
      children.push_back(std::make_unique<Child>(
          std::vector<std::string>{VORLIX_DEFAULTS_TOOL, "write", "vorlix.process" + std::to_string(i), std::to_string(i)},
          environment()));
    }
    for (const auto& child : children) EXPECT_EQ(child->wait(), 0) << child->err();
  }
  writing = false;
  reader.join();
  // Without a single read, the check for broken files would pass having tested nothing.
  EXPECT_GT(reads.load(), 0);
  EXPECT_EQ(broken.load(), 0);
  std::ifstream in(file());
  const nlohmann::json object = nlohmann::json::parse(in);
  // A lost update shows here: if two writers started from the same contents, the later would erase
  // the earlier one's key and leave 99 of 100.
  ASSERT_EQ(object.size(), static_cast<std::size_t>(processes));
  for (int i = 0; i < processes; ++i) EXPECT_EQ(object["vorlix.process" + std::to_string(i)], i);
}

TEST_F(ToolTest, AWatcherSeesAnotherProcesssWriteWithinASecond) {
  // The file has to exist beforehand, or the watcher would have nothing to open and close.
  ASSERT_EQ(run({"write", "vorlix.watched", "\"before\""}).status, 0);
  // The watcher watches the folder before it reads the file, so once it has
  // read the file it sees every later write.
  const int opened = ::inotify_init1(IN_CLOEXEC);
  // Fires when something opened only for reading is closed in the folder. It is set up before the
  // watcher starts, so that read cannot be missed.
  ASSERT_GE(::inotify_add_watch(opened, configFolder().c_str(), IN_CLOSE_NOWRITE), 0);
  Child watcher({VORLIX_DEFAULTS_TOOL, "watch", "vorlix.watched", "3"}, environment());
  pollfd fd{opened, POLLIN, 0};
  ASSERT_EQ(::poll(&fd, 1, 5000), 1) << "the watcher never read the file";
  ::close(opened);

  const auto written = std::chrono::steady_clock::now();
  ASSERT_EQ(run({"write", "vorlix.watched", "\"after\""}).status, 0);
  EXPECT_EQ(watcher.readLine(1s), "\"after\"");
  EXPECT_LT(std::chrono::steady_clock::now() - written, 1s);
  // Must print nothing: a line for this key would be read below in place of null.
  ASSERT_EQ(run({"write", "vorlix.unrelated", "1"}).status, 0);
  ASSERT_EQ(run({"delete", "vorlix.watched"}).status, 0);
  EXPECT_EQ(watcher.readLine(1s), "null");
  EXPECT_EQ(watcher.wait(), 0);
  EXPECT_EQ(watcher.out(), "");
}

TEST_F(ToolTest, ALockHeldByAnotherProgramDelaysTheWriteByASecondAndNoMore) {
  std::filesystem::create_directories(configFolder());
  const std::string lock = (configFolder() / "defaults.json.lock").string();
  // Holds the lock for two seconds, twice as long as the tool waits, so a write that gives up
  // after one second ends while the holder still runs.
  Child holder({"flock", lock, "sleep", "2"}, environment());
  // Held once our own attempt would block.
  for (int tries = 0;; ++tries) {
    ASSERT_LT(tries, 500) << "flock never took the lock";
    const int fd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
    // A flock lock belongs to the open file, so this separate open conflicts with the holder's. If
    // the attempt succeeds instead, the close below releases the lock again at once.
    const bool held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (fd >= 0) ::close(fd);
    if (held) break;
    std::this_thread::sleep_for(5ms);
  }
  const auto start = std::chrono::steady_clock::now();
  const Result write = run({"write", "vorlix.key", "1"});
  const auto took = std::chrono::steady_clock::now() - start;
  // Serves as the upper bound on the delay, the check on `took` as the lower one.
  EXPECT_TRUE(holder.running()) << "the write waited for the lock's release";
  EXPECT_EQ(write.status, 0);
  EXPECT_GE(took, 1s);
  EXPECT_THAT(write.err, HasSubstr("error (Defaults): could not lock defaults.json.lock within 1.000000s; "
                                   "writing unlocked\n"));
  EXPECT_EQ(run({"read", "vorlix.key"}).out, "1\n");
  EXPECT_EQ(holder.wait(), 0);
}

}  // namespace
