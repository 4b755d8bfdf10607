#include "inspector/VtEventText.h"

#include <gtest/gtest.h>

#include "base/Arena.h"

namespace nimbrel::inspector {
namespace {

using Action = terminal::Parser::Action;

// The texts of actions the stream never records, or records only through
// rare paths; the common ones are checked from bytes in VtRecorder_test.cpp.
TEST(VtEventText, PrintAndExecuteTexts) {
  const std::pair<Action, std::string_view> cases[] = {
      {Action::print(U'a'), "'a' (U+61)"},
      {Action::print(U'\u4e2d'), "'\u4e2d' (U+4E2D)"},
      {Action::print(U'\U0001F600'), "'\U0001F600' (U+1F600)"},
      {Action::print(char32_t(0xD800)), "'\uFFFD' (U+D800)"},
      {Action::execute(0x00), "NUL (0x0)"},
      {Action::execute(0x0F), "SI (0xF)"},
      {Action::execute(0x0D), "CR (0xD)"},
      {Action::execute(0x10), "? (0x10)"},
      {Action::execute(0x9B), "? (0x9B)"},
  };
  config::Arena arena;
  for (const auto& [action, text] : cases) {
    const Result<std::string_view> described = describeAction(arena, action);
    ASSERT_TRUE(described);
    EXPECT_EQ(*described, text);
    EXPECT_EQ(described->data()[described->size()], '\0');
  }
}

}  // namespace
}  // namespace nimbrel::inspector
