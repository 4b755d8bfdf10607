// nimbrel-tui-probe in a tmux pane: tmux answers the device attributes
// query, so the probe must not wait out the whole second, and it reports
// none of the kitty protocols, which tmux does not pass on.

#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "RunCommand.h"

namespace {

using nimbrel::tools::testing::runCommand;
using ::testing::HasSubstr;

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class TuiProbeUnderTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    // tmux keeps its socket in TMUX_TMPDIR: the test's own folder, with a
    // short name for a short socket path.
    dir_ = std::filesystem::temp_directory_path() / ("ntp-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    setenv("TMUX_TMPDIR", dir_.c_str(), 1);
    tmux_ = "tmux -L probe -f /dev/null ";
  }
  void TearDown() override {
    runCommand(tmux_ + "kill-server 2>/dev/null");
    std::filesystem::remove_all(dir_);
  }

  std::filesystem::path dir_;
  std::string tmux_;
};

TEST_F(TuiProbeUnderTmux, AnswersEndTheWaitWellBeforeASecond) {
  const std::string d = dir_.string();
  std::ofstream(dir_ / "probe.sh") << "start=$(date +%s%N)\n"
                                   << NIMBREL_TUI_PROBE_TOOL " > " << d << "/out 2> " << d << "/err\n"
                                   << "echo $? > " << d << "/status\n"
                                   << "end=$(date +%s%N)\n"
                                   << "echo $(( (end - start) / 1000000 )) > " << d << "/ms\n"
                                   << tmux_ << "wait-for -S probed\n"
                                   << "exec cat\n";
  ASSERT_EQ(runCommand(tmux_ + "new-session -d -x 80 -y 24 'sh " + d + "/probe.sh'").status, 0);
  ASSERT_EQ(runCommand("timeout 20 " + tmux_ + "wait-for probed").status, 0);

  EXPECT_EQ(readFile(dir_ / "status"), "0\n") << readFile(dir_ / "err");
  EXPECT_LT(std::stoi(readFile(dir_ / "ms")), 700);
  const std::string out = readFile(dir_ / "out");
  EXPECT_THAT(out, HasSubstr("kitty_keyboard false\n"));
  EXPECT_THAT(out, HasSubstr("kitty_graphics false\n"));
  EXPECT_THAT(out, HasSubstr("sgr_form standard\n"));
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 11) << out;
}

}  // namespace
