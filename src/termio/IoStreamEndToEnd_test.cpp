// The io stream with a real shell on a pseudo-terminal: the shell reads the
// terminal's answers to its queries, and its directory reports reach the
// surface.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/TemporaryDirectory.h"
#include "termio/TestSubprocess.h"

namespace nimbrel::termio {
namespace {

using testing::SubprocessFixture;

TEST(IoStreamEndToEnd, AShellReadsTheCursorPositionItAskedFor) {
  // Raw mode, so that the answer is read as it comes and not echoed; then
  // the screen is cleared and the answer printed with ESC shown as "E".
  SubprocessFixture t({.args = {"sh", "-c",
                                "stty raw -echo; printf '\\033[5;10H\\033[6n'; "
                                "answer=$(dd bs=1 count=7 2>/dev/null); stty sane; "
                                "printf '\\033[H\\033[2J'; printf '%s\\n' \"$answer\" | tr '\\033' E"}});
  ASSERT_EQ(t.exitCode(), 0u);
  EXPECT_EQ(t.row(0), "E[5;10R") << t.screen();
}

TEST(IoStreamEndToEnd, ADirectoryReportReachesTheSurface) {
  nimbrel::testing::TemporaryDirectory folder;
  const std::string path = folder / "made here";
  std::filesystem::create_directory(path);
  SubprocessFixture t({.args = {"sh", "-c", "cd \"$1\" && printf '\\033]7;file://localhost%s\\033\\\\' \"$(pwd)\"",
                                "sh", path}});
  const std::optional<SurfaceMessage> changed = t.waitFor(SurfaceMessage::Tag::pwd_change);
  ASSERT_TRUE(changed);
  const std::span<const std::uint8_t> bytes = changed->payload.pwd_change.bytes();
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), path);
  dispose(*changed);
}

}  // namespace
}  // namespace nimbrel::termio
