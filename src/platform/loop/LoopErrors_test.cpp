/*
 * Checks two mappings from errno to the loop's errors: the one by family of calls, and
 * failedStart, which also looks at the operation's kind. Each test walks a table of rows with
 * EXPECT_EQ, so one wrong row is reported with its number while the rest still run.
 */
#include "platform/loop/LoopErrors.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/loop/Completion.h"

namespace nimbrel::platform {
namespace {

TEST(LoopErrors, EachFamilyNamesItsErrorsAndFallsBack) {
  struct Case {
    // Takes the noexcept mapping functions as well, since a pointer to a noexcept function
    // converts to a plain one.
    Error (*map)(int);
    int error_number;
    Error error;
    const char* why;
  };
  using namespace loop_errors;
  // The "anything else" rows use numbers their family's table lacks, even where another family
  // knows them: ENOMEM is SystemResources for a loop call but Unexpected for a create.
  const Case cases[] = {
      {ofCreate, EMFILE, Error::ProcessFdQuotaExceeded, "create: this process's descriptors"},
      {ofCreate, ENFILE, Error::SystemFdQuotaExceeded, "create: the system's descriptors"},
      {ofCreate, ENOMEM, Error::Unexpected, "create: anything else"},
      {ofLoopCall, ENOENT, Error::EventNotFound, "loop call"},
      {ofLoopCall, ENOSPC, Error::SystemResources, "loop call: epoll's watch limit is memory"},
      {ofLoopCall, EBADF, Error::AccessDenied, "loop call: anything else"},
      {ofAccept, EAGAIN, Error::WouldBlock, "accept"},
      {ofAccept, EINVAL, Error::SocketNotListening, "accept"},
      {ofAccept, EPERM, Error::BlockedByFirewall, "accept"},
      {ofAccept, EBADF, Error::Unexpected, "accept: anything else"},
      {ofConnect, ECONNREFUSED, Error::ConnectionRefused, "connect"},
      {ofConnect, EHOSTUNREACH, Error::NetworkUnreachable, "connect"},
      {ofConnect, EAGAIN, Error::SystemResources, "connect: no ports left"},
      {ofReceive, ENOTCONN, Error::SocketNotConnected, "receive"},
      {ofReceive, EPIPE, Error::Unexpected, "receive: anything else"},
      {ofTransfer, EPIPE, Error::BrokenPipe, "transfer"},
      {ofTransfer, ENOBUFS, Error::SystemResources, "transfer"},
      {ofTransfer, EINVAL, Error::Unexpected, "transfer: anything else"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.map(c.error_number), c.error) << c.why << " " << c.error_number;
}

TEST(LoopErrors, AStartThatFailedNamesItsErrorByKind) {
  struct Case {
    OperationKind kind;
    int error_number;
    Error error;
  };
  // The same number changes meaning with the kind: EPERM is PermissionDenied for read and write,
  // ThreadPoolRequired for close and Unexpected for recv. ESRCH on proc gives NoSuchProcess, a
  // different value from the ProcessNotFound of ofLoopCall.
  const Case cases[] = {
      {OperationKind::read, ECANCELED, Error::Canceled},      {OperationKind::read, EPERM, Error::PermissionDenied},
      {OperationKind::write, EPERM, Error::PermissionDenied}, {OperationKind::close, EPERM, Error::ThreadPoolRequired},
      {OperationKind::recv, EPERM, Error::Unexpected},        {OperationKind::proc, ESRCH, Error::NoSuchProcess},
      {OperationKind::read, ESRCH, Error::Unexpected},        {OperationKind::accept, EEXIST, Error::Unexpected},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(failedStart(c.kind, c.error_number), c.error) << input::enumName(c.kind) << " " << c.error_number;
  }
}

}  // namespace
}  // namespace nimbrel::platform
