/*
 * Exercises the Unix-domain socket helpers against real sockets, mostly at a path in a temporary
 * folder. A test opens a listener, then connects to or probes the same path from its own process,
 * so peer pid, uid and gid can be compared with the process's own. The kernel completes
 * connections into the listen backlog, which is why clients connect before anything is accepted
 * and no threads are needed. The listener must stay in scope while clients use the path, since its
 * socket file outlives it but then refuses connections. One helper also spawns a shell to see
 * which descriptors a child inherits.
 */
#include "base/UnixSocket.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/testing/TemporaryFolder.h"

extern char** environ;

namespace vorlix {
namespace {

// A path of exactly `bytes` bytes inside the folder.
std::string pathOfLength(const std::filesystem::path& folder, std::size_t bytes) {
  // The folder and its slash must not be longer than `bytes`, as the subtraction is unsigned and
  // would wrap to a huge count. With a 20-byte folder and 103 bytes asked for, the path is 21
  // bytes long and 82 more are appended.
  std::string path = folder.native() + "/";
  path.append(bytes - path.size(), 's');
  return path;
}

TEST(UnixSocket, OnlyPathsOfUpTo103BytesReachAnAddress) {
  const testing::TemporaryFolder folder;
  // The two lengths sit on either side of the limit. Linux has 108 bytes in sun_path, so the limit
  // pinned here is the helpers' own, tighter than the kernel's.
  const std::string fits = pathOfLength(folder.path(), 103);
  const std::string tooLong = pathOfLength(folder.path(), 104);

  auto listener = SocketListener::listen(fits, 16);
  ASSERT_TRUE(listener) << listener.error().description();
  EXPECT_TRUE(UnixSocketClient::probe(fits));
  EXPECT_TRUE(UnixSocketClient::connect(fits));

  const auto refused = SocketListener::listen(tooLong, 16);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, SocketListener::Failure::Kind::pathTooLong);
  EXPECT_EQ(refused.error().description(), "Socket path is too long for sockaddr_un.");
  const auto notConnected = UnixSocketClient::connect(tooLong);
  ASSERT_FALSE(notConnected);
  EXPECT_EQ(notConnected.error().kind, UnixSocketClient::Failure::Kind::pathTooLong);
  EXPECT_FALSE(UnixSocketClient::probe(tooLong));
  EXPECT_FALSE(UnixSocketClient::peerProcessID(tooLong));
  // The file system itself would accept a name of this length, so its absence shows that the
  // refused listen bound nothing there.
  EXPECT_FALSE(std::filesystem::exists(tooLong));
}

TEST(UnixSocket, ListeningOnALivePathIsInUseAndLeavesTheListenerServing) {
  const testing::TemporaryFolder folder;
  const std::string path = folder.path() / "live.sock";
  auto first = SocketListener::listen(path, 16);
  ASSERT_TRUE(first);

  const auto second = SocketListener::listen(path, 16);
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error().kind, SocketListener::Failure::Kind::inUse);
  EXPECT_EQ(second.error().description(), "Another process is already serving " + path + ".");
  auto client = UnixSocketClient::connect(path);
  ASSERT_TRUE(client);
  // Accepting through the first listener's descriptor shows that this very socket still serves,
  // not a replacement at the same path. The client is asserted beforehand so that a connection is
  // already queued and accept need not wait.
  const FileDescriptor accepted(::accept(first->get(), nullptr, nullptr));
  EXPECT_TRUE(accepted.valid());
}

TEST(UnixSocket, AStaleSocketFileIsReplacedByAPrivateOne) {
  const testing::TemporaryFolder folder;
  const std::string path = folder.path() / "stale.sock";
  { auto crashed = SocketListener::listen(path, 16); }
  // Closing a bound socket does not unlink its file, which is the state a crashed server leaves
  // behind. Connecting to such a file gives ECONNREFUSED, where a missing one would give ENOENT.
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_FALSE(UnixSocketClient::probe(path));
  const auto refused = UnixSocketClient::connect(path);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().errorNumber, ECONNREFUSED);

  auto listener = SocketListener::listen(path, 16);
  ASSERT_TRUE(listener);
  EXPECT_TRUE(UnixSocketClient::probe(path));
  struct stat status{};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  // The mask keeps the set-id and sticky bits too, so the mode must be exactly 0600.
  EXPECT_EQ(status.st_mode & 07777, 0600u);
}

TEST(UnixSocket, ProbingAMissingPathCreatesNothing) {
  const testing::TemporaryFolder folder;
  const std::string path = folder.path() / "missing.sock";
  EXPECT_FALSE(UnixSocketClient::probe(path));
  EXPECT_FALSE(UnixSocketClient::peerProcessID(path));
  EXPECT_FALSE(std::filesystem::exists(path));
}

// What a child's shell sees at the descriptor's number in /proc/$$/fd (the
// shell itself opens nothing there before it asks).
std::string childSeesDescriptor(int fd, const std::filesystem::path& scratch) {
  // The child's output goes to a file instead of a pipe, so the test opens no extra descriptor
  // that the child could inherit.
  const std::string listing = scratch / "fd";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The file is opened in the child, as its standard output, before the shell starts.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, listing.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // `$$` stays the shell's own pid even when readlink runs as a further child, so the descriptor
  // table looked at is the shell's. readlink prints nothing when there is no such entry.
  std::vector<std::string> arguments{"/bin/sh", "-c", "readlink /proc/$$/fd/" + std::to_string(fd)};
  // argv points into the strings of `arguments`, which must therefore stay alive and unchanged
  // until the spawn, and it ends with the null pointer that exec needs.
  std::vector<char*> argv{arguments[0].data(), arguments[1].data(), arguments[2].data(), nullptr};
  pid_t child = -1;
  if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) return "spawn failed";
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Read only after waitpid, when the output is complete. The fallback text differs from the empty
  // string, so an unreadable file cannot pass for a closed descriptor.
  return testing::readFile(listing).value_or("unreadable");
}

TEST(UnixSocket, TheListeningDescriptorStaysOutOfChildren) {
  const testing::TemporaryFolder folder;
  auto listener = SocketListener::listen((folder.path() / "cloexec.sock").native(), 16);
  ASSERT_TRUE(listener);
  EXPECT_EQ(childSeesDescriptor(listener->get(), folder.path()), "");
  // The same check sees a descriptor that is inherited.
  const FileDescriptor inherited(::dup(listener->get()));
  // dup clears close-on-exec on the copy, so it survives into the shell and its link reads as
  // "socket:" and an inode number. Without this half, a check that always came back empty would go
  // unnoticed.
  EXPECT_TRUE(childSeesDescriptor(inherited.get(), folder.path()).starts_with("socket:")) << inherited.get();
}

TEST(UnixSocket, TheTimeOutIsSetInBothDirectionsOnlyWhenGiven) {
  const testing::TemporaryFolder folder;
  const std::string path = folder.path() / "timeout.sock";
  auto listener = SocketListener::listen(path, 16);
  ASSERT_TRUE(listener);
  // Gives the receive time-out first, then the send time-out, each as seconds and microseconds.
  const auto timeOutsOf = [](int fd) {
    std::vector<std::pair<long, long>> both;
    for (const int option : {SO_RCVTIMEO, SO_SNDTIMEO}) {
      timeval value{};
      socklen_t length = sizeof value;
      ::getsockopt(fd, SOL_SOCKET, option, &value, &length);
      both.emplace_back(value.tv_sec, value.tv_usec);
    }
    return both;
  };
  const auto timed = UnixSocketClient::connect(path, 0.25);
  ASSERT_TRUE(timed);
  // The kernel keeps time-outs in scheduler ticks and reads 0.25 s back
  // rounded up to a whole tick (252 ms at 250 Hz).
  for (const auto& [seconds, microseconds] : timeOutsOf(timed->get())) {
    EXPECT_EQ(seconds, 0);
    EXPECT_GE(microseconds, 250000);
    // Rounding up adds less than one tick, and a tick is at most 10 ms at 100 Hz or faster.
    EXPECT_LT(microseconds, 260000);
  }
  const auto untimed = UnixSocketClient::connect(path);
  ASSERT_TRUE(untimed);
  // A zero time-out is the kernel's way of saying that calls may wait without limit.
  EXPECT_EQ(timeOutsOf(untimed->get()), (std::vector<std::pair<long, long>>{{0, 0}, {0, 0}}));
}

TEST(UnixSocket, IntervalsSplitIntoSecondsAndMicroseconds) {
  // 0.25 and 2.5 are exact in binary, but 30.000001 is not: its fraction times a million can land
  // just under 1 and be cut to 0, which is what the tolerance below allows for.
  const struct {
    double interval;
    SocketTimeval expected;
  } cases[] = {
      {0.0, {0, 0}}, {0.25, {0, 250000}}, {2.5, {2, 500000}}, {1.0, {1, 0}}, {30.000001, {30, 1}},
  };
  for (const auto& row : cases) {
    const SocketTimeval got = timevalFromInterval(row.interval);
    EXPECT_EQ(got.seconds, row.expected.seconds) << row.interval;
    // The fractional part is truncated, so a value just below a whole
    // microsecond may lose it.
    EXPECT_NEAR(got.microseconds, row.expected.microseconds, 1) << row.interval;
  }
}

TEST(UnixSocket, PeerProcessIDIsTheListenersAndNothingAgainstAFullBacklog) {
  const testing::TemporaryFolder folder;
  const std::string path = folder.path() / "backlog.sock";
  // A backlog of 1 lets a few unaccepted connections fill the queue.
  auto listener = SocketListener::listen(path, 1);
  ASSERT_TRUE(listener);
  EXPECT_EQ(UnixSocketClient::peerProcessID(path), ::getpid());

  // Never accepted: pending connections fill the queue until connect says EAGAIN.
  std::vector<FileDescriptor> pending;
  const sockaddr_un address = *makeUnixSocketAddress(path);
  // 64 only bounds the loop; it is expected to leave through EAGAIN long before.
  for (int i = 0; i < 64; ++i) {
    // Non-blocking, because a blocking connect would wait for room in a full queue instead of
    // failing with EAGAIN.
    FileDescriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0));
    const bool connected = ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (!connected && errno == EAGAIN) break;
    pending.push_back(std::move(fd));
  }
  // Both calls meet the same full queue but answer differently: the pid needs a connection that
  // was made, while a full queue is proof enough for probe that someone is listening.
  EXPECT_FALSE(UnixSocketClient::peerProcessID(path));
  EXPECT_TRUE(UnixSocketClient::probe(path));
}

TEST(UnixSocket, PeerCredentialsNameTheConnectingProcess) {
  const testing::TemporaryFolder folder;
  const std::string path = folder.path() / "creds.sock";
  auto listener = SocketListener::listen(path, 16);
  ASSERT_TRUE(listener);
  auto client = UnixSocketClient::connect(path);
  ASSERT_TRUE(client);
  const FileDescriptor accepted(::accept(listener->get(), nullptr, nullptr));
  // Read from the accepted end, the credentials are those of the client that connected.
  const std::optional<PeerCredentials> peer = peerCredentials(accepted.get());
  ASSERT_TRUE(peer);
  EXPECT_EQ(peer->pid, ::getpid());
  EXPECT_EQ(peer->uid, ::getuid());
  EXPECT_EQ(peer->gid, ::getgid());
  EXPECT_FALSE(peerCredentials(-1));
}

// Every waiting client is taken: the owner's go on, non-blocking; another
// user's are refused with that user named.
TEST(UnixSocket, AcceptingTakesTheOwnersClientsAndRefusesOthers) {
  const testing::TemporaryFolder folder;
  const std::string path = folder.path() / "accept.sock";
  auto listener = SocketListener::listen(path, 16);
  ASSERT_TRUE(listener);
  ::fcntl(listener->get(), F_SETFL, ::fcntl(listener->get(), F_GETFL) | O_NONBLOCK);
  const auto connectTwo = [&] {
    std::vector<FileDescriptor> clients;
    // Dereferencing relies on connect having succeeded, which the backlog of 16 leaves room for.
    for (int i = 0; i < 2; ++i) clients.push_back(std::move(*UnixSocketClient::connect(path)));
    return clients;
  };

  // The clients wait in the backlog until the call below takes them. The listener was made
  // non-blocking above so that accepting from an emptied queue fails instead of waiting.
  const std::vector<FileDescriptor> owners = connectTwo();
  std::vector<FileDescriptor> accepted;
  std::vector<std::optional<uid_t>> refused;
  const auto refuse = [&](std::optional<uid_t> user) { refused.push_back(user); };
  SocketListener::acceptOwnersClients(
      listener->get(), ::geteuid(), [&](FileDescriptor client) { accepted.push_back(std::move(client)); }, refuse);
  ASSERT_EQ(accepted.size(), 2U);
  // On Linux an accepted socket inherits neither O_NONBLOCK nor close-on-exec from the listener,
  // so both flags must have been set for the client itself.
  EXPECT_TRUE(::fcntl(accepted[0].get(), F_GETFL) & O_NONBLOCK);
  EXPECT_TRUE(::fcntl(accepted[0].get(), F_GETFD) & FD_CLOEXEC);
  EXPECT_TRUE(refused.empty());

  // Passing a different uid as the owner turns this process's own clients into strangers, so no
  // second account is needed.
  const std::vector<FileDescriptor> strangers = connectTwo();
  SocketListener::acceptOwnersClients(
      listener->get(), ::geteuid() + 1, [&](FileDescriptor client) { accepted.push_back(std::move(client)); },
      refuse);
  // Still the two from the first round: no stranger was handed over.
  EXPECT_EQ(accepted.size(), 2U);
  EXPECT_EQ(refused, (std::vector<std::optional<uid_t>>{::geteuid(), ::geteuid()}));
}

}  // namespace
}  // namespace vorlix
