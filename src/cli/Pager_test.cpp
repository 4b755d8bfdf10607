/*
 * Checks Pager against a real pseudo-terminal and small shell scripts that take the place of
 * pagers. The fixture points standard output at the terminal's slave side and puts its own folder
 * first on PATH, so open finds the scripts by name. A script leaves its findings in record files,
 * and the tests compare these, or the bytes arriving at the master side, with what was written.
 * Standard output, PATH and signal actions belong to the whole process, so TearDown has to restore
 * them.
 */
#include "cli/Pager.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/TestEnvironment.h"
#include "support/PendingBytes.h"
#include "support/TemporaryDirectory.h"
#include "support/TemporaryHome.h"

namespace nimbrel::cli {
namespace {

using Variables = std::map<std::string, std::string, std::less<>>;

using nimbrel::testing::readFile;

using nimbrel::testing::pendingBytes;

// Standard output on a terminal (or a pipe), PATH leading to pager
// stand-ins that record what they were given, SIGPIPE ignored as the
// process's start-up ignores it; all put back afterwards.
class PagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    saved_output_ = ::dup(STDOUT_FILENO);
    ASSERT_GE(saved_output_, 0);
    ASSERT_GE(::dup2(slave_, STDOUT_FILENO), 0);
    if (const char* path = std::getenv("PATH")) saved_path_ = path;
    // The folder comes first so that its "less" wins over an installed one; the system folders
    // stay because the scripts themselves need cat and sed.
    const std::string path = directory_.path().string() + ":/usr/bin:/bin";
    ::setenv("PATH", path.c_str(), 1);
    // With SIGPIPE ignored, writing to a pipe without a reader returns an error instead of ending
    // the test process.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &saved_broken_pipe_);
    for (const char* name : {"less", "recorder", "other"}) addRecorder(name);
    addProgram("quitter", "exit 0");
  }

  void TearDown() override {
    ::sigaction(SIGPIPE, &saved_broken_pipe_, nullptr);
    ::setenv("PATH", saved_path_.c_str(), 1);
    ::dup2(saved_output_, STDOUT_FILENO);
    for (const int descriptor : {saved_output_, master_, slave_}) ::close(descriptor);
  }

  void addProgram(const std::string& name, const std::string& body) {
    const auto path = directory_.path() / name;
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    ::chmod(path.c_str(), 0755);
  }

  // Records its name and argument count, its input, and the ignored and
  // blocked signal sets it starts with.
  void addRecorder(const std::string& name) {
    const std::string record = (directory_.path() / "record").string();
    // "$#" counts the arguments, so " 0" in the record shows the pager got none. cat returns only
    // at the end of the input, so the signal sets are recorded last, and exec lets sed replace the
    // shell and read its own inherited sets.
    addProgram(name, "echo \"" + name + " $#\" > " + record + ".who\n" +  //
                         "cat > " + record + ".input\n" +
                         "exec sed -n 's/^Sig\\(Ign\\|Blk\\):\\t//p' /proc/self/status > " + record + ".signals");
  }

  // The tests take an empty "who" record to mean that no recorder ran.
  std::string record(std::string_view part) const {
    return readFile(directory_.path() / ("record." + std::string(part)));
  }

  Pager open(const Variables& variables) {
    environment_.variables = variables;
    return Pager::open(heapAllocator(), environment_);
  }

  int master_ = -1;
  int slave_ = -1;

 private:
  nimbrel::testing::TemporaryDirectory directory_;
  platform::testing::TestEnvironment environment_;
  int saved_output_ = -1;
  std::string saved_path_;
  struct sigaction saved_broken_pipe_ {};
};

TEST_F(PagerTest, WithoutAPagerTheOutputStaysOnStandardOutput) {
  struct Case {
    std::string_view name;
    Variables variables;
  };
  const Case cases[] = {
      {"empty NIMBREL_PAGER beats PAGER", {{"NIMBREL_PAGER", ""}, {"PAGER", "recorder"}}},
      {"empty PAGER", {{"PAGER", ""}}},
      {"a value with an argument names no program", {{"PAGER", "cat -u"}}},
      {"a missing program", {{"NIMBREL_PAGER", "nimbrel-no-such-pager"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pager pager = open(c.variables);
    EXPECT_FALSE(pager.active());
    ASSERT_TRUE(pager.writer().write("page text"));
    // Closing an inactive pager neither flushes nor closes anything, so the text is still in the
    // writer and the flush below has to deliver it.
    pager.close();
    ASSERT_TRUE(pager.writer().flush());
    // The text has no newline, which a terminal may turn into a carriage return and a newline.
    EXPECT_EQ(pendingBytes(master_), "page text");
    EXPECT_EQ(record("who"), "");
  }
}

TEST_F(PagerTest, OutputThatIsNotATerminalStartsNoPager) {
  int pipe_ends[2];
  ASSERT_EQ(::pipe2(pipe_ends, O_CLOEXEC), 0);
  // From here standard output is the pipe's only write end, and putting the terminal back below
  // closes it before the pipe is read.
  ASSERT_GE(::dup2(pipe_ends[1], STDOUT_FILENO), 0);
  ::close(pipe_ends[1]);
  Pager pager = open({{"NIMBREL_PAGER", "recorder"}, {"PAGER", "recorder"}});
  EXPECT_FALSE(pager.active());
  ASSERT_TRUE(pager.writer().write("piped"));
  ASSERT_TRUE(pager.writer().flush());
  pager.close();
  ::dup2(slave_, STDOUT_FILENO);
  EXPECT_EQ(pendingBytes(pipe_ends[0]), "piped");
  ::close(pipe_ends[0]);
  EXPECT_EQ(record("who"), "");
}

TEST_F(PagerTest, ThePagerGetsTheOutputAloneWithDefaultSignals) {
  struct Case {
    Variables variables;
    std::string_view runs;
  };
  const Case cases[] = {
      {{}, "less"},
      {{{"PAGER", "recorder"}}, "recorder"},
      {{{"NIMBREL_PAGER", "recorder"}, {"PAGER", "other"}}, "recorder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.runs);
    // The child must not inherit what the action ignores and blocks.
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGINT);
    sigaddset(&blocked, SIGPIPE);
    sigset_t saved_mask;
    // The signals are blocked just around open, because a child takes over the mask in force when
    // it is spawned. The old mask returns before the next assertion, so a failure there cannot
    // leave them blocked.
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &blocked, &saved_mask), 0);
    Pager pager = open(c.variables);
    ::pthread_sigmask(SIG_SETMASK, &saved_mask, nullptr);
    ASSERT_TRUE(pager.active());

    struct sigaction interrupt {};
    ::sigaction(SIGINT, nullptr, &interrupt);
    EXPECT_EQ(interrupt.sa_handler, SIG_IGN) << "Ctrl-C in the pager would end the action";
    const std::string text = std::string(5000, 'x') + "\nend\n";
    ASSERT_TRUE(pager.writer().write(text));
    // close waits for the recorder to end, so its files are complete when they are read below.
    pager.close();
    ::sigaction(SIGINT, nullptr, &interrupt);
    EXPECT_EQ(interrupt.sa_handler, SIG_DFL);

    EXPECT_EQ(record("who"), std::string(c.runs) + " 0\n");
    EXPECT_EQ(record("input"), text);
    std::istringstream sets(record("signals"));
    for (const char* set : {"ignored", "blocked"}) {
      std::string hex;
      ASSERT_TRUE(sets >> hex) << set;
      // Signal n is bit n - 1 of the mask: SIGINT, number 2, is 0x2 and SIGQUIT, number 3, is 0x4.
      // Neither recorded set may contain the three signals.
      const unsigned long long mask = std::stoull(hex, nullptr, 16);
      for (const int signal : {SIGPIPE, SIGINT, SIGQUIT}) {
        EXPECT_EQ(mask & (1ull << (signal - 1)), 0u) << set << " " << signal;
      }
    }
  }
}

TEST_F(PagerTest, WritesFailOnceThePagerHasQuitAndCloseStillReturns) {
  Pager pager = open({{"PAGER", "quitter"}});
  ASSERT_TRUE(pager.active());
  // Writes past the buffer go straight to the pipe; once it is full they
  // wait for the pager, which ends without reading.
  const std::string block(8192, 'x');
  Result<void> written;
  // The bound of 1000 blocks, 8192000 bytes, is far more than a pipe holds by default, so the loop
  // reaches the failure without being able to run forever.
  for (int i = 0; i < 1000 && written; ++i) written = pager.writer().write(block);
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error(), Error::WriteFailed);
  const Result<void> next = pager.writer().write(block);
  ASSERT_FALSE(next);
  EXPECT_EQ(next.error(), Error::WriteFailed);
  // The flush inside close may fail here too; its result is dropped, and the child is still waited
  // for.
  pager.close();
  EXPECT_FALSE(pager.active());
}

}  // namespace
}  // namespace nimbrel::cli
