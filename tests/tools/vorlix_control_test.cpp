// The test control socket of the running application (offscreen), driven by
// vorlix-control and by a raw client: its commands, its framing of requests,
// several clients at once, and who may connect.

#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ReadPng.h"
#include "RunCommand.h"
#include "VorlixRun.h"

extern char** environ;

namespace {

using nimbrel::tools::testing::CommandOutput;
using nimbrel::tools::testing::runCommand;
using nimbrel::tools::testing::shellWord;
using nimbrel::tools::testing::VorlixHome;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;

// setpriv's prefix that runs a command as the ordinary account nobody.
constexpr const char* as_nobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";

// The application offscreen with its control socket, in a home of its own.
class RunningVorlix {
 public:
  // `before` prefixes the command that starts it (as setpriv's).
  void start(const std::string& before = "") {
    const std::string command =
        "exec " + home.command("", {.variables = {{"QT_QPA_PLATFORM", "offscreen"}, {"VORLIX_TEST_CONTROL", socket}},
                                    .before = before}) +
        " >" + shellWord(home.directory / "out") + " 2>" + shellWord(home.directory / "err");
    const char* const arguments[] = {"sh", "-c", command.c_str(), nullptr};
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(arguments), environ) != 0) pid = -1;
  }
  ~RunningVorlix() {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }

  // Runs the tool against this application's socket.
  CommandOutput control(const std::string& request, const std::string& options = "",
                        const std::string& before = "") const {
    return runCommand(before + shellWord(VORLIX_CONTROL_TOOL) + " " + shellWord(socket) + " " + shellWord(request) +
                      " " + options);
  }
  // Waits until the socket answers a ping.
  bool answers() const { return control(R"({"cmd":"ping"})", "--wait 60").status == 0; }

  // The exit status once it has ended, -1 when it did not exit.
  int ended() {
    int status = 0;
    if (::waitpid(std::exchange(pid, -1), &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  VorlixHome home;
  std::string socket = home.directory / "control.sock";
  pid_t pid = -1;
};

// A client that writes bytes as it likes and reads reply lines.
class RawClient {
 public:
  explicit RawClient(const std::string& path) : fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawClient() { ::close(fd); }

  bool send(const std::string& bytes) const {
    return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
  }
  // The next reply line, or "EOF" when the application closed the connection.
  std::string line() {
    for (;;) {
      if (const std::size_t end = received.find('\n'); end != std::string::npos) {
        std::string line = received.substr(0, end);
        received.erase(0, end + 1);
        return line;
      }
      char buffer[4096];
      const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
      if (got <= 0) return "EOF";
      received.append(buffer, std::size_t(got));
    }
  }

  int fd;
  bool connected = false;
  std::string received;
};

class VorlixControl : public ::testing::Test {
 protected:
  void SetUp() override {
    vorlix.start();
    ASSERT_TRUE(vorlix.answers()) << nimbrel::testing::readFile(vorlix.home.directory / "err");
  }

  RunningVorlix vorlix;
};

TEST_F(VorlixControl, EachCommandAnswersAsItSays) {
  const std::string missing_folder = vorlix.home.directory / "no/such/folder/shot.png";
  const struct {
    std::string request;
    std::string options;
    int status;
    std::string printed;  // a regular expression
  } cases[] = {
      {R"({"cmd":"ping"})", "", 0, R"(\{"ok":true,"pid":)" + std::to_string(vorlix.pid) + R"(\})"},
      // The application's name until the pane has a title, the placeholder
      // when the shell is slow to name its folder, then the folder.
      {R"({"cmd":"state"})", "--get /state/windows/0/title", 0, "(VORLIX|🐚|/.*)"},
      {R"({"cmd":"state"})", "--get /state/windows/0/visible", 0, "true"},
      {R"({"cmd":"state"})", "--get /state/windows/0/active", 0, "true"},
      {R"({"cmd":"state"})", "--get /state/windows/0/id", 0, "w1"},
      // The first window's size comes from its grid and the screen's room.
      {R"({"cmd":"state"})", "--get /state/windows/0/geometry/2", 0, "[1-9][0-9]*"},
      {R"({"cmd":"state"})", "--get /state/windows/0/geometry/3", 0, "[1-9][0-9]*"},
      {R"({"cmd":"state"})", "--get /state/windows/0/scale", 0, "1.0"},
      {R"({"cmd":"state"})", "--get /state/windows/0/tabs/0/title", 0, "(VORLIX|🐚|/.*)"},
      {R"({"cmd":"state"})", "--get /state/windows/0/tabs/1", 1, ""},
      {R"({"cmd":"state"})", "--get /state/windows/0/tabs/0/panes/0/focused", 0, "true"},
      {R"({"cmd":"state"})", "--get /state/windows/0/tabs/0/panes/0/renderer", 0, "readback"},
      // Below the tab row, the window's width.
      // The pane stands after the left sidebar and its handle, before the
      // right sidebar.
      {R"({"cmd":"state"})", "--get /state/windows/0/tabs/0/panes/0/rect", 0,
       R"(\[[1-9][0-9]*,[1-9][0-9]*,[1-9][0-9]*,[1-9][0-9]*\])"},
      {R"({"cmd":"state"})", "--get /state/windows/0/tabs/0/panes/0/cell", 0, R"(\[[1-9][0-9]*,[1-9][0-9]*\])"},
      {R"({"cmd":"state"})", "--get /state/windows/0/tabs/0/panes/1", 1, ""},
      {R"({"cmd":"state"})", "--get /state/focus/tab", 0, "t1"},
      {R"({"cmd":"state"})", "--get /state/focus/pane", 0, "[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}"},
      {R"({"cmd":"state"})", "--get /state/windows/1", 1, ""},
      {R"({"cmd":"state"})", "--get /state/windows/0/tabs/0/broadcasting", 0, "false"},
      {R"({"cmd":"text"})", "--get /ok", 0, "true"},
      {R"({"cmd":"text","pane":7})", "", 1, R"(\{"ok":false,"error":"bad request"\})"},
      {R"({"cmd":"text","pane":"nowhere"})", "", 1, R"(\{"ok":false,"error":"no pane nowhere"\})"},
      {R"({"cmd":"type"})", "", 1, R"(\{"ok":false,"error":"bad request"\})"},
      {R"({"cmd":"type","text":"\u00e9"})", "", 1, R"(\{"ok":false,"error":"no key of the us layout types U\+00E9"\})"},
      {R"({"cmd":"type","text":""})", "", 0, R"(\{"ok":true\})"},
      {R"({"cmd":"wait-frame"})", "--get /frame", 0, "[1-9][0-9]*"},
      {R"({"cmd":"wait-frame","timeout_ms":"soon"})", "", 1, R"(\{"ok":false,"error":"bad request"\})"},
      {R"({"cmd":"grab","path":"shot.png"})", "", 1, R"(\{"ok":false,"error":"path must be absolute"\})"},
      {R"({"cmd":"grab"})", "", 1, R"(\{"ok":false,"error":"path must be absolute"\})"},
      {R"({"cmd":"grab","path":")" + missing_folder + R"("})", "--get /error", 1,
       "cannot write " + missing_folder + ": .+"},
      {R"({"cmd":"bogus"})", "", 1, R"(\{"ok":false,"error":"unknown command: bogus"\})"},
      {R"({"cmd":"Ping"})", "", 1, R"(\{"ok":false,"error":"unknown command: Ping"\})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request + " " + c.options);
    const CommandOutput output = vorlix.control(c.request, c.options);
    EXPECT_EQ(output.status, c.status);
    EXPECT_THAT(output.out, MatchesRegex(c.printed + "\n|"));
    if (!c.printed.empty()) {
      EXPECT_FALSE(output.out.empty());
    }
  }
}

TEST_F(VorlixControl, GrabWritesAPngOfTheWindowsSize) {
  const std::string path = vorlix.home.directory / "shot.png";
  const auto geometry = [&](int index) {
    const CommandOutput side = vorlix.control(R"({"cmd":"state"})", "--get /state/windows/0/geometry/" + std::to_string(index));
    return static_cast<unsigned>(std::stoul(side.out));
  };
  const unsigned width = geometry(2);
  const unsigned height = geometry(3);
  const CommandOutput grabbed = vorlix.control(R"({"cmd":"grab","path":")" + path + R"("})");
  ASSERT_EQ(grabbed.status, 0);
  EXPECT_EQ(grabbed.out, R"({"ok":true,"path":")" + path + R"(","width":)" + std::to_string(width) +
                             R"(,"height":)" + std::to_string(height) + "}\n");
  const auto image = nimbrel::tools::testing::readPng(path);
  EXPECT_EQ(image.width, width);
  EXPECT_EQ(image.height, height);
  // Written to a temporary file and renamed: nothing else is left beside it.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(vorlix.home.directory.path())) {
    if (entry.path().extension() == ".png" || entry.path().filename().string().starts_with("shot")) {
      names.push_back(entry.path().filename());
    }
  }
  EXPECT_EQ(names, std::vector<std::string>{"shot.png"});
}

TEST_F(VorlixControl, EachWaitForAFrameSeesANewOne) {
  std::vector<long> frames;
  for (int i = 0; i < 3; ++i) {
    const CommandOutput waited = vorlix.control(R"({"cmd":"wait-frame","timeout_ms":10000})", "--get /frame");
    ASSERT_EQ(waited.status, 0);
    frames.push_back(std::stol(waited.out));
  }
  EXPECT_LT(frames[0], frames[1]);
  EXPECT_LT(frames[1], frames[2]);
}

// Whether a row of the focused pane's text is one of `rows` within ten
// seconds.
bool showsRow(const RunningVorlix& vorlix, const std::vector<std::string>& rows) {
  for (int tries = 0; tries < 200; ++tries) {
    const CommandOutput text = vorlix.control(R"({"cmd":"text"})", "--get /text");
    for (const std::string& row : rows) {
      if (text.status == 0 && ("\n" + text.out).find("\n" + row + "\n") != std::string::npos) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

TEST_F(VorlixControl, TypedKeysReachThePanesShell) {
  // The user's shell reads what is typed before it prompts, too.
  ASSERT_EQ(vorlix.control(R"({"cmd":"type","text":"echo $((6*7))\r"})").status, 0);
  EXPECT_TRUE(showsRow(vorlix, {"42"}));
}

TEST_F(VorlixControl, TextOfANamedPaneIsThatPanesViewport) {
  ASSERT_EQ(vorlix.control(R"({"cmd":"type","text":"echo named-$((6*7))\r"})").status, 0);
  ASSERT_TRUE(showsRow(vorlix, {"named-42"}));
  CommandOutput id = vorlix.control(R"({"cmd":"state"})", "--get /state/focus/pane");
  ASSERT_EQ(id.status, 0);
  id.out.pop_back();
  const CommandOutput named = vorlix.control(R"({"cmd":"text","pane":")" + id.out + R"("})", "--get /text");
  ASSERT_EQ(named.status, 0);
  EXPECT_NE(("\n" + named.out).find("\nnamed-42\n"), std::string::npos) << named.out;
}

TEST_F(VorlixControl, AConnectionOutlivesBadRequestsAndAnswersInOrder) {
  RawClient client(vorlix.socket);
  ASSERT_TRUE(client.connected);
  ASSERT_TRUE(client.send("this is not JSON\n[1,2]\n{\"cmd\":5}\n{\"no\":\"cmd\"}\n{\"cmd\":\"ping\"}\n"));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(client.line(), R"({"ok":false,"error":"bad request"})");
  EXPECT_EQ(client.line(), R"({"ok":true,"pid":)" + std::to_string(vorlix.pid) + "}");
  // A request that waits for a frame holds back the one after it.
  ASSERT_TRUE(client.send("{\"cmd\":\"wait-frame\"}\n{\"cmd\":\"bogus\"}\n"));
  EXPECT_THAT(client.line(), MatchesRegex(R"(\{"ok":true,"frame":[0-9]+\})"));
  EXPECT_EQ(client.line(), R"({"ok":false,"error":"unknown command: bogus"})");
}

TEST_F(VorlixControl, ALineOverOneMebibyteIsRefusedAndTheConnectionClosed) {
  RawClient client(vorlix.socket);
  ASSERT_TRUE(client.connected);
  // Exactly at the limit: a request like any other.
  std::string at_limit = R"({"cmd":"ping","pad":")";
  at_limit += std::string((1 << 20) - at_limit.size() - 2, 'x') + "\"}";
  ASSERT_EQ(at_limit.size(), std::size_t(1) << 20);
  ASSERT_TRUE(client.send(at_limit + "\n"));
  EXPECT_THAT(client.line(), HasSubstr(R"("ok":true)"));
  ASSERT_TRUE(client.send(std::string((1 << 20) + 1, ' ')));
  EXPECT_EQ(client.line(), R"({"ok":false,"error":"line too long"})");
  EXPECT_EQ(client.line(), "EOF");
  EXPECT_TRUE(vorlix.answers());
}

TEST_F(VorlixControl, ClientsAreServedAtOnce) {
  RawClient slow(vorlix.socket);
  ASSERT_TRUE(slow.connected);
  // Half a request from one client holds up no other.
  ASSERT_TRUE(slow.send(R"({"cmd":)"));
  RawClient other(vorlix.socket);
  ASSERT_TRUE(other.connected);
  ASSERT_TRUE(other.send("{\"cmd\":\"state\"}\n"));
  EXPECT_THAT(other.line(), HasSubstr(R"("windows":[{"id":"w1")"));
  EXPECT_EQ(vorlix.control(R"({"cmd":"ping"})").status, 0);
  ASSERT_TRUE(slow.send("\"ping\"}\n"));
  EXPECT_THAT(slow.line(), HasSubstr(R"("ok":true,"pid")"));
}

TEST_F(VorlixControl, TheSocketIsOurUsersOnly) {
  struct stat info{};
  ASSERT_EQ(::lstat(vorlix.socket.c_str(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_EQ(info.st_uid, ::geteuid());
}

TEST_F(VorlixControl, QuitEndsTheApplicationAndRemovesTheSocket) {
  EXPECT_EQ(vorlix.control(R"({"cmd":"quit","force":"yes"})").out,
            "{\"ok\":false,\"error\":\"force must be true or false\"}\n");
  EXPECT_EQ(vorlix.control(R"({"cmd":"quit","force":true})").out, "{\"ok\":true}\n");
  EXPECT_EQ(vorlix.ended(), 0);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(vorlix.socket)));
  EXPECT_EQ(vorlix.control(R"({"cmd":"ping"})").status, 2);
}

// True when nobody can reach the build tree's programs and `folder`.
bool nobodyCanRun(const std::filesystem::path& folder) {
  if (::getuid() != 0 || runCommand("command -v setpriv >/dev/null").status != 0) return false;
  for (const std::string& program : {std::string(NIMBREL_VORLIX), std::string(VORLIX_CONTROL_TOOL)}) {
    if (runCommand(std::string(as_nobody) + "test -x " + shellWord(program)).status != 0) return false;
  }
  return ::chmod(folder.c_str(), 0755) == 0;
}

TEST(VorlixControlPeers, AnotherUsersClientIsRefused) {
  // Run as root: the socket's mode keeps nobody out before connecting.
  {
    RunningVorlix vorlix;
    vorlix.start();
    ASSERT_TRUE(vorlix.answers());
    if (!nobodyCanRun(vorlix.home.directory.path())) GTEST_SKIP() << "needs root, setpriv and an open build tree";
    const CommandOutput refused = vorlix.control(R"({"cmd":"ping"})", "2>&1", as_nobody);
    EXPECT_EQ(refused.status, 2);
    EXPECT_THAT(refused.out, HasSubstr("Permission denied"));
  }
  // Run as nobody: root can reach the socket anyway, and is closed at once
  // for being another user; nobody's own client is answered.
  RunningVorlix vorlix;
  ASSERT_EQ(runCommand("chown -R 65534:65534 " + shellWord(vorlix.home.directory.path())).status, 0);
  ASSERT_TRUE(nobodyCanRun(vorlix.home.directory.path()));
  vorlix.start(as_nobody);
  EXPECT_EQ(vorlix.control(R"({"cmd":"ping"})", "--wait 60", as_nobody).status, 0)
      << nimbrel::testing::readFile(vorlix.home.directory / "err");
  const CommandOutput closed = vorlix.control(R"({"cmd":"ping"})", "2>&1");
  EXPECT_EQ(closed.status, 1);
  EXPECT_EQ(closed.out, "vorlix-control: the connection closed without a reply\n");
}

}  // namespace
