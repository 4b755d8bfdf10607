#include "config/PathJoin.h"

#include <ranges>

namespace nimbrel::config {

namespace {

// Builds the joined path in a buffer long enough for both texts.
class Joined {
 public:
  Joined(char* text, bool absolute) : text_(text), absolute_(absolute), length_(absolute ? 1 : 0), floor_(length_) {
    if (absolute) text_[0] = '/';
  }

  void add(std::string_view segment) {
    if (segment.empty() || segment == ".") return;
    if (segment != "..") return append(segment);
    if (length_ > floor_) return dropLast();
    // Only a relative path can go above where it starts.
    if (!absolute_) {
      append(segment);
      floor_ = length_;
    }
  }

  std::string_view finish() {
    if (length_ == 0) text_[length_++] = '.';
    text_[length_] = '\0';
    return {text_, length_};
  }

 private:
  void append(std::string_view segment) {
    if (length_ != 0 && text_[length_ - 1] != '/') text_[length_++] = '/';
    segment.copy(text_ + length_, segment.size());
    length_ += segment.size();
  }

  void dropLast() {
    const std::size_t slash = std::string_view(text_, length_).rfind('/');
    length_ = slash != std::string_view::npos && slash >= floor_ ? slash : floor_;
  }

  char* text_;
  bool absolute_;
  std::size_t length_;
  // What ".." cannot remove: the root, or the leading ".." of a relative path.
  std::size_t floor_;
};

}  // namespace

Result<std::string_view> joinLexically(std::string_view base, std::string_view relative,
                                       Allocator& allocator) noexcept {
  // Every byte written stands for a byte of the input, plus one separator
  // between the two, a "." and the terminating zero.
  const std::size_t capacity = base.size() + relative.size() + 3;
  auto* const text = static_cast<char*>(allocator.allocate(capacity, 1));
  if (text == nullptr) return fail(Error::OutOfMemory);
  Joined joined(text, base.starts_with('/'));
  for (const std::string_view part : {base, relative}) {
    for (const auto segment : part | std::views::split('/')) joined.add(std::string_view(segment));
  }
  return joined.finish();
}

}  // namespace nimbrel::config
