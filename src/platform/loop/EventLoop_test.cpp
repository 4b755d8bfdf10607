/*
 * Runs the loop on real descriptors: pipes, socket pairs, a temporary file, abstract sockets and a
 * timerfd. The fixture's helpers fill completions and queue them, a run without waiting or until
 * done serves them, and the Recorder then shows which callbacks ran, in which order and with what
 * result. Much of it is about how a wait ends, by readiness, cancel, close or stop, and that an
 * ended wait reports nothing later. The last tests leave the fixture aside and check init: the
 * descriptors it needs, what a failure leaves open, and the first clock reading.
 */
#include "platform/loop/EventLoop.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/timerfd.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/loop/TestLoop.h"
#include "support/DescriptorLimit.h"

namespace nimbrel::platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using loop_test::bytes;
using loop_test::Fd;
using loop_test::makePipe;
using loop_test::makeSocketPair;
using loop_test::Pair;
using loop_test::put;
using loop_test::Recorder;

std::string text(std::span<const std::byte> data) { return std::string(reinterpret_cast<const char*>(data.data()), data.size()); }

// An error and the end of the data both come back as an empty string, and text beyond 64 bytes
// stays unread, so this suits short pieces known to be waiting.
std::string received(const Fd& fd) {
  char buffer[64];
  const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
  return count > 0 ? std::string(buffer, std::size_t(count)) : std::string();
}

// The text is copied, so the operation does not depend on the caller's string. It must fit the
// inline array and a length of eight bits.
InlineBytes inlineText(std::string_view text) {
  InlineBytes held;
  std::memcpy(held.bytes.data(), text.data(), text.size());
  held.length = std::uint8_t(text.size());
  return held;
}

class Loop : public ::testing::Test {
 protected:
  EventLoop loop = *EventLoop::init();
  Recorder recorder;

  void tick() { ASSERT_TRUE(loop.run(RunMode::no_wait)); }
  // The default buffer is an array held inside the operation, so the bytes read end up in the
  // completion itself and not in memory of the test's own.
  void addRead(Completion& completion, const Fd& fd, ReadBuffer buffer = std::array<std::byte, 32>{}) {
    recorder.fill(completion, operation::Read{.buffer = buffer, .fd = fd.get()});
    loop.add(completion);
  }
  void addCancel(Completion& cancel, Completion& target) {
    recorder.fill(cancel, operation::Cancel{.target = &target});
    loop.add(cancel);
  }
  // For calls known to have failed; `at` throws when fewer calls were recorded.
  Error error(std::size_t call) const { return recorder.calls.at(call).result.error(); }
};

TEST_F(Loop, CancellingAnActiveReadEndsItsWaitInTheSameTick) {
  Pair pipe = makePipe();
  Completion read;
  Completion cancel;
  addRead(read, pipe.first);
  tick();
  EXPECT_EQ(loop.active(), 1u);
  addCancel(cancel, read);
  tick();
  ASSERT_THAT(recorder.called(), ElementsAre(&cancel, &read));
  EXPECT_TRUE(recorder.calls[0].result);
  EXPECT_EQ(error(1), Error::Canceled);
  EXPECT_EQ(loop.active(), 0u);
  // The pipe becomes readable only after the cancel. Had its descriptor stayed in epoll, the next
  // tick would call the read a second time.
  put(pipe.second, "x");
  tick();
  EXPECT_EQ(recorder.calls.size(), 2u);
}

TEST_F(Loop, CancellingAReadBeforeItStartsDropsItWithoutACall) {
  Pair pipe = makePipe();
  // With a byte already waiting, a read that was started would finish at once, so the missing call
  // shows that it never was. A timer cancelled this early does get a call.
  put(pipe.second, "x");
  Completion read;
  Completion cancel;
  addRead(read, pipe.first);
  addCancel(cancel, read);
  tick();
  tick();
  EXPECT_THAT(recorder.called(), ElementsAre(&cancel));
  EXPECT_EQ(loop.active(), 0u);
}

TEST_F(Loop, AnEmptySliceReportsTheWaitingBytesThenTheEnd) {
  Pair pipe = makePipe();
  put(pipe.second, "hello");
  Completion read;
  // An empty slice asks how much is waiting instead of reading it: the result is 5 and the pipe
  // still holds all of "hello".
  addRead(read, pipe.first, std::span<std::byte>());
  tick();
  ASSERT_THAT(recorder.called(), ElementsAre(&read));
  EXPECT_EQ(recorder.calls[0].result->bytes, 5u);
  EXPECT_EQ(received(pipe.first), "hello");  // nothing was taken
  // The pipe is empty by now, so closing the write end leaves no bytes to count and the same
  // request ends with EndOfFile, not with a result of zero.
  pipe.second.reset();
  addRead(read, pipe.first, std::span<std::byte>());
  tick();
  ASSERT_EQ(recorder.calls.size(), 2u);
  EXPECT_EQ(error(1), Error::EndOfFile);
}

TEST_F(Loop, AReadAndAWriteOnOneSocketAreBothServed) {
  Pair sockets = makeSocketPair();
  put(sockets.second, "ping");
  Completion read;
  Completion write;
  // One descriptor carries both waits. It has data to read and room to write, so a single tick
  // serves the two, the read first.
  addRead(read, sockets.first);
  recorder.fill(write, operation::Write{.buffer = inlineText("pong"), .fd = sockets.first.get()});
  loop.add(write);
  tick();
  ASSERT_THAT(recorder.called(), ElementsAre(&read, &write));
  EXPECT_EQ(text(std::span(std::get<std::array<std::byte, 32>>(std::get<operation::Read>(read.operation).buffer))
                     .first(recorder.calls[0].result->bytes)),
            "ping");
  EXPECT_EQ(recorder.calls[1].result->bytes, 4u);
  EXPECT_EQ(received(sockets.second), "pong");
  EXPECT_EQ(loop.active(), 0u);
}

TEST_F(Loop, EndingOneDirectionOfADescriptorKeepsTheOther) {
  Pair sockets = makeSocketPair();
  Completion read;
  Completion write;
  addRead(read, sockets.first);
  recorder.fill(write, operation::Write{.buffer = bytes("out"), .fd = sockets.first.get()});
  loop.add(write);
  tick();
  ASSERT_THAT(recorder.called(), ElementsAre(&write));
  // The write's wait is over while the read's goes on. Taking the whole descriptor out of epoll at
  // that point would leave the read waiting for good.
  EXPECT_EQ(loop.active(), 1u);
  put(sockets.second, "in");
  tick();
  EXPECT_THAT(recorder.called(), ElementsAre(&write, &read));
}

TEST_F(Loop, ARearmedReadKeepsListening) {
  Pair pipe = makePipe();
  recorder.action = CallbackAction::rearm;
  Completion read;
  addRead(read, pipe.first);
  // The read is added once, before the loop; it is the rearm that brings the second call, and the
  // completion still counts as active afterwards.
  for (const char* piece : {"a", "b"}) {
    put(pipe.second, piece);
    tick();
  }
  EXPECT_THAT(recorder.called(), ElementsAre(&read, &read));
  EXPECT_EQ(loop.active(), 1u);
}

TEST_F(Loop, AReadThatKeptListeningCanStillBeCancelled) {
  Pair pipe = makePipe();
  recorder.action = CallbackAction::rearm;
  Completion read;
  Completion cancel;
  addRead(read, pipe.first);
  put(pipe.second, "a");
  tick();
  // The one recorder answers for both completions, so it has to change to disarm before the
  // cancelled read reports, or that read would ask to go on.
  recorder.action = CallbackAction::disarm;
  addCancel(cancel, read);
  tick();
  ASSERT_THAT(recorder.called(), ElementsAre(&read, &cancel, &read));
  EXPECT_EQ(error(2), Error::Canceled);
  EXPECT_EQ(loop.active(), 0u);
}

// Each pass serves at most 256 ready descriptors; every end of a wait
// still happens exactly once, and the descriptors can be waited on again.
TEST_F(Loop, MoreThan256EndsInOnePassLoseNone) {
  // 300 ready sockets do not fit one pass of 256, so at least 44 have to be picked up by a later
  // one. That is why the first round runs until done and not for a single tick.
  constexpr std::size_t count = 300;
  std::vector<Pair> sockets;
  for (std::size_t i = 0; i < count; ++i) sockets.push_back(makeSocketPair());
  std::vector<Completion> reads(count);
  std::vector<Completion> cancels(count);
  for (std::size_t i = 0; i < count; ++i) addRead(reads[i], sockets[i].first);
  tick();
  for (Pair& pair : sockets) put(pair.second, "x");
  ASSERT_TRUE(loop.run(RunMode::until_done));
  ASSERT_EQ(recorder.calls.size(), count);
  for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(recorder.calls[i].result->bytes, 1u);

  recorder.calls.clear();
  // The same completions and descriptors are used again, which works only if the first round left
  // no wait behind.
  for (std::size_t i = 0; i < count; ++i) addRead(reads[i], sockets[i].first);
  tick();
  EXPECT_EQ(loop.active(), count);
  for (std::size_t i = 0; i < count; ++i) addCancel(cancels[i], reads[i]);
  tick();
  // The cancels and the reads they end are reported in one tick, 600 calls in all: the limit of
  // 256 applies to epoll events, not to queued callbacks.
  ASSERT_EQ(recorder.calls.size(), 2 * count);
  EXPECT_EQ(loop.active(), 0u);
  recorder.calls.clear();
  // Makes the sockets readable once more; a wait that had survived its cancel would show up as a
  // call.
  for (Pair& pair : sockets) put(pair.second, "y");
  tick();
  EXPECT_THAT(recorder.calls, IsEmpty());
}

TEST_F(Loop, ATickInsideACallbackIsRefused) {
  struct Nested {
    std::vector<Result<void>> results;
  } nested;
  Pair pipe = makePipe();
  put(pipe.second, "x");
  Completion inner;
  inner.operation = operation::Read{.buffer = std::array<std::byte, 32>{}, .fd = pipe.first.get()};
  inner.userdata = &nested;
  inner.callback = [](void* self, EventLoop& loop, Completion&, OperationResult) {
    static_cast<Nested*>(self)->results.push_back(loop.tick(false));
    return CallbackAction::disarm;
  };
  Completion timer;
  // A zero deadline passed long ago, so the timer fires as soon as the loop has started it.
  recorder.fill(timer, Timer{.deadline = {}});
  loop.add(inner);
  loop.add(timer);
  // The refusal goes to the caller of the inner tick alone; the outer run still ends without an
  // error.
  ASSERT_TRUE(loop.run(RunMode::until_done));
  ASSERT_EQ(nested.results.size(), 1u);
  EXPECT_EQ(nested.results[0].error(), Error::NestedRunsNotAllowed);
  EXPECT_THAT(recorder.called(), ElementsAre(&timer));
}

TEST_F(Loop, RunningUntilDoneWithNothingToDoReturnsAtOnce) {
  EXPECT_TRUE(loop.run(RunMode::until_done));
  // `once` blocks until something was handled. With nothing active there is nothing to wait for,
  // so it has to return or the test would hang.
  EXPECT_TRUE(loop.run(RunMode::once));
}

// The call that stops the loop is itself recorded, so a count of one means that no later callback
// ran.
CallbackAction recordAndStop(void* self, EventLoop& loop, Completion& completion, OperationResult result) {
  loop.stop();
  return Recorder::record(self, loop, completion, result);
}

TEST_F(Loop, NoCallbackRunsAfterStop) {
  Pair pipes[2] = {makePipe(), makePipe()};
  Completion reads[2];
  for (int i = 0; i < 2; ++i) {
    put(pipes[i].second, "x");
    addRead(reads[i], pipes[i].first);
    // Replacing the callback after the add is in time, because the loop does not start the
    // completion before its next tick.
    reads[i].callback = recordAndStop;
  }
  ASSERT_TRUE(loop.run(RunMode::until_done));
  EXPECT_EQ(recorder.calls.size(), 1u);
  // The stop lasts beyond the run that it ended: a new run returns without calling the second
  // read, though its byte is still waiting.
  ASSERT_TRUE(loop.run(RunMode::until_done));
  EXPECT_EQ(recorder.calls.size(), 1u);
}

TEST_F(Loop, NoTimerFiresAfterAStopInATimer) {
  Completion timers[2];
  for (Completion& timer : timers) {
    recorder.fill(timer, Timer{.deadline = {}});
    timer.callback = recordAndStop;
    loop.add(timer);
  }
  // This close would report without waiting for a descriptor, so it shows that a stop in a timer
  // also holds back queued callbacks, not just the other timer.
  Completion queued;
  recorder.fill(queued, operation::Close{.fd = -1});
  loop.add(queued);
  ASSERT_TRUE(loop.run(RunMode::until_done));
  EXPECT_THAT(recorder.called(), ElementsAre(&timers[0]));
}

// epoll does not accept regular files, so these operations cannot wait for readiness and are
// carried out when they start. The read comes first and therefore finds 7 bytes, not the 11 there
// are after the write.
TEST_F(Loop, ARegularFileIsReadAndWrittenAtOnce) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  const int fd = fileno(file);
  ASSERT_EQ(::write(fd, "content", 7), 7);
  Completion read;
  recorder.fill(read, operation::Pread{.buffer = std::array<std::byte, 32>{}, .offset = 0, .fd = fd});
  loop.add(read);
  Completion write;
  recorder.fill(write, operation::Pwrite{.buffer = inlineText("more"), .offset = 7, .fd = fd});
  loop.add(write);
  tick();
  ASSERT_THAT(recorder.called(), ElementsAre(&read, &write));
  EXPECT_EQ(recorder.calls[0].result->bytes, 7u);
  EXPECT_EQ(recorder.calls[1].result->bytes, 4u);
  EXPECT_EQ(loop.active(), 0u);
  std::fclose(file);
}

// A duplicate keeps the descriptor's file open after the close; without
// leaving epoll first, its entry would still report to the read.
TEST_F(Loop, CloseLeavesTheWaitBeforeClosing) {
  Pair pipe = makePipe();
  const Fd duplicate(::dup(pipe.first.get()));
  Completion read;
  addRead(read, pipe.first);
  tick();
  Completion close;
  // The loop closes this descriptor, so the pipe's owner releases it afterwards; otherwise the
  // number would be closed a second time.
  recorder.fill(close, operation::Close{.fd = pipe.first.get()});
  loop.add(close);
  tick();
  (void)pipe.first.release();
  // The read that was waiting gets no call of its own when its descriptor is closed.
  ASSERT_THAT(recorder.called(), ElementsAre(&close));
  put(pipe.second, "x");
  tick();
  EXPECT_THAT(recorder.called(), ElementsAre(&close));
}

TEST_F(Loop, WithoutAWorkerPoolAPoolOperationFailsAtOnce) {
  struct Case {
    Operation operation;
    Error error;
  };
  const Case cases[] = {
      {operation::Close{.fd = -1}, Error::ThreadPoolRequired},
      {operation::Read{.fd = -1}, Error::PermissionDenied},
      {operation::Write{.fd = -1}, Error::PermissionDenied},
      {operation::Recv{.socket = -1}, Error::Unexpected},
      {Timer{}, Error::Unexpected},
  };
  for (const Case& c : cases) {
    recorder.calls.clear();
    Completion completion;
    recorder.fill(completion, c.operation);
    // Asks for a worker pool the loop does not have. The failure arrives through the callback, and
    // its error depends on the kind of operation.
    completion.pool = true;
    loop.add(completion);
    tick();
    ASSERT_EQ(recorder.calls.size(), 1u) << input::enumName(completion.kind());
    EXPECT_EQ(error(0), c.error) << input::enumName(completion.kind());
    EXPECT_EQ(loop.active(), 0u);
  }
}

TEST_F(Loop, ASecondWaitInOneDirectionOfADescriptorFails) {
  Pair pipe = makePipe();
  Completion first;
  Completion second;
  addRead(first, pipe.first);
  // A descriptor has room for one waiting completion per direction. The later one is turned away
  // when it starts, and the earlier keeps its place and is served below.
  addRead(second, pipe.first);
  tick();
  ASSERT_THAT(recorder.called(), ElementsAre(&second));
  EXPECT_EQ(error(0), Error::Unexpected);
  put(pipe.second, "x");
  tick();
  EXPECT_THAT(recorder.called(), ElementsAre(&second, &first));
}

TEST_F(Loop, ASendToAGonePeerIsABrokenPipeNotASignal) {
  Pair sockets = makeSocketPair();
  // Writing to a socket whose peer is gone raises SIGPIPE by default, which would end the whole
  // test program; the error has to come back as a result instead.
  sockets.second.reset();
  Completion send;
  recorder.fill(send, operation::Send{.buffer = bytes("lost"), .socket = sockets.first.get()});
  loop.add(send);
  tick();
  ASSERT_EQ(recorder.calls.size(), 1u);
  EXPECT_EQ(error(0), Error::BrokenPipe);
}

TEST_F(Loop, AShutdownEndsThePeersReading) {
  Pair sockets = makeSocketPair();
  Completion shutdown;
  Completion read;
  // Ending the sending side makes the peer's next receive return zero bytes, which the loop
  // reports as EndOfFile.
  recorder.fill(shutdown, operation::Shutdown{.socket = sockets.first.get(), .how = operation::ShutdownHow::send});
  loop.add(shutdown);
  recorder.fill(read, operation::Recv{.buffer = std::array<std::byte, 32>{}, .socket = sockets.second.get()});
  loop.add(read);
  tick();
  tick();
  ASSERT_THAT(recorder.called(), ElementsAre(&shutdown, &read));
  EXPECT_TRUE(recorder.calls[0].result);
  EXPECT_EQ(error(1), Error::EndOfFile);
}

// An address in the abstract namespace: the whole of sun_path is the name,
// so only a length of the whole record reaches the same socket.
sockaddr_storage abstractAddress(const std::string& name) {
  sockaddr_storage storage{};
  auto* address = reinterpret_cast<sockaddr_un*>(&storage);
  address->sun_family = AF_UNIX;
  const std::string unique = "nimbrel-loop-" + std::to_string(::getpid()) + "-" + name;
  // The name starts one byte in, as a leading zero byte is what marks an abstract address on
  // Linux. The zeros after the text belong to the name too, and the process id keeps test runs
  // side by side apart.
  std::memcpy(address->sun_path + 1, unique.data(), unique.size());
  return storage;
}

Fd boundSocket(int type, const sockaddr_storage& address) {
  Fd fd(::socket(AF_UNIX, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  // Binds with the length of the whole record, so the trailing zeros count, and whoever connects
  // or sends must pass the same length.
  EXPECT_EQ(::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(sockaddr_un)), 0);
  return fd;
}

TEST_F(Loop, AcceptGivesADescriptorWithTheFlagsAskedFor) {
  const sockaddr_storage address = abstractAddress("listening");
  const Fd listening = boundSocket(SOCK_STREAM, address);
  ASSERT_EQ(::listen(listening.get(), 4), 0);
  Completion accept;
  recorder.fill(accept, operation::Accept{.socket = listening.get(), .flags = SOCK_CLOEXEC | SOCK_NONBLOCK});
  loop.add(accept);
  const Fd client(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  Completion connect;
  recorder.fill(connect, operation::Connect{.socket = client.get(), .address = address});
  loop.add(connect);
  ASSERT_TRUE(loop.run(RunMode::until_done));
  ASSERT_EQ(recorder.calls.size(), 2u);
  for (const loop_test::Call& call : recorder.calls) ASSERT_TRUE(call.result) << errorName(call.result.error());
  // Accept and connect may finish in either order, so the accept's call is found by its completion
  // and not by its place.
  const loop_test::Call& accepted = recorder.calls[recorder.calls[0].completion == &accept ? 0 : 1];
  // The callback hands over an open descriptor; the Fd takes it so that it is closed when the test
  // ends.
  const Fd peer(accepted.result->fd);
  EXPECT_NE(::fcntl(peer.get(), F_GETFL) & O_NONBLOCK, 0);
  EXPECT_NE(::fcntl(peer.get(), F_GETFD) & FD_CLOEXEC, 0);
}

TEST_F(Loop, DatagramsCarryTheirAddressesWhole) {
  const sockaddr_storage server_address = abstractAddress("server");
  const sockaddr_storage client_address = abstractAddress("client");
  const Fd server = boundSocket(SOCK_DGRAM, server_address);
  const Fd client = boundSocket(SOCK_DGRAM, client_address);
  Completion send;
  recorder.fill(send, operation::Sendto{.buffer = bytes("datagram"), .socket = client.get(), .address = server_address});
  loop.add(send);
  Completion receive;
  recorder.fill(receive, operation::Recvfrom{.buffer = std::array<std::byte, 32>{}, .socket = server.get()});
  loop.add(receive);
  ASSERT_TRUE(loop.run(RunMode::until_done));
  ASSERT_THAT(recorder.called(), ElementsAre(&send, &receive));
  ASSERT_TRUE(recorder.calls[0].result) << errorName(recorder.calls[0].result.error());
  EXPECT_EQ(recorder.calls[1].result->bytes, 8u);
  const auto& from = std::get<operation::Recvfrom>(receive.operation);
  // The client was bound with the full length, so its address comes back at that length, and the
  // comparison below covers the trailing zeros as well.
  EXPECT_EQ(from.address_length, sizeof(sockaddr_un));
  EXPECT_EQ(std::memcmp(&from.address, &client_address, sizeof(sockaddr_un)), 0);
}

// A wait that ends lets its callbacks see the time after the wait, so a
// delay they set counts from when they run.
TEST_F(Loop, ATimerfdWakesTheLoopAndCallbacksSeeTheTimeAfterTheWait) {
  const Fd timer(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC));
  const MonotonicTime expiry = MonotonicTime::after(*monotonicClock(), 20'000'000);
  // timerfd_settime rejects a nanosecond part of a full second or more, so whole seconds are split
  // off and added on the next line: 1'019'000'000 would leave 19'000'000 and carry 1.
  itimerspec when{.it_interval = {}, .it_value = {.tv_sec = expiry.seconds, .tv_nsec = expiry.nanoseconds % 1'000'000'000}};
  when.it_value.tv_sec += expiry.nanoseconds / 1'000'000'000;
  ASSERT_EQ(::timerfd_settime(timer.get(), TFD_TIMER_ABSTIME, &when, nullptr), 0);
  struct Seen {
    MonotonicTime now;
    OperationResult result;
  } seen{{}, OperationValue{}};
  std::uint64_t expirations = 0;
  Completion read;
  // Reading a timerfd yields an eight-byte count of expirations, so the buffer is the test's own
  // integer seen as bytes.
  read.operation = operation::Read{.buffer = std::as_writable_bytes(std::span(&expirations, 1)), .fd = timer.get()};
  read.userdata = &seen;
  read.callback = [](void* self, EventLoop& loop, Completion&, OperationResult result) {
    *static_cast<Seen*>(self) = {loop.now(), result};
    return CallbackAction::disarm;
  };
  loop.add(read);
  ASSERT_TRUE(loop.run(RunMode::until_done));
  ASSERT_TRUE(seen.result);
  EXPECT_EQ(seen.result->bytes, 8u);
  EXPECT_EQ(expirations, 1u);
  // A time kept from before the wait would lie up to 20 milliseconds short of the expiry.
  EXPECT_GE(seen.now.total(), expiry.total());
}

std::string initUnderLimit(int free) {
  return nimbrel::testing::setUpUnderLimit(free, [] { return EventLoop::init(); });
}

TEST(EventLoopInit, NoDescriptorForEpollIsProcessFdQuotaExceeded) {
  EXPECT_EQ(initUnderLimit(0), "ProcessFdQuotaExceeded +0");
}

TEST(EventLoopInit, NoDescriptorForTheWakeupClosesTheEpollDescriptor) {
  // The single free descriptor goes to epoll and the wakeup then finds none. The +0 shows that the
  // epoll descriptor was not left open.
  EXPECT_EQ(initUnderLimit(1), "MachPortAllocFailed +0");
}

// One descriptor is for epoll and one for the wakeup, and a loop that was set up keeps both.
TEST(EventLoopInit, TwoFreeDescriptorsAreEnough) { EXPECT_EQ(initUnderLimit(2), "ok +2"); }

std::optional<MonotonicTime> fixedClock() noexcept { return MonotonicTime{42, 7}; }
std::optional<MonotonicTime> failingClock() noexcept { return std::nullopt; }

// Asks the system directly instead of calling monotonicClock, so that init's default clock is
// checked against a reading from elsewhere.
std::uint64_t monotonicNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::uint64_t(now.tv_sec) * 1'000'000'000 + std::uint64_t(now.tv_nsec);
}

TEST(EventLoopInit, StartsAtTheClocksReadingAndAFailedReadIsNoError) {
  // 42 seconds and 7 nanoseconds make 42'000'000'007 in total.
  EXPECT_EQ(EventLoop::init(fixedClock)->now().total(), 42'000'000'007u);
  const Result<EventLoop> unread = EventLoop::init(failingClock);
  ASSERT_TRUE(unread);
  // With no reading to take, the loop keeps the zero time it was made with.
  EXPECT_EQ(unread->now().total(), 0u);
  // The loop's reading must fall between two taken around it; equality is allowed because two
  // readings may coincide.
  const std::uint64_t before = monotonicNow();
  const std::uint64_t started = EventLoop::init()->now().total();
  EXPECT_LE(before, started);
  EXPECT_LE(started, monotonicNow());
}

}  // namespace
}  // namespace nimbrel::platform
