/*
 * Keeps a link's URI and explicit id in one buffer from the caller's allocator. copy() fills the
 * buffer, a move hands it over and leaves the source with none, and release() gives it back to the
 * allocator, which must therefore outlive the record.
 */
#include "terminal/CursorHyperlink.h"

#include <cstring>
#include <utility>

namespace nimbrel::terminal {

Result<CursorHyperlink> CursorHyperlink::copy(Allocator& allocator, std::string_view uri,
                                              const HyperlinkId& id) noexcept {
  const auto* explicit_id = std::get_if<std::string_view>(&id);
  const std::size_t id_len = explicit_id != nullptr ? explicit_id->size() : 0;
  char* bytes = nullptr;
  // With no bytes to keep, nothing is allocated; explicit_ still tells an empty explicit id from a
  // number.
  if (uri.size() + id_len != 0) {
    bytes = static_cast<char*>(allocator.allocate(uri.size() + id_len, 1));
    if (bytes == nullptr) return fail(Error::OutOfMemory);
    if (!uri.empty()) std::memcpy(bytes, uri.data(), uri.size());
    if (id_len != 0) std::memcpy(bytes + uri.size(), explicit_id->data(), id_len);
  }
  const auto* implicit_id = std::get_if<std::uint32_t>(&id);
  return CursorHyperlink(allocator, bytes, uri.size(), id_len, implicit_id != nullptr ? *implicit_id : 0,
                         explicit_id != nullptr);
}

CursorHyperlink::CursorHyperlink(CursorHyperlink&& other) noexcept
    : allocator_(other.allocator_),
      bytes_(std::exchange(other.bytes_, nullptr)),
      uri_len_(std::exchange(other.uri_len_, 0)),
      id_len_(std::exchange(other.id_len_, 0)),
      implicit_id_(other.implicit_id_),
      explicit_(other.explicit_) {}

CursorHyperlink& CursorHyperlink::operator=(CursorHyperlink&& other) noexcept {
  if (this != &other) {
    // Has to come first: freeing needs the old allocator and both old lengths, which the next
    // lines overwrite.
    release();
    allocator_ = other.allocator_;
    bytes_ = std::exchange(other.bytes_, nullptr);
    uri_len_ = std::exchange(other.uri_len_, 0);
    id_len_ = std::exchange(other.id_len_, 0);
    implicit_id_ = other.implicit_id_;
    explicit_ = other.explicit_;
  }
  return *this;
}

CursorHyperlink::~CursorHyperlink() { release(); }

void CursorHyperlink::release() noexcept {
  if (bytes_ != nullptr) allocator_->free(bytes_, uri_len_ + id_len_, 1);
  bytes_ = nullptr;
}

// With a 20-byte URI and a 3-byte explicit id, the view covers bytes 20 to 22 of the buffer and is
// valid only as long as the buffer.
HyperlinkId CursorHyperlink::id() const noexcept {
  if (explicit_) return std::string_view(bytes_ + uri_len_, id_len_);
  return implicit_id_;
}

}  // namespace nimbrel::terminal
