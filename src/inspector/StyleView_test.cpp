#include "inspector/StyleView.h"

#include <gtest/gtest.h>

#include "inspector/TestFrame.h"

namespace nimbrel::inspector {
namespace {

using testing::TestFrame;

TEST(StyleView, Probe) {
  TestFrame frame;
  terminal::Style style;
  style.flags.set(terminal::Style::Flag::italic, true);
  const std::string log = frame.frame([&] { renderStyle(style, nullptr); });
  std::printf("[%s]\n", log.c_str());
}

}  // namespace
}  // namespace nimbrel::inspector
