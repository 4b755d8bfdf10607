/*
 * Checks the hand-over of a launch to an instance that already runs, first the request and reply
 * lines as plain text, then the client call over real Unix sockets in a temporary folder. The
 * socket tests play the instance inside the test process, so the process id the client is told to
 * expect is getpid() itself. OneShotListener answers on a thread of its own while handOver runs on
 * the test's thread, and what it received may be read after that thread is joined.
 */
#include "shell/InstanceHandover.h"

#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <thread>

#include "base/UnixSocket.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

TEST(InstanceHandover, ARequestRoundTripsAndIsOneLine) {
  // The third request has an empty startup id beside an absent token, so the round trip must keep
  // an empty string apart from null.
  const HandoverRequest requests[] = {
      {},
      {"token",
       "startup-id",
       "/home/someone/with space",
       {"/tmp/a b", "https://x.test/?q=\"1\"\n"},
       LaunchAction::newTab},
      {std::nullopt, "", "/", {}, LaunchAction::newWindow},
  };
  for (const HandoverRequest& request : requests) {
    const std::string line = encodeHandoverRequest(request);
    // The second request carries a line feed inside a URL. It has to be escaped, or a reader that
    // stops at the first line feed would cut the request short.
    EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
    EXPECT_EQ(decodeHandoverRequest(line), request) << line;
  }
  // Pins the exact bytes: an absent optional is written as null and not left out, and the keys
  // stand in alphabetical order.
  EXPECT_EQ(encodeHandoverRequest({"T", std::nullopt, "/w", {"f"}, std::nullopt}),
            "{\"action\":null,\"activate\":{\"desktopStartupId\":null,\"xdgActivationToken\":\"T\"},"
            "\"open\":[\"f\"],\"workingDirectory\":\"/w\"}\n");
}

TEST(InstanceHandover, MalformedRequestsAndRepliesAreRefused) {
  // In turn: no text, no object, an `activate` without its two keys, a token that is a number, an
  // `open` entry that is a number, and an unknown action.
  for (const char* line : {"", "[]", "{\"activate\":{},\"workingDirectory\":\"/\",\"open\":[],\"action\":null}",
                           "{\"activate\":{\"xdgActivationToken\":1,\"desktopStartupId\":null},"
                           "\"workingDirectory\":\"/\",\"open\":[],\"action\":null}",
                           "{\"activate\":{\"xdgActivationToken\":null,\"desktopStartupId\":null},"
                           "\"workingDirectory\":\"/\",\"open\":[1],\"action\":null}",
                           "{\"activate\":{\"xdgActivationToken\":null,\"desktopStartupId\":null},"
                           "\"workingDirectory\":\"/\",\"open\":[],\"action\":\"new-pane\"}"}) {
    EXPECT_FALSE(decodeHandoverRequest(line)) << line;
  }
  // A default reply is a success, so a bare ok of true decodes without an error key.
  EXPECT_EQ(decodeHandoverReply("{\"ok\":true}\n"), HandoverReply{});
  EXPECT_EQ(decodeHandoverReply(encodeHandoverReply({false, "busy"})), (HandoverReply{false, "busy"}));
  for (const char* line : {"", "ok", "{\"ok\":\"true\"}", "{}"}) EXPECT_FALSE(decodeHandoverReply(line)) << line;
}

TEST(InstanceHandover, TheRequestCarriesTheDesktopsTokens) {
  Environment environment;
  environment.variables["XDG_ACTIVATION_TOKEN"] = "xdg";
  const LaunchRecord launch{LaunchSource::app, true, {"/f"}, LaunchAction::newWindow, "/here"};
  EXPECT_EQ(handoverRequestFor(launch, environment),
            (HandoverRequest{"xdg", std::nullopt, "/here", {"/f"}, LaunchAction::newWindow}));
}

// A listener of this process answering one request with `reply`.
struct OneShotListener {
  explicit OneShotListener(std::string reply)
      : socket(folder.path() / "instance.sock"), fd(*SocketListener::listen(socket.native(), 1)) {
    // Started in the constructor's body, when all members the thread uses through `this` exist.
    server = std::thread([this, reply = std::move(reply)] {
      FileDescriptor client(::accept(fd.get(), nullptr, nullptr));
      char buffer[4096];
      // A request may arrive in several pieces, so reading goes on until its line feed, or until
      // the client closes or the read fails.
      while (received.find('\n') == std::string::npos) {
        const ssize_t count = ::read(client.get(), buffer, sizeof buffer);
        if (count <= 0) break;
        received.append(buffer, std::size_t(count));
      }
      writeAll(client.get(), reply);
    });
  }
  // Joins unless request() did: joining twice throws, and destroying a thread that is still
  // joinable ends the process.
  ~OneShotListener() {
    if (server.joinable()) server.join();
  }

  // What the client sent, once the listener is done.
  std::string request() {
    // The join makes it sound to read `received` here, and it also means request() can be called
    // once per listener.
    server.join();
    return received;
  }

  // The order of these members counts: the socket's path is built from the folder, and the
  // descriptor listens on that path.
  testing::TemporaryFolder folder;
  std::filesystem::path socket;
  FileDescriptor fd;
  std::string received;
  std::thread server;
};

TEST(InstanceHandover, TheClientReportsWhatTheInstanceAnswers) {
  const HandoverRequest request{"T", std::nullopt, "/w", {}, std::nullopt};
  const struct {
    std::string reply;
    HandoverOutcome::Kind kind;
    std::string reason;
  } cases[] = {
      {"{\"ok\":true}\n", HandoverOutcome::Kind::handedOver, ""},
      {"{\"ok\":false,\"error\":\"another user\"}\n", HandoverOutcome::Kind::failed, "another user"},
      {"nonsense\n", HandoverOutcome::Kind::failed, "the reply is not understood"},
      {"", HandoverOutcome::Kind::failed, "the running instance closed the connection without a reply"},
  };
  for (const auto& row : cases) {
    // The constructor already listens, so the client can connect even before the thread reaches
    // accept.
    OneShotListener listener(row.reply);
    const HandoverOutcome outcome = handOver(listener.socket, ::getpid(), request);
    EXPECT_EQ(outcome.kind, row.kind) << row.reply;
    EXPECT_EQ(outcome.reason, row.reason) << row.reply;
    EXPECT_EQ(listener.request(), encodeHandoverRequest(request));
  }
}

TEST(InstanceHandover, NothingIsSentToAnotherProcessOrWithoutAListener) {
  const testing::TemporaryFolder folder;
  EXPECT_EQ(handOver(folder.path() / "none.sock", ::getpid(), {}).kind, HandoverOutcome::Kind::noListener);

  const std::filesystem::path socket = folder.path() / "instance.sock";
  const FileDescriptor fd = *SocketListener::listen(socket.native(), 1);
  // This process serves the socket, so an expected id one higher cannot match. Nobody accepts
  // during the call; the connection waits in the backlog.
  const HandoverOutcome outcome = handOver(socket, ::getpid() + 1, {});
  EXPECT_EQ(outcome.kind, HandoverOutcome::Kind::failed);
  EXPECT_EQ(outcome.reason,
            "the hand-over socket is served by process " + std::to_string(::getpid()) + ", not by the instance");
  // Picks up the connection left in the backlog; reading it meets the end at once.
  FileDescriptor client(::accept(fd.get(), nullptr, nullptr));
  // The client is gone without writing a byte.
  EXPECT_EQ(readAll(client.get()), std::string());
}

}  // namespace
}  // namespace vorlix
