/*
 * Finds a needle by jumping between places where its first byte occurs in either case, one memchr
 * cursor per case, and compares the remaining bytes only there.
 */
#include "surface/search/CaselessFind.h"

#include <algorithm>
#include <cstring>

namespace nimbrel::surface::search {

bool equalIgnoringCase(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  }
  return true;
}

namespace {

// The next position of one byte value, found with memchr and kept until the
// scan passes it, so text full of one case of a letter is read once.
class NextByte {
 public:
  NextByte(char value, const char* end) noexcept : value_(value), end_(end) {}
  const char* from(const char* p) noexcept {
    if (found_ == nullptr || found_ < p) {
      found_ = static_cast<const char*>(std::memchr(p, value_, std::size_t(end_ - p)));
      // With no occurrence left, the end is kept as the answer, so later calls return it without
      // another memchr.
      if (found_ == nullptr) found_ = end_;
    }
    return found_;
  }

 private:
  char value_;
  const char* end_;
  const char* found_ = nullptr;
};

}  // namespace

std::optional<std::size_t> findIgnoringCase(std::span<const char> haystack, std::string_view lowered_needle) noexcept {
  const std::size_t n = lowered_needle.size();
  if (n == 0 || haystack.size() < n) return std::nullopt;
  const char* const begin = haystack.data();
  // One past the last start that leaves room for the needle: 10 bytes and a needle of 3 give 8, so
  // starts 0 to 7 are tried.
  const char* const last_start = begin + (haystack.size() - n) + 1;
  const char lower = lowered_needle[0];
  // For a first byte that is no letter, both cursors look for the same value.
  const char upper = lower >= 'a' && lower <= 'z' ? char(lower - 'a' + 'A') : lower;
  NextByte next_lower(lower, last_start);
  NextByte next_upper(upper, last_start);
  for (const char* p = begin; p < last_start; ++p) {
    p = std::min(next_lower.from(p), next_upper.from(p));
    if (p == last_start) break;
    std::size_t i = 1;
    while (i < n && asciiLower(p[i]) == lowered_needle[i]) ++i;
    if (i == n) return std::size_t(p - begin);
  }
  return std::nullopt;
}

}  // namespace nimbrel::surface::search
