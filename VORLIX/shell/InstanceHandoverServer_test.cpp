/*
 * Drives the server through a manual queue and talks to it over a real socket in a temporary
 * folder. The server acts only when the queue is turned, so tests send first, turn the queue and
 * then read until the connection closes. What the handler receives is gathered in `requests`, and
 * dropped or refused clients show in the captured log.
 */
#include "shell/InstanceHandoverServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/UnixSocket.h"
#include "base/testing/LogCapture.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

struct InstanceHandoverServerTest : ::testing::Test {
  explicit InstanceHandoverServerTest(uid_t owner = ::getuid())
      : server(folder.path() / "instance.sock", queue, [this](HandoverRequest request) {
          requests.push_back(std::move(request));
        }, owner) {}

  FileDescriptor connect() {
    auto connection = UnixSocketClient::connect((folder.path() / "instance.sock").string(), 5.0);
    EXPECT_TRUE(connection.has_value());
    return connection ? std::move(*connection) : FileDescriptor();
  }
  static void send(const FileDescriptor& fd, const std::string& bytes) {
    ASSERT_EQ(::send(fd.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
  }
  // Everything the server sends until it closes the connection.
  static std::string received(const FileDescriptor& fd) {
    std::string bytes;
    char buffer[512];
    // recv() gives 0 once the server has closed its end; until then it waits, so the queue has to
    // be turned before this is called.
    for (ssize_t count; (count = ::recv(fd.get(), buffer, sizeof buffer, 0)) > 0;) bytes.append(buffer, count);
    return bytes;
  }

  testing::ManualMainQueue queue;
  testing::TemporaryFolder folder;
  testing::LogCapture log;
  std::vector<HandoverRequest> requests;
  // Declared last: it is built from the folder and the queue, and its destructor still uses the
  // queue.
  InstanceHandoverServer server;
};

TEST_F(InstanceHandoverServerTest, TheLaunchingClientIsAnsweredAndTheRequestHandedOn) {
  ASSERT_TRUE(server.listen());
  const HandoverRequest request{.xdgActivationToken = "token", .workingDirectory = "/tmp", .open = {"/tmp/p10dir"},
                                .action = LaunchAction::newTab};
  std::atomic<bool> done = false;
  HandoverOutcome outcome{HandoverOutcome::Kind::failed};
  // handOver() waits for the reply, so it runs on its own thread while this one turns the queue
  // that answers it.
  std::thread launch([&] {
    // Both ends live in this process, so its own id is the one the client must find on the socket.
    outcome = handOver(folder.path() / "instance.sock", ::getpid(), request);
    done = true;
  });
  EXPECT_TRUE(queue.runUntil([&] { return done.load(); }));
  launch.join();
  EXPECT_EQ(outcome.kind, HandoverOutcome::Kind::handedOver) << outcome.reason;
  // The reply goes out before the handler is posted, so the request may still be waiting on the
  // queue.
  queue.runUntilIdle();
  EXPECT_THAT(requests, ElementsAre(request));
}

TEST_F(InstanceHandoverServerTest, ALineThatDoesNotReadIsAnsweredWithTheError) {
  ASSERT_TRUE(server.listen());
  const FileDescriptor client = connect();
  // Refused for its missing "activate", which is checked before "open".
  send(client, "{\"open\":7}\n");
  queue.runUntilIdle();
  EXPECT_THAT(received(client), HasSubstr("\"ok\":false"));
  EXPECT_THAT(requests, IsEmpty());
}

TEST_F(InstanceHandoverServerTest, ALongOrUnfinishedLineIsDroppedAndTheConnectionClosed) {
  ASSERT_TRUE(server.listen());
  const FileDescriptor long_line = connect();
  // 65536 + 100 bytes without a line feed pass the limit, and such a line gets no reply.
  send(long_line, std::string(InstanceHandoverServer::longestRequest + 100, 'x'));
  queue.runUntilIdle();
  EXPECT_EQ(received(long_line), "");
  const FileDescriptor slow = connect();
  send(slow, "{\"open\":");
  queue.runUntilIdle();
  queue.advance(std::chrono::milliseconds(1999));
  // More bytes at 1999 ms do not restart the timer, which still fires at 2000 ms.
  send(slow, "[]");
  queue.advance(std::chrono::milliseconds(1));
  EXPECT_EQ(received(slow), "");
  EXPECT_THAT(requests, IsEmpty());
  EXPECT_THAT(log.lines(), ElementsAre("notice (InstanceHandover): dropped a hand-over request longer than 64 KiB",
                                       "notice (InstanceHandover): dropped a hand-over request not finished within 2 "
                                       "seconds"));
}

struct InstanceHandoverOfAnotherUserTest : InstanceHandoverServerTest {
  // Any owner other than the user running the test makes its own connection a stranger's.
  InstanceHandoverOfAnotherUserTest() : InstanceHandoverServerTest(::getuid() + 1) {}
};

TEST_F(InstanceHandoverOfAnotherUserTest, IsRefusedUnread) {
  ASSERT_TRUE(server.listen());
  const FileDescriptor client = connect();
  // This line lacks "activate", so reading it would have brought an error reply; the empty answer
  // shows that it was not read.
  send(client, "{\"workingDirectory\":\"/\",\"open\":[],\"action\":null}\n");
  queue.runUntilIdle();
  EXPECT_EQ(received(client), "");
  queue.runUntilIdle();
  EXPECT_THAT(requests, IsEmpty());
  EXPECT_THAT(log.lines(), Contains(HasSubstr("refused a hand-over from user")));
}

}  // namespace
}  // namespace vorlix
