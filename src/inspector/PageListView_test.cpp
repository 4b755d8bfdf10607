#include "inspector/PageListView.h"

#include <gtest/gtest.h>

#include "inspector/TestFrame.h"
#include "terminal/TestStream.h"

namespace nimbrel::inspector {
namespace {

using testing::TestFrame;

TEST(PageListView, Probe) {
  terminal::StreamTerminal term(10, 4);
  term.feed("a b\r\n  \r\n\x1b[41m\x1b[2K\x1b[m\r\nxy\r\x1b[K\x1b[1mA\x1b[3mB\x1b]8;;http://x\x1b\\L\x1b]8;;\x1b\\");
  TestFrame frame;
  const std::string log = frame.frame([&] { renderPageList(term.screen().pages); }, 1);
  std::printf("[%s]\n", log.c_str());
}

}  // namespace
}  // namespace nimbrel::inspector
