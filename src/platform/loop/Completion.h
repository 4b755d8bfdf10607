#pragma once

// One operation handed to an EventLoop: what to do, and whom to call when it
// is done. The caller owns the record and keeps it alive (and unmoved) until
// its callback has returned `disarm` or it has been cancelled; the loop only
// links it into its queues.

#include <sys/socket.h>
#include <sys/types.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "base/Error.h"
#include "base/NamedEnum.h"
#include "platform/loop/TimerHeap.h"

namespace nimbrel::platform {

class EventLoop;
struct Completion;

// Bytes to read into: a caller's slice, or 32 bytes inside the completion.
// A read into an empty slice reads nothing and reports how many bytes wait.
using ReadBuffer = std::variant<std::span<std::byte>, std::array<std::byte, 32>>;

struct InlineBytes {
  std::array<std::byte, 32> bytes = {};
  std::uint8_t length = 0;
};
// Bytes to write: a caller's slice, or up to 32 bytes inside the completion.
using WriteBuffer = std::variant<std::span<const std::byte>, InlineBytes>;

// The operations, one record each. Sockets are plain descriptors; addresses
// are kept whole and passed with the length their family needs.
namespace operation {
struct Noop {};
struct Accept {
  int socket = -1;
  // SOCK_CLOEXEC and SOCK_NONBLOCK, for the accepted descriptor.
  int flags = 0;
  // Filled with the peer's address and its length.
  socklen_t address_length = 0;
  sockaddr_storage address = {};
};
struct Connect {
  int socket = -1;
  sockaddr_storage address = {};
};
struct Read {
  ReadBuffer buffer = {};
  int fd = -1;
};
struct Write {
  WriteBuffer buffer = {};
  int fd = -1;
};
struct Pread {
  ReadBuffer buffer = {};
  off_t offset = 0;
  int fd = -1;
};
struct Pwrite {
  WriteBuffer buffer = {};
  off_t offset = 0;
  int fd = -1;
};
struct Send {
  WriteBuffer buffer = {};
  int socket = -1;
};
struct Recv {
  ReadBuffer buffer = {};
  int socket = -1;
};
struct Sendto {
  WriteBuffer buffer = {};
  int socket = -1;
  sockaddr_storage address = {};
};
struct Recvfrom {
  ReadBuffer buffer = {};
  int socket = -1;
  socklen_t address_length = 0;
  sockaddr_storage address = {};
};
// Taken out of the loop's watch and closed when the operation starts.
struct Close {
  int fd = -1;
};
enum class ShutdownHow : std::uint8_t { receive = SHUT_RD, send = SHUT_WR, both = SHUT_RDWR };
struct Shutdown {
  int socket = -1;
  ShutdownHow how = ShutdownHow::both;
};
struct Cancel {
  Completion* target = nullptr;
};
// A wakeup: the descriptor of an Async (see Async::wait).
struct Machport {
  int port = -1;
  std::array<std::byte, 32> buffer = {};
};
// The exit of a process. It reports without reaping: the exit stays for
// waitpid.
struct Proc {
  pid_t pid = 0;
  // The loop's pidfd for the process while it watches.
  int pidfd = -1;
};
}  // namespace operation

// The kinds in the order of Operation's alternatives; log lines print these names.
#define NIMBREL_OPERATION_KINDS(X) \
  X(noop) X(accept) X(connect) X(read) X(write) X(pread) X(pwrite) X(send) X(recv) X(sendto) \
  X(recvfrom) X(close) X(shutdown) X(timer) X(cancel) X(machport) X(proc)
NIMBREL_NAMED_ENUM(OperationKind, std::uint8_t, NIMBREL_OPERATION_KINDS)

using Operation = std::variant<operation::Noop, operation::Accept, operation::Connect, operation::Read,
                               operation::Write, operation::Pread, operation::Pwrite, operation::Send,
                               operation::Recv, operation::Sendto, operation::Recvfrom, operation::Close,
                               operation::Shutdown, Timer, operation::Cancel, operation::Machport,
                               operation::Proc>;
static_assert(std::variant_size_v<Operation> == input::enum_count<OperationKind>);

enum class TimerTrigger : std::uint8_t { expiration, cancellation };

// What an operation gives, by kind: accept the new descriptor; the reads and
// writes a byte count; proc the exit status; a timer its trigger; the
// others nothing.
union OperationValue {
  int fd;
  std::size_t bytes;
  std::uint32_t exit_code;
  TimerTrigger trigger;
};
using OperationResult = Result<OperationValue>;

enum class CallbackAction : std::uint8_t { disarm = 0, rearm = 1 };

// Runs on the loop's thread. `rearm` keeps a descriptor operation listening
// (or starts a timer again with the deadline it now holds); after `disarm`
// the completion is the caller's again.
using Callback = CallbackAction (*)(void* userdata, EventLoop& loop, Completion& completion, OperationResult result);

// The loop's view of a completion.
#define NIMBREL_COMPLETION_STATES(X) X(dead) X(adding) X(deleting) X(active)
NIMBREL_NAMED_ENUM(CompletionState, std::uint8_t, NIMBREL_COMPLETION_STATES)

struct Completion {
  Operation operation = operation::Noop{};
  void* userdata = nullptr;
  Callback callback = nullptr;
  // Asks for a worker pool; no loop has one, so such an operation fails at once.
  bool pool = false;

  // The loop's bookkeeping.
  CompletionState state = CompletionState::dead;
  // Present while the completion waits in the loop's queue for its callback.
  std::optional<OperationResult> result = {};
  // The link of whichever loop queue holds it.
  Completion* next = nullptr;

  OperationKind kind() const noexcept { return OperationKind(operation.index()); }
};

enum class Direction : std::uint8_t { read, write };

// What an operation waits for before it can be performed.
struct Watch {
  int fd;
  Direction direction;
};

// None for the kinds that never wait on a descriptor (noop, close, shutdown,
// timer, cancel). A proc waits on its pidfd, once the loop has opened one.
std::optional<Watch> watchOf(const Completion& completion) noexcept;

// Carries out a descriptor operation that is ready. Every call is retried
// when interrupted. Kinds without a descriptor never get here: that is a
// fault of the loop, logged as "perform op=" and the kind, then abort.
OperationResult perform(Completion& completion) noexcept;

// Calls connect for a connect operation: 0 once connected, else the errno
// (EINPROGRESS or EAGAIN: the outcome comes when the socket turns writable).
int connectNow(const operation::Connect& connect) noexcept;

// The result of a call that failed with `error_number` before the operation
// could wait: Canceled, PermissionDenied (read, write), ThreadPoolRequired
// (close), NoSuchProcess (proc), otherwise Unexpected.
Error failedStart(OperationKind kind, int error_number) noexcept;

}  // namespace nimbrel::platform
