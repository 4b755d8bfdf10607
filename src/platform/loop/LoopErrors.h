#pragma once

// The errors the event loop reports for errno values, one table per family
// of calls. A value missing from a table is the table's fallback.

#include "base/Error.h"

namespace nimbrel::platform::loop_errors {

// epoll_create1: EMFILE, ENFILE, otherwise Unexpected.
Error ofCreate(int error_number) noexcept;
// The loop's own epoll calls (registering its wakeup, waiting): ENOENT
// EventNotFound, ESRCH ProcessNotFound, ENOMEM and ENOSPC SystemResources,
// otherwise AccessDenied.
Error ofLoopCall(int error_number) noexcept;
Error ofAccept(int error_number) noexcept;
// A connect's pending socket error.
Error ofConnect(int error_number) noexcept;
// recv and recvfrom.
Error ofReceive(int error_number) noexcept;
// read, write, pread, pwrite, send and sendto.
Error ofTransfer(int error_number) noexcept;

}  // namespace nimbrel::platform::loop_errors
