/*
 * Turns an operation record into system calls and their results. watchOf says which descriptor and
 * direction an operation waits for; once that is ready, perform takes the record out of the
 * variant by its kind and hands it to readInto, writeFrom or a small helper, and errno becomes an
 * Error through a mapping chosen for that sort of call. connectNow and failedStart belong to the
 * start of an operation, before it waits. No state is kept between calls: what a call leaves
 * behind is in the record or in the returned result.
 */
#include "platform/loop/Completion.h"

#include <sys/ioctl.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <netinet/in.h>

#include "platform/log/Log.h"
#include "platform/loop/LoopErrors.h"

namespace nimbrel::platform {

namespace {

// Repeats the call for as long as a signal interrupts it. Any other failure comes back with errno
// as the call left it, so the caller has to read errno before it makes another call.
template <class Call>
auto retried(Call call) noexcept {
  for (;;) {
    const auto result = call();
    if (result >= 0 || errno != EINTR) return result;
  }
}

// The union carries no tag: whoever takes the result must know from the operation's kind that
// bytes is the member set here.
OperationResult bytes(std::size_t count) noexcept { return OperationValue{.bytes = count}; }
OperationResult nothing() noexcept { return OperationValue{}; }

// Reads with `call(pointer, length)` into the buffer. An empty slice reads
// nothing: the count is what waits to be read. No bytes at all is the end.
template <class Call>
OperationResult readInto(ReadBuffer& buffer, int fd, Error (*error_of)(int), Call call) noexcept {
  std::span<std::byte> target;
  if (auto* slice = std::get_if<std::span<std::byte>>(&buffer)) {
    target = *slice;
  } else {
    // The inline array always has 32 bytes, so only a caller's slice can be empty and lead to the
    // counting branch below.
    target = std::get<std::array<std::byte, 32>>(buffer);
  }
  std::size_t count = 0;
  if (target.empty()) {
    // FIONREAD stores an int, so the count is taken into one and widened only after the call has
    // succeeded.
    int waiting = 0;
    if (retried([&] { return ioctl(fd, FIONREAD, &waiting); }) < 0) return fail(error_of(errno));
    count = std::size_t(waiting);
  } else {
    const ssize_t read = retried([&] { return call(target.data(), target.size()); });
    if (read < 0) return fail(error_of(errno));
    count = std::size_t(read);
  }
  // Both branches meet here: a read that returned 0 and an empty slice with nothing waiting each
  // report EndOfFile. A successful result therefore counts at least one byte.
  if (count == 0) return fail(Error::EndOfFile);
  return bytes(count);
}

// For inline bytes the view points into the completion itself, so it holds only while the record
// stays in place. first() needs length to be at most 32; a length of 5 gives the first 5 of the 32
// bytes.
std::span<const std::byte> bytesOf(const WriteBuffer& buffer) noexcept {
  if (auto* slice = std::get_if<std::span<const std::byte>>(&buffer)) return *slice;
  const InlineBytes& held = std::get<InlineBytes>(buffer);
  return std::span(held.bytes).first(held.length);
}

// A short write is a success: the result is the count the call accepted, which can be less than
// the source holds, and the rest is left to whoever gets the result. Unlike in readInto, a count
// of 0 is not an error.
template <class Call>
OperationResult writeFrom(const WriteBuffer& buffer, Call call) noexcept {
  const std::span<const std::byte> source = bytesOf(buffer);
  const ssize_t written = retried([&] { return call(source.data(), source.size()); });
  if (written < 0) return fail(loop_errors::ofTransfer(errno));
  return bytes(std::size_t(written));
}

// sockaddr_storage is larger than the address of a single family, so the length given to the
// kernel has to follow from the family. A Unix address counts as the whole sockaddr_un, unused
// path bytes included; a family not named here is measured as IPv4.
socklen_t addressLength(const sockaddr_storage& address) noexcept {
  switch (address.ss_family) {
    case AF_UNIX:
      return sizeof(sockaddr_un);
    case AF_INET6:
      return sizeof(sockaddr_in6);
    default:
      return sizeof(sockaddr_in);
  }
}

sockaddr* asAddress(sockaddr_storage& address) noexcept { return reinterpret_cast<sockaddr*>(&address); }
const sockaddr* asAddress(const sockaddr_storage& address) noexcept {
  return reinterpret_cast<const sockaddr*>(&address);
}

OperationResult accept(operation::Accept& op) noexcept {
  // accept4 reads this as the room available and writes back the size of the peer's address, so it
  // must start at the full storage size.
  socklen_t length = sizeof op.address;
  const int fd = retried([&] { return accept4(op.socket, asAddress(op.address), &length, op.flags); });
  if (fd < 0) return fail(loop_errors::ofAccept(errno));
  op.address_length = length;
  return OperationValue{.fd = fd};
}

// Writability only says that the connect has ended, not how. SO_ERROR gives the outcome and clears
// it in the same step, so it can be read only once; 0 means connected.
OperationResult connectResult(const operation::Connect& op) noexcept {
  int pending = 0;
  socklen_t length = sizeof pending;
  if (retried([&] { return getsockopt(op.socket, SOL_SOCKET, SO_ERROR, &pending, &length); }) < 0) {
    // A getsockopt that fails is reported through the same mapping as a connect that failed.
    pending = errno;
  }
  if (pending != 0) return fail(loop_errors::ofConnect(pending));
  return nothing();
}

OperationResult recvfrom(operation::Recvfrom& op) noexcept {
  socklen_t length = sizeof op.address;
  OperationResult result = readInto(op.buffer, op.socket, loop_errors::ofReceive, [&](void* data, std::size_t size) {
    return ::recvfrom(op.socket, data, size, 0, asAddress(op.address), &length);
  });
  // The lambda fills the address in the record directly, but the length goes through a local and
  // is stored only after a success, so a failed read leaves the former address_length.
  if (result) op.address_length = length;
  return result;
}

// The exit status of a process that ended normally, else 0. WNOWAIT leaves
// the exit to be reaped by its owner.
OperationResult exitStatus(const operation::Proc& op) noexcept {
  // Zeroed because waitid with WNOHANG also returns 0 when there is no exit yet; si_pid then stays
  // 0 and tells the two cases apart.
  siginfo_t info{};
  const int waited = retried([&] { return waitid(P_PIDFD, id_t(op.pidfd), &info, WEXITED | WNOHANG | WNOWAIT); });
  // A process ended by a signal has a different si_code and falls through to 0, the same value as
  // exit(0), and so does a failed waitid. The result alone cannot tell these apart.
  if (waited == 0 && info.si_pid != 0 && info.si_code == CLD_EXITED) {
    return OperationValue{.exit_code = std::uint32_t(info.si_status)};
  }
  return OperationValue{.exit_code = 0};
}

[[noreturn]] void performFault(OperationKind kind) noexcept {
  log(Level::warning, "corvane_kqueue", "perform op={}", input::enumName(kind));
  std::abort();
}

}  // namespace

// A connect waits for write because its socket turns writable when the attempt ends, and an accept
// waits for read because a listening socket turns readable when a connection is queued. The
// descriptor is taken from the record as it stands now, so a caller that needs the same watch
// after a callback must keep the value.
std::optional<Watch> watchOf(const Completion& completion) noexcept {
  using enum Direction;
  using namespace operation;
  const Operation& op = completion.operation;
  switch (completion.kind()) {
    case OperationKind::accept:
      return Watch{std::get<Accept>(op).socket, read};
    case OperationKind::connect:
      return Watch{std::get<Connect>(op).socket, write};
    case OperationKind::read:
      return Watch{std::get<Read>(op).fd, read};
    case OperationKind::write:
      return Watch{std::get<Write>(op).fd, write};
    case OperationKind::pread:
      return Watch{std::get<Pread>(op).fd, read};
    case OperationKind::pwrite:
      return Watch{std::get<Pwrite>(op).fd, write};
    case OperationKind::send:
      return Watch{std::get<Send>(op).socket, write};
    case OperationKind::recv:
      return Watch{std::get<Recv>(op).socket, read};
    case OperationKind::sendto:
      return Watch{std::get<Sendto>(op).socket, write};
    case OperationKind::recvfrom:
      return Watch{std::get<Recvfrom>(op).socket, read};
    case OperationKind::machport:
      return Watch{std::get<Machport>(op).port, read};
    case OperationKind::proc:
      return Watch{std::get<Proc>(op).pidfd, read};
    case OperationKind::noop:
    case OperationKind::close:
    case OperationKind::shutdown:
    case OperationKind::timer:
    case OperationKind::cancel:
      return std::nullopt;
  }
  return std::nullopt;
}

// Takes the completion as mutable because reads fill the buffer, and accept and recvfrom the
// address, inside the record itself.
OperationResult perform(Completion& completion) noexcept {
  using namespace operation;
  Operation& op = completion.operation;
  switch (completion.kind()) {
    case OperationKind::accept:
      return accept(std::get<Accept>(op));
    case OperationKind::connect:
      return connectResult(std::get<Connect>(op));
    case OperationKind::read: {
      Read& read = std::get<Read>(op);
      return readInto(read.buffer, read.fd, loop_errors::ofTransfer,
                      [&](void* data, std::size_t size) { return ::read(read.fd, data, size); });
    }
    case OperationKind::pread: {
      Pread& read = std::get<Pread>(op);
      return readInto(read.buffer, read.fd, loop_errors::ofTransfer,
                      [&](void* data, std::size_t size) { return ::pread(read.fd, data, size, read.offset); });
    }
    case OperationKind::recv: {
      Recv& recv = std::get<Recv>(op);
      return readInto(recv.buffer, recv.socket, loop_errors::ofReceive, [&](void* data, std::size_t size) {
        // With no address to fill and no flags this acts as a plain recv.
        return ::recvfrom(recv.socket, data, size, 0, nullptr, nullptr);
      });
    }
    case OperationKind::recvfrom:
      return recvfrom(std::get<Recvfrom>(op));
    case OperationKind::write: {
      const Write& write = std::get<Write>(op);
      return writeFrom(write.buffer, [&](const void* data, std::size_t size) { return ::write(write.fd, data, size); });
    }
    case OperationKind::pwrite: {
      const Pwrite& write = std::get<Pwrite>(op);
      return writeFrom(write.buffer, [&](const void* data, std::size_t size) {
        return ::pwrite(write.fd, data, size, write.offset);
      });
    }
    // MSG_NOSIGNAL: a peer that went away is an error here, not a signal
    // that ends the process.
    case OperationKind::send: {
      const Send& send = std::get<Send>(op);
      return writeFrom(send.buffer, [&](const void* data, std::size_t size) {
        return ::sendto(send.socket, data, size, MSG_NOSIGNAL, nullptr, 0);
      });
    }
    case OperationKind::sendto: {
      const Sendto& send = std::get<Sendto>(op);
      return writeFrom(send.buffer, [&](const void* data, std::size_t size) {
        return ::sendto(send.socket, data, size, MSG_NOSIGNAL, asAddress(send.address), addressLength(send.address));
      });
    }
    case OperationKind::close:
      ::close(std::get<Close>(op).fd);
      return nothing();
    case OperationKind::machport: {
      // Takes the wakeup, as receiving a message would: one callback however
      // many notifications came before it.
      Machport& port = std::get<Machport>(op);
      (void)retried([&] { return ::read(port.port, port.buffer.data(), sizeof(std::uint64_t)); });
      // What the read returned is not looked at, so a wakeup reports success even when there was
      // nothing left to take.
      return nothing();
    }
    case OperationKind::proc:
      return exitStatus(std::get<Proc>(op));
    case OperationKind::noop:
    case OperationKind::shutdown:
    case OperationKind::timer:
    case OperationKind::cancel:
      performFault(completion.kind());
  }
  performFault(completion.kind());
}

int connectNow(const operation::Connect& connect) noexcept {
  const sockaddr_storage& address = connect.address;
  if (retried([&] { return ::connect(connect.socket, asAddress(address), addressLength(address)); }) == 0) return 0;
  // errno still belongs to connect here, since retried returns straight after the call.
  return errno;
}

// One errno can mean different things, so the kind is tested along with it: EPERM gives
// PermissionDenied for a read, ThreadPoolRequired for a close and Unexpected for a send. EventLoop
// also passes EPERM itself, for a completion that asks for a pool.
Error failedStart(OperationKind kind, int error_number) noexcept {
  if (error_number == ECANCELED) return Error::Canceled;
  if (error_number == EPERM && (kind == OperationKind::read || kind == OperationKind::write)) {
    return Error::PermissionDenied;
  }
  if (error_number == EPERM && kind == OperationKind::close) return Error::ThreadPoolRequired;
  if (error_number == ESRCH && kind == OperationKind::proc) return Error::NoSuchProcess;
  return Error::Unexpected;
}

}  // namespace nimbrel::platform
