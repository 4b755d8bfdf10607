// Reads its input as a tmux layout string: as it is, or (first byte odd) as
// the body after a checksum computed for it, so that the parse goes past the
// checksum. The allocator fails now and then when the first byte says so. A
// tree must keep the bounds (nesting, list sizes, pane sizes), write back to a
// string that parses to the same tree, and free everything it took.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzAllocator.h"
#include "terminal/tmux/TestLayouts.h"

namespace nimbrel::terminal::tmux {
namespace {

using fuzzing::FuzzAllocator;

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "tmux_layout_fuzz: %s\n", what);
  std::abort();
}

void checkBounds(const Layout& cell, std::size_t depth) {
  require(depth <= Layout::max_depth, "lists nested too deep");
  if (const auto* pane = std::get_if<Layout::Pane>(&cell.content)) {
    (void)pane;
    require(cell.width >= 1 && cell.width <= Layout::max_pane_size, "a pane's width out of range");
    require(cell.height >= 1 && cell.height <= Layout::max_pane_size, "a pane's height out of range");
    return;
  }
  const auto* row = std::get_if<Layout::Horizontal>(&cell.content);
  const std::span<Layout> children = row != nullptr ? row->children : std::get<Layout::Vertical>(cell.content).children;
  require(!children.empty() && children.size() <= Layout::max_children, "a list of the wrong size");
  for (const Layout& child : children) checkBounds(child, depth + 1);
}

}  // namespace
}  // namespace nimbrel::terminal::tmux

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nimbrel::terminal::tmux;
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string text = data[0] % 2 == 1 ? testing::withChecksum(input) : std::string(input);
  FuzzAllocator alloc(data[0] % 4 == 2 ? 1 + data[0] / 4 % 8 : 0);
  nimbrel::Result<Layout> layout = Layout::parseWithChecksum(alloc, text);
  if (layout) {
    checkBounds(*layout, 0);
    const std::string written = testing::layoutString(*layout);
    nimbrel::Result<Layout> again = Layout::parseWithChecksum(nimbrel::heapAllocator(), written);
    require(again && testing::layoutString(*again) == written, "a tree that does not write back");
    again->release(nimbrel::heapAllocator());
    layout->release(alloc);
  }
  require(alloc.live_bytes == 0, "memory held after release");
  return 0;
}
