#pragma once

// How the history scan tests one file's lines: the query as a substring
// without case, or as an ICU regular expression without case. A tester is
// made once per scan and keeps its buffers from file to file. One thread.

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vorlix {

class HistoryLineTester {
 public:
  // Called with a matching line's number and text; false ends the run.
  using Found = std::function<bool(std::int64_t line, std::string_view text)>;

  // ICU's reason when the expression does not compile.
  static std::expected<HistoryLineTester, std::string> make(std::string_view query, bool regex);
  HistoryLineTester(HistoryLineTester&&) noexcept;
  HistoryLineTester& operator=(HistoryLineTester&&) noexcept;
  ~HistoryLineTester();

  // Tests every line of `text` from the offset `start`, which begins line
  // `firstLine`; a final LF ends the last line. False once `found` said so.
  bool run(std::string_view text, std::size_t start, std::int64_t firstLine, const Found& found);

 private:
  struct Substring;
  struct Expression;
  HistoryLineTester() = default;

  std::unique_ptr<Substring> substring_;
  std::unique_ptr<Expression> expression_;
};

}  // namespace vorlix
