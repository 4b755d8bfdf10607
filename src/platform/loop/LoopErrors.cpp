/*
 * Turns errno values into the loop's errors by searching small constant tables. Each public
 * function joins one table with its own fallback and passes both to the same search, so one number
 * can mean different things by family: EPERM is BlockedByFirewall from an accept but
 * PermissionDenied from a connect. The caller passes the number in; the global errno is not read,
 * and no state is kept between calls.
 */
#include "platform/loop/LoopErrors.h"

#include <cerrno>
#include <span>

namespace nimbrel::platform::loop_errors {

namespace {

struct Entry {
  int error_number;
  Error error;
};

// The first match wins, so a number listed twice would take its earlier entry. Zero gets no
// special treatment: no table lists it, so it yields the fallback rather than a success.
Error lookUp(std::span<const Entry> table, int error_number, Error fallback) noexcept {
  for (const Entry& entry : table) {
    if (entry.error_number == error_number) return entry.error;
  }
  return fallback;
}

constexpr Entry create_errors[] = {
    {EMFILE, Error::ProcessFdQuotaExceeded},
    {ENFILE, Error::SystemFdQuotaExceeded},
};

constexpr Entry loop_call_errors[] = {
    {ENOENT, Error::EventNotFound},
    {ESRCH, Error::ProcessNotFound},
    {ENOMEM, Error::SystemResources},
    {ENOSPC, Error::SystemResources},
};

// On Linux EWOULDBLOCK has the same value as EAGAIN, so the one entry covers both.
constexpr Entry accept_errors[] = {
    {EAGAIN, Error::WouldBlock},
    {ECONNABORTED, Error::ConnectionAborted},
    {EMFILE, Error::ProcessFdQuotaExceeded},
    {ENFILE, Error::SystemFdQuotaExceeded},
    {ENOBUFS, Error::SystemResources},
    {ENOMEM, Error::SystemResources},
    {EPROTO, Error::ProtocolFailure},
    {EINVAL, Error::SocketNotListening},
    {EPERM, Error::BlockedByFirewall},
};

// EAGAIN is a lack of resources here, not WouldBlock as in the accept, receive and transfer
// tables.
constexpr Entry connect_errors[] = {
    {EPERM, Error::PermissionDenied},
    {EACCES, Error::AccessDenied},
    {EAGAIN, Error::SystemResources},
    {EALREADY, Error::ConnectionPending},
    {EADDRINUSE, Error::AddressInUse},
    {EADDRNOTAVAIL, Error::AddressNotAvailable},
    {EAFNOSUPPORT, Error::AddressFamilyNotSupported},
    {ECONNREFUSED, Error::ConnectionRefused},
    {ENETUNREACH, Error::NetworkUnreachable},
    {EHOSTUNREACH, Error::NetworkUnreachable},
    {ETIMEDOUT, Error::ConnectionTimedOut},
    {ECONNRESET, Error::ConnectionResetByPeer},
};

constexpr Entry receive_errors[] = {
    {EAGAIN, Error::WouldBlock},
    {ENOMEM, Error::SystemResources},
    {ECONNREFUSED, Error::ConnectionRefused},
    {ECONNRESET, Error::ConnectionResetByPeer},
    {ETIMEDOUT, Error::ConnectionTimedOut},
    {ENOTCONN, Error::SocketNotConnected},
};

constexpr Entry transfer_errors[] = {
    {EAGAIN, Error::WouldBlock},
    {EPIPE, Error::BrokenPipe},
    {ECONNRESET, Error::ConnectionResetByPeer},
    {ENOMEM, Error::SystemResources},
    {ENOBUFS, Error::SystemResources},
    {EIO, Error::InputOutput},
    {ENOSPC, Error::NoSpaceLeft},
    {EACCES, Error::AccessDenied},
    {ENOTCONN, Error::SocketNotConnected},
};

}  // namespace

Error ofCreate(int error_number) noexcept { return lookUp(create_errors, error_number, Error::Unexpected); }
// The one family whose fallback is not Unexpected: EBADF, for example, comes back as AccessDenied.
Error ofLoopCall(int error_number) noexcept { return lookUp(loop_call_errors, error_number, Error::AccessDenied); }
Error ofAccept(int error_number) noexcept { return lookUp(accept_errors, error_number, Error::Unexpected); }
Error ofConnect(int error_number) noexcept { return lookUp(connect_errors, error_number, Error::Unexpected); }
Error ofReceive(int error_number) noexcept { return lookUp(receive_errors, error_number, Error::Unexpected); }
Error ofTransfer(int error_number) noexcept { return lookUp(transfer_errors, error_number, Error::Unexpected); }

}  // namespace nimbrel::platform::loop_errors
