/*
 * Checks how NIMBREL_LOG text becomes destination bits, and how those bits map to the two flags. A
 * table of values runs through parseLogDestinations, each row with standard error alone as the
 * current value. Nothing here touches the process-wide value, so the tests need no set-up or
 * clean-up.
 */
#include "platform/log/LogDestinations.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace nimbrel {
namespace {

// The opposite of the defaults in both bits: a result of 0b01 from an unset value shows that
// `current` was kept, while 0b10 shows a fall back to the defaults.
constexpr LogDestinations stderr_only{.stderr_ = true, .journal = false};

struct ParseCase {
  // nullopt stands for an unset variable, which differs from an empty string: the first keeps
  // `current`, the second gives the defaults.
  std::optional<std::string_view> value;
  std::uint8_t expected_bits;  // bit 0 stderr, bit 1 the journal
  std::string_view reason;
};

TEST(LogDestinations, ParsesNimbrelLog) {
  const ParseCase cases[] = {
      {std::nullopt, 0b01, "unset keeps the current value"},
      {"stderr", 0b11, "a token switches on over the defaults"},
      {"no-macos", 0b00, "a no- token switches off"},
      {"macos", 0b10, "the defaults spelt out"},
      {" stderr , no-macos ", 0b01, "spaces around tokens are trimmed"},
      {"\tstderr\t,\tmacos", 0b11, "so are tabs"},
      {"stderr,no-stderr", 0b10, "a later token wins"},
      {"no-macos,macos,no-macos", 0b00, "the last of several wins"},
      {"stderr,foo", 0b10, "an unknown token gives the defaults"},
      {"no-stderr,stderr,", 0b10, "so does a trailing empty token"},
      {",stderr", 0b10, "and a leading one"},
      {"", 0b10, "an empty value is one empty token"},
      {"   ", 0b10, "and so is a blank one"},
      {"no-", 0b10, "a prefix names nothing"},
      {"no- stderr", 0b10, "blanks only go at the token's ends"},
      {"no-no-stderr", 0b10, "one prefix only"},
      {"STDERR", 0b10, "tokens are case-sensitive"},
      {"1", 0b11, "boolean words turn both on"},
      {"t", 0b11, ""},
      {"T", 0b11, ""},
      {"true", 0b11, ""},
      {"0", 0b00, "or both off"},
      {"f", 0b00, ""},
      {"F", 0b00, ""},
      {"false", 0b00, ""},
      {"TRUE", 0b10, "not a boolean word, and an unknown token"},
      {" true", 0b10, "boolean words are matched exactly"},
      {"true,stderr", 0b10, "a boolean word is no token"},
  };
  for (const auto& [value, expected_bits, reason] : cases) {
    // Comparing packed bits checks both flags at once; the streamed text tells which row failed.
    EXPECT_EQ(parseLogDestinations(value, stderr_only).bits(), expected_bits)
        << "NIMBREL_LOG=\"" << value.value_or("(unset)") << "\": " << reason;
  }
}

TEST(LogDestinations, DefaultsToTheSystemLogOnlyAsByteTwo) {
  EXPECT_EQ(LogDestinations{}.bits(), 2);
  // Bit 0 alone decodes to standard error on and journal off.
  EXPECT_EQ(LogDestinations::fromBits(1), stderr_only);
}

}  // namespace
}  // namespace nimbrel
