/*
 * Formats values from both forms of enumText, the one for a named enumeration and the one for a
 * table of names.
 */
#include "base/EnumText.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <fmt/format.h>

namespace nimbrel {
namespace {

#define NIMBREL_TEST_SIGNALS(X) X(red) X(amber) X(green)
NIMBREL_NAMED_ENUM(Signal, std::uint8_t, NIMBREL_TEST_SIGNALS)

constexpr std::array<std::string_view, 4> holes{"first", "", "third"};

TEST(EnumText, NamesAValueWithADotAndAnUnnamedOneByItsNumber) {
  struct Case {
    EnumText value;
    const char* text;
  };
  // Signal has three names, so 3 and 255 have none. The table lacks a name in two ways: entry 1 is
  // empty, and 4 is past its four entries.
  const Case cases[] = {
      {enumText(Signal::red), ".red"},
      {enumText(Signal::green), ".green"},
      {enumText(Signal(3)), "@enumFromInt(3)"},
      {enumText(Signal(255)), "@enumFromInt(255)"},
      {enumText(holes, 0), ".first"},
      {enumText(holes, 1), "@enumFromInt(1)"},
      {enumText(holes, 4), "@enumFromInt(4)"},
  };
  for (const Case& c : cases) EXPECT_EQ(fmt::format("{}", c.value), c.text);
}

}  // namespace
}  // namespace nimbrel
