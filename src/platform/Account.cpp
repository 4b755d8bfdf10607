/*
 * Reads one user's account entry through the environment into a heap buffer that the returned
 * account owns and frees, trying again with more room while the status is ERANGE.
 */
#include "platform/Account.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "base/Allocator.h"

namespace nimbrel::platform {

namespace {

constexpr std::size_t max_entry_buffer = 1 << 20;

std::size_t initialEntryBuffer() {
  const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
  return suggested > 0 ? std::size_t(suggested) : 1024;
}

}  // namespace

Result<Account> Account::lookUp(const Environment& environment, uid_t user) noexcept {
  Account account;
  // From 1024 bytes the sizes run to 1048576, eleven tries at most.
  for (std::size_t size = initialEntryBuffer(); size <= max_entry_buffer; size *= 2) {
    // Emptied before the next allocation, so that if it fails the destructor has no freed span to
    // free again.
    heapAllocator().freeArray(std::exchange(account.buffer_, {}));
    account.buffer_ = TRY(heapAllocator().allocArray<char>(size));
    ::passwd* found = nullptr;
    account.status_ = environment.lookUpAccount(user, account.entry_, account.buffer_, found);
    account.found_ = account.status_ == 0 && found != nullptr;
    if (account.status_ != ERANGE) break;
  }
  return account;
}

Account::~Account() { heapAllocator().freeArray(buffer_); }

}  // namespace nimbrel::platform
