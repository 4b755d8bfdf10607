#pragma once

// The clipboard requests a surface handed to the application and has not
// seen answered. The application hands a request back as an untyped
// pointer; only pointers listed here are taken, so that a stale or made-up
// one is never read or freed twice. Requests still open when the set goes
// are freed with it. Main thread only.

#include <cstddef>

#include "base/Allocator.h"
#include "base/GrowableArray.h"
#include "surface/ClipboardRequest.h"

namespace nimbrel::surface {

class ClipboardRequestSet {
 public:
  explicit ClipboardRequestSet(Allocator& allocator) noexcept : allocator_(allocator) {}
  ~ClipboardRequestSet();
  ClipboardRequestSet(const ClipboardRequestSet&) = delete;
  ClipboardRequestSet& operator=(const ClipboardRequestSet&) = delete;

  // A new open request holding `request`. OutOfMemory, with nothing open.
  [[nodiscard]] Result<ClipboardRequest*> open(ClipboardRequest request) noexcept;
  // The open request at `state`; null for any other pointer.
  [[nodiscard]] ClipboardRequest* find(const void* state) const noexcept;
  // Frees the open request at `state`; nothing for any other pointer.
  void finish(const void* state) noexcept;

  std::size_t size() const noexcept { return open_.size(); }

 private:
  Allocator& allocator_;
  GrowableArray<ClipboardRequest*> open_;
};

}  // namespace nimbrel::surface
