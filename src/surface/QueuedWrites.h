#pragma once

// The keys a pending key sequence holds back, encoded, in the order they
// were pressed: written once the sequence turns out not to be a binding,
// dropped when it is one. Owned requests are freed with the list.

#include <span>

#include "base/Allocator.h"
#include "base/GrowableArray.h"
#include "termio/IoMessage.h"
#include "termio/WriteRequest.h"

namespace nimbrel::surface {

// The io write that carries `request`'s bytes, taking over an owned copy.
// OutOfMemory only for inline bytes too many for an inline write.
[[nodiscard]] Result<termio::IoMessage> ioWriteOf(Allocator& allocator, const termio::WriteRequest& request) noexcept;

class QueuedWrites {
 public:
  explicit QueuedWrites(Allocator& allocator) noexcept : allocator_(&allocator) {}
  ~QueuedWrites() {
    drop();
    release();
  }
  QueuedWrites(const QueuedWrites&) = delete;
  QueuedWrites& operator=(const QueuedWrites&) = delete;

  // OutOfMemory, with the request still the caller's.
  [[nodiscard]] Result<void> append(const termio::WriteRequest& request) noexcept {
    return list_.append(*allocator_, request);
  }
  std::span<const termio::WriteRequest> items() const noexcept { return list_.items(); }
  std::size_t capacity() const noexcept { return list_.capacity(); }

  // Empties the list; the requests now belong to whoever read them.
  void clear() noexcept { list_.clear(); }
  // Frees the requests and empties the list.
  void drop() noexcept {
    for (const termio::WriteRequest& request : list_.items()) termio::dispose(request);
    list_.clear();
  }
  // Frees the list's storage; the list must be empty.
  void release() noexcept { list_.release(*allocator_); }

 private:
  Allocator* allocator_;
  GrowableArray<termio::WriteRequest> list_;
};

}  // namespace nimbrel::surface
