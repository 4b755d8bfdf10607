#pragma once

// A compiled regular expression of the regular-expression library
// (Oniguruma): UTF-8, the library's default options and syntax. The library's
// header is kept out: it and the C library's <regex.h> define the same
// structure.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/Error.h"

namespace nimbrel::oni {

// Sets the library up for UTF-8, once per process; later calls give the first
// call's result. Compiling a pattern does it too. The library's error.
[[nodiscard]] Result<void> initializeLibrary() noexcept;

class Regex {
 public:
  // The library's error for a pattern it refuses (see errorFromCode).
  [[nodiscard]] static Result<Regex> compile(std::string_view pattern) noexcept;

  Regex(Regex&& other) noexcept;
  Regex& operator=(Regex&& other) noexcept;
  ~Regex();

  // Bytes of the subject, the end excluded.
  struct Match {
    std::size_t start = 0;
    std::size_t end = 0;

    constexpr bool operator==(const Match&) const = default;
  };

  // The first match starting at byte `from` or later; the bytes before it
  // still count for look-behind. The backtracking steps of the whole search
  // are limited to `retry_limit` for this call only. Mismatch when nothing
  // matches, RetryLimitInSearchOver past the limit, the library's other
  // errors, OutOfMemory when its working memory cannot be had.
  [[nodiscard]] Result<Match> search(std::string_view subject, std::size_t from,
                                     std::uint64_t retry_limit) const noexcept;

 private:
  explicit Regex(void* regex) noexcept : regex_(regex) {}

  void* regex_;  // the library's regex_t; null once moved from
};

}  // namespace nimbrel::oni
