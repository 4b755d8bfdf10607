#pragma once

// An ICU regular expression over UTF-16 text, with its ranges in UTF-16
// code units. The compiled pattern is shared read-only: every search works
// on a clone of it, since one ICU matcher is not to be used from two
// threads at once, so one IcuRegex may serve any number of threads.
//
//   const std::optional<IcuRegex> digits = IcuRegex::compile("[0-9]+");
//   const IcuRegex::Matches found = digits->findAll(toUtf16("a1b22"));
//   // found.matches: {1,1} and {3,2}

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct URegularExpression;

namespace vorlix {

struct Utf16Range {
  std::int32_t location = 0;
  std::int32_t length = 0;

  std::int32_t end() const { return location + length; }
  friend bool operator==(const Utf16Range&, const Utf16Range&) = default;
};

// UTF-8 as UTF-16 and back; an ill-formed sequence becomes U+FFFD.
std::u16string toUtf16(std::string_view utf8);
std::string toUtf8(std::u16string_view utf16);

class IcuRegex {
 public:
  // ICU's flags, which the pattern may also set inline ("(?im)").
  enum Flag : std::uint32_t {
    caseInsensitive = 2,
    multiline = 8,
    dotAll = 32,
  };

  struct Options {
    std::uint32_t flags = 0;
    // Steps of ICU's match engine (about a millisecond each) one search may
    // take; 0 is no limit.
    std::int32_t timeLimit = 0;
  };

  // One match: the whole match first, then each capture group, none for a
  // group that took no part in it.
  struct Match {
    std::vector<std::optional<Utf16Range>> groups;

    const Utf16Range& range() const { return *groups.front(); }
    // None when the pattern has no such group or it did not take part.
    std::optional<Utf16Range> group(std::size_t number) const {
      return number < groups.size() ? groups[number] : std::nullopt;
    }
  };

  enum class Failure { timeLimit, other };

  // What a search found before it ended, and why it ended early, if it did.
  struct Matches {
    std::vector<Match> matches;
    std::optional<Failure> failure;
  };

  // None when ICU refuses the pattern.
  static std::optional<IcuRegex> compile(std::string_view pattern, Options options);
  static std::optional<IcuRegex> compile(std::string_view pattern);

  IcuRegex(IcuRegex&&) noexcept;
  IcuRegex& operator=(IcuRegex&&) noexcept;
  ~IcuRegex();

  std::int32_t groupCount() const;

  // The first match at or after `from`.
  std::optional<Match> findFirst(std::u16string_view text, std::int32_t from = 0) const;
  // The match that starts exactly at `position`, if any; look-behinds see
  // the text before it.
  std::optional<Match> matchAt(std::u16string_view text, std::int32_t position) const;
  // Every match, none overlapping, in order.
  Matches findAll(std::u16string_view text) const;
  // Each match replaced by `replacement` as it stands ("$1" is no reference).
  std::u16string replaceAll(std::u16string_view text, std::u16string_view replacement) const;

 private:
  struct Close {
    void operator()(URegularExpression* regex) const;
  };
  using Handle = std::unique_ptr<URegularExpression, Close>;

  explicit IcuRegex(Handle compiled, std::int32_t timeLimit);
  // A matcher of its own over `text`, or none when ICU cannot make one.
  Handle matcher(std::u16string_view text) const;
  // The first match at or after `position`, or with `anchored` only one
  // that starts there.
  std::optional<Match> matchFrom(std::u16string_view text, std::int32_t position, bool anchored) const;

  Handle compiled_;
  std::int32_t time_limit_ = 0;
};

}  // namespace vorlix
