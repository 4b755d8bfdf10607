// Reads its input as a tmux control-mode stream for a parser with a small
// byte limit (the first byte chooses it) on the heap or on an allocator that
// fails now and then (the second byte; the viewer's allocator fails alike). Every notification must format, and
// its strings must be shorter than the limit; once the parser has failed or
// ended control mode it must yield nothing more; nothing may stay allocated.
// Every notification also goes to a viewer, whose actions must format and
// whose panes must be, after each, exactly the leaves of its windows'
// layouts, in the order they first appear.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "DiscardLog.h"
#include "FuzzAllocator.h"
#include "terminal/tmux/control/StreamParser.h"
#include "terminal/tmux/viewer/Viewer.h"

namespace nimbrel::terminal::tmux::control {
namespace {

using fuzzing::FuzzAllocator;

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "tmux_control_fuzz: %s\n", what);
  std::abort();
}

volatile unsigned char sink;

// Reads every byte of the strings and checks their lengths.
struct Touch {
  std::size_t max_bytes;

  void text(std::string_view s) const {
    require(s.size() < max_bytes, "a string as long as the limit");
    for (const char c : s) sink = sink + static_cast<unsigned char>(c);
  }
  void operator()(const BlockEnd& n) const { text(n.data); }
  void operator()(const BlockErr& n) const { text(n.data); }
  void operator()(const Output& n) const { text(n.data); }
  void operator()(const SessionChanged& n) const { text(n.name); }
  void operator()(const LayoutChange& n) const {
    text(n.layout);
    text(n.visible_layout);
    text(n.raw_flags);
  }
  void operator()(const WindowRenamed& n) const { text(n.name); }
  void operator()(const ClientDetached& n) const { text(n.client); }
  void operator()(const ClientSessionChanged& n) const {
    text(n.client);
    text(n.name);
  }
  void operator()(const Enter&) const { require(false, "the parser made an enter"); }
  void operator()(const Exit&) const {}
  void operator()(const SessionsChanged&) const {}
  void operator()(const WindowAdd&) const {}
  void operator()(const WindowPaneChanged&) const {}
};

void collectLeaves(const Layout& cell, std::vector<std::uint64_t>& ids) {
  if (const auto* pane = std::get_if<Layout::Pane>(&cell.content)) {
    if (std::find(ids.begin(), ids.end(), pane->id) == ids.end()) ids.push_back(pane->id);
    return;
  }
  std::span<const Layout> children;
  if (const auto* row = std::get_if<Layout::Horizontal>(&cell.content)) children = row->children;
  if (const auto* column = std::get_if<Layout::Vertical>(&cell.content)) children = column->children;
  for (const Layout& child : children) collectLeaves(child, ids);
}

void checkPanes(const viewer::Viewer& viewer) {
  std::vector<std::uint64_t> leaves;
  for (const viewer::Window& window : viewer.windows()) collectLeaves(window.layout, leaves);
  std::vector<std::uint64_t> panes;
  for (const viewer::Pane* pane : viewer.panes()) panes.push_back(pane->id);
  require(panes == leaves, "panes that are not the layouts' leaves");
}

void view(viewer::Viewer& viewer, const Notification& notification) {
  for (const viewer::Action& action : viewer.next(notification)) {
    input::CountingWriter counter;
    require(bool(action.format(counter)), "an action's text form that fails");
  }
  checkPanes(viewer);
}

void run(std::span<const std::uint8_t> input, std::size_t max_bytes, FuzzAllocator& alloc,
         FuzzAllocator& viewer_alloc) {
  Result<StreamParser> parser = StreamParser::init(alloc, max_bytes);
  if (!parser) return;
  Result<viewer::ViewerPtr> viewer = viewer::Viewer::create(viewer_alloc);
  bool over = false;
  for (const std::uint8_t byte : input) {
    const Result<std::optional<Notification>> put = parser->put(byte);
    if (over) {
      require(put && !*put, "a parser that ended yields more");
      continue;
    }
    if (!put || (*put && std::holds_alternative<Exit>((*put)->payload))) {
      require(parser->state() == StreamParser::State::broken, "an ended parser that is not broken");
      require(alloc.live_bytes == 0, "a broken parser keeps its buffer");
      over = true;
    }
    if (!put || !*put) continue;
    std::visit(Touch{max_bytes}, (*put)->payload);
    input::CountingWriter counter;
    require(bool((*put)->format(counter)), "a text form that fails");
    if (viewer) view(**viewer, **put);
  }
}

}  // namespace
}  // namespace nimbrel::terminal::tmux::control

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nimbrel::fuzzing::discardLogLines();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nimbrel::terminal::tmux::control;
  if (size < 2) return 0;
  const std::size_t max_bytes = data[0] % 64;
  const unsigned failure_period = data[1] % 4 == 0 ? 1 + data[1] / 4 % 8 : 0;
  FuzzAllocator alloc(failure_period);
  FuzzAllocator viewer_alloc(failure_period);
  run({data + 2, size - 2}, max_bytes, alloc, viewer_alloc);
  require(alloc.live_bytes == 0 && viewer_alloc.live_bytes == 0, "memory held after release");
  return 0;
}
