#pragma once

// Layout strings for tests: a tree written back out as tmux writes it, and a
// body with its checksum in front.

#include <fmt/core.h>

#include <string>
#include <string_view>

#include "terminal/tmux/Layout.h"

namespace nimbrel::terminal::tmux::testing {

inline std::string withChecksum(std::string_view body) {
  return fmt::format("{:04x},{}", Layout::checksum(body), body);
}

inline void writeCell(std::string& out, const Layout& cell) {
  out += fmt::format("{}x{},{},{}", cell.width, cell.height, cell.x, cell.y);
  const auto writeChildren = [&out](std::span<const Layout> children, char opening, char closing) {
    out += opening;
    for (std::size_t i = 0; i < children.size(); ++i) {
      if (i != 0) out += ',';
      writeCell(out, children[i]);
    }
    out += closing;
  };
  if (const auto* pane = std::get_if<Layout::Pane>(&cell.content)) out += fmt::format(",{}", pane->id);
  if (const auto* row = std::get_if<Layout::Horizontal>(&cell.content)) writeChildren(row->children, '{', '}');
  if (const auto* column = std::get_if<Layout::Vertical>(&cell.content)) writeChildren(column->children, '[', ']');
}

// The whole string, checksum first.
inline std::string layoutString(const Layout& root) {
  std::string body;
  writeCell(body, root);
  return withChecksum(body);
}

}  // namespace nimbrel::terminal::tmux::testing
