/*
 * Passes one owned block between handles: a move nulls the source's pointer, which release checks,
 * so each block is freed once.
 */
#include "base/AllocatedText.h"

#include <utility>

#include "base/Arena.h"

namespace nimbrel {

Result<AllocatedText> AllocatedText::copy(Allocator& allocator, std::string_view text) noexcept {
  return AllocatedText(allocator, TRY(config::copyText(allocator, text)));
}

AllocatedText::AllocatedText(AllocatedText&& other) noexcept
    : allocator_(other.allocator_), text_(std::exchange(other.text_, nullptr)), size_(std::exchange(other.size_, 0)) {}

AllocatedText& AllocatedText::operator=(AllocatedText&& other) noexcept {
  if (this != &other) {
    // The old block must go back to its own allocator before allocator_ is overwritten.
    release();
    allocator_ = other.allocator_;
    text_ = std::exchange(other.text_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

void AllocatedText::release() noexcept {
  if (text_ == nullptr) return;
  // A 5-character text is freed as 6 bytes, matching its allocation.
  allocator_->free(const_cast<char*>(text_), size_ + 1, 1);
  text_ = nullptr;
}

}  // namespace nimbrel
