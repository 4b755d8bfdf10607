/*
 * Chooses how a message's bytes are held and reads them back by `form`, which tells which union
 * member is live. A request copies bit by bit, so copies of an alloc request share one block, and
 * only one of them may go to dispose.
 */
#include "termio/WriteRequest.h"

#include <cstring>

namespace nimbrel::termio {

Result<WriteRequest> WriteRequest::init(Allocator& allocator, std::span<const std::uint8_t> bytes) noexcept {
  WriteRequest request{};
  // The length must fit one byte: 255 bytes stay inline, 256 take a heap copy.
  if (bytes.size() <= Small::max) {
    request.form = Form::small;
    request.payload.small.len = std::uint8_t(bytes.size());
    // An empty span may hold a null pointer, which memcpy must not get even for zero bytes.
    if (!bytes.empty()) std::memcpy(request.payload.small.data.data(), bytes.data(), bytes.size());
    return request;
  }
  const std::span<std::uint8_t> copy = TRY(allocator.allocArray<std::uint8_t>(bytes.size()));
  std::memcpy(copy.data(), bytes.data(), bytes.size());
  request.form = Form::alloc;
  request.payload.alloc = {.allocator = &allocator, .data = copy.data(), .len = copy.size()};
  return request;
}

WriteRequest WriteRequest::initStable(std::span<const std::uint8_t> bytes) noexcept {
  WriteRequest request{};
  request.form = Form::stable;
  request.payload.stable = {.data = bytes.data(), .len = bytes.size()};
  return request;
}

std::span<const std::uint8_t> WriteRequest::bytes() const noexcept {
  switch (form) {
    case Form::small:
      // This span points into the request itself, so it must not outlive it.
      return {payload.small.data.data(), payload.small.len};
    case Form::stable:
      return {payload.stable.data, payload.stable.len};
    case Form::alloc:
      return {payload.alloc.data, payload.alloc.len};
  }
  return {};
}

void dispose(const WriteRequest& request) noexcept {
  if (request.form != WriteRequest::Form::alloc) return;
  const WriteRequest::Alloc& owned = request.payload.alloc;
  owned.allocator->freeArray(std::span(owned.data, owned.len));
}

}  // namespace nimbrel::termio
