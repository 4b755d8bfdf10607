/*
 * Pins down which texts parseWindowDecoration accepts and that it agrees with enumName. One table
 * lists literal texts with their results, a missing text among them; a second test walks the
 * enumerators and reads each name back.
 */
#include "config/WindowDecoration.h"

#include <gtest/gtest.h>

namespace nimbrel::config {
namespace {

TEST(WindowDecoration, ReadsNamesAndBooleanWords) {
  // Matching is exact in case: "T" reads as auto_, while "Auto" and "False" are InvalidValue.
  const struct {
    std::optional<std::string_view> text;
    Result<WindowDecoration> expected;
  } cases[] = {
      {"auto", WindowDecoration::auto_},     {"client", WindowDecoration::client},
      {"server", WindowDecoration::server},  {"none", WindowDecoration::none},
      {"true", WindowDecoration::auto_},     {"T", WindowDecoration::auto_},
      {"1", WindowDecoration::auto_},        {"false", WindowDecoration::none},
      {"f", WindowDecoration::none},         {"0", WindowDecoration::none},
      {std::nullopt, WindowDecoration::auto_}, {"False", fail(Error::InvalidValue)},
      {"Auto", fail(Error::InvalidValue)},   {"", fail(Error::InvalidValue)},
  };
  for (const auto& c : cases) EXPECT_EQ(parseWindowDecoration(c.text), c.expected) << c.text.value_or("(none)");
}

TEST(WindowDecoration, EveryValueReadsBackFromItsName) {
  for (const WindowDecoration value : input::enumValues<WindowDecoration>()) {
    EXPECT_EQ(parseWindowDecoration(input::enumName(value)), value);
  }
  // The enumerator ends in an underscore because auto is a keyword; the text form must not.
  EXPECT_EQ(input::enumName(WindowDecoration::auto_), "auto");
}

}  // namespace
}  // namespace nimbrel::config
