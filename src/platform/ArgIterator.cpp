#include "platform/ArgIterator.h"

#include <algorithm>
#include <cstring>

#include "platform/ProcessArguments.h"

namespace nimbrel::platform {

Result<ArgIterator> ArgIterator::init(Allocator& allocator, std::span<const char* const> words) noexcept {
  std::size_t capacity = 0;
  for (const char* const word : words) capacity = std::max(capacity, std::strlen(word));
  const std::span<char> buffer = TRY(allocator.allocArray<char>(capacity + 1));
  buffer[capacity] = '\0';
  ArgIterator iterator(allocator, words, buffer);
  // The program path is passed over without being counted.
  if (!words.empty()) ++iterator.next_index_;
  return iterator;
}

ArgIterator::~ArgIterator() {
  if (buffer_.data() != nullptr) allocator_->freeArray(buffer_);
}

std::optional<std::string_view> ArgIterator::next() noexcept {
  if (next_index_ == arguments_.size()) return std::nullopt;
  // The system's words are already bytes with a zero at the end: copying is
  // the whole conversion, and the buffer fits every one of them.
  const std::string_view word = arguments_[next_index_++];
  word.copy(buffer_.data(), word.size());
  buffer_[word.size()] = '\0';
  ++handed_out_;
  return std::string_view(buffer_.data(), word.size());
}

Result<ArgIterator> argsFromProcessInfo(Allocator& allocator) noexcept {
  return ArgIterator::init(allocator, processArguments());
}

}  // namespace nimbrel::platform
