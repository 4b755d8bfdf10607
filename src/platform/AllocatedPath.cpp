/*
 * Joins path pieces by walking them twice with joinRuns: the first walk adds up the lengths, the
 * second copies the runs into one allocation of that size plus the zero byte. Both walks must
 * yield the same runs, or the copy would not fit the memory.
 */
#include "platform/AllocatedPath.h"

namespace nimbrel::platform {

namespace {

// Hands `emit` the runs of text that make up the joined path, in order.
template <class Emit>
void joinRuns(std::initializer_list<std::string_view> pieces, Emit&& emit) {
  bool started = false;
  bool ends_with_slash = false;
  for (std::string_view piece : pieces) {
    if (piece.empty()) continue;
    if (started) {
      const bool starts_with_slash = piece.starts_with('/');
      if (ends_with_slash && starts_with_slash) piece.remove_prefix(1);
      if (!ends_with_slash && !starts_with_slash) emit("/");
    }
    emit(piece);
    started = true;
    // A piece that was nothing but the dropped slash leaves the flag set: "a/", "/", "b" gives
    // a/b, where a cleared flag would give a//b.
    ends_with_slash = piece.empty() ? ends_with_slash : piece.ends_with('/');
  }
}

}  // namespace

Result<AllocatedPath> AllocatedPath::join(Allocator& allocator,
                                          std::initializer_list<std::string_view> pieces) noexcept {
  std::size_t size = 0;
  joinRuns(pieces, [&](std::string_view run) { size += run.size(); });
  const std::span<char> text = TRY(allocator.allocArray<char>(size + 1));
  std::size_t written = 0;
  joinRuns(pieces, [&](std::string_view run) { written += run.copy(text.data() + written, run.size()); });
  text[size] = '\0';
  return AllocatedPath(allocator, text.data(), size);
}

AllocatedPath::~AllocatedPath() {
  // A moved-from path holds null and frees nothing.
  if (text_ != nullptr) allocator_->free(text_, size_ + 1, alignof(char));
}

}  // namespace nimbrel::platform
