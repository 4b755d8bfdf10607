/*
 * Checks both log forms of an errno value: the enumeration style with its dot or number wrapper,
 * and the bare symbol or number. Tables pair each value with the expected text.
 */
#include "platform/ErrnoName.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <fmt/format.h>

namespace nimbrel::platform {
namespace {

TEST(ErrnoName, PrintsTheSymbolWithoutItsE) {
  struct Case {
    int value;
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {0, ".SUCCESS", "no error has a symbol of its own"},
      {EPERM, ".PERM", "the first errno"},
      {ESRCH, ".SRCH", "the process-group kill's usual failure"},
      {EAGAIN, ".AGAIN", "EWOULDBLOCK shares its number and prints as EAGAIN"},
      {EHWPOISON, ".HWPOISON", "the last Linux errno, past the Darwin range"},
      {41, "@enumFromInt(41)", "a hole in the Linux numbering"},
      {4096, "@enumFromInt(4096)", "past every errno"},
      {-1, "@enumFromInt(-1)", "negative"},
  };
  // Both sides are formatted behind a prefix, so the text is checked as part of a longer line, and
  // the reason is printed on a mismatch.
  for (const Case& c : cases) {
    EXPECT_EQ(fmt::format("err={}", ErrnoName{c.value}), fmt::format("err={}", c.text)) << c.reason;
  }
}

TEST(ErrnoSymbol, PrintsTheBareSymbolOrTheNumber) {
  struct Case {
    int value;
    const char* text;
  };
  // The last two have no symbol and fall back to decimal.
  const Case cases[] = {
      {0, "SUCCESS"}, {ENOTTY, "NOTTY"}, {EAGAIN, "AGAIN"}, {EHWPOISON, "HWPOISON"}, {41, "41"}, {-1, "-1"},
  };
  for (const Case& c : cases) EXPECT_EQ(fmt::format("errno={}", ErrnoSymbol{c.value}), fmt::format("errno={}", c.text));
}

}  // namespace
}  // namespace nimbrel::platform
