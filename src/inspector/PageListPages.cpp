// The pages, newest first: a summary line per page and, opened, its managed
// memory and the tables of its styles, hyperlinks and rows.

#include <imgui.h>

#include <array>
#include <cstdio>

#include "inspector/PageListSections.h"
#include "inspector/Widgets.h"

namespace nimbrel::inspector::page_list {
namespace {

using terminal::Page;
using terminal::PageList;
using terminal::point::Tag;

// The pages that hold the active area's and the viewport's top rows.
struct TopPages {
  // Both are compared by address with the node being drawn. They can be the same page, which then
  // carries both labels.
  const PageList::Node* active;
  const PageList::Node* viewport;
};

// Stops at the first dirty row, but a page without one has all its rows read, in each frame that
// draws its summary.
bool anyRowDirty(const Page& page) {
  for (std::size_t y = 0; y < page.size.rows; ++y) {
    if (page.getRow(y).dirty()) return true;
  }
  return false;
}

// The summary drawn on the page's tree node line.
void pageSummary(const PageList::Node& node, std::uint64_t first_row, const TopPages& tops, ImVec2 node_min,
                 float node_height) {
  const Page& page = node.page;
  // Moves the cursor back onto the tree node's line, 170 pixels from its left edge to clear the
  // label, and centres the text vertically. A node 20 high with text 14 high starts the text 3
  // below the top.
  ImGui::SetCursorScreenPos(
      {node_min.x + 170.0F, node_min.y + (node_height - ImGui::GetTextLineHeight()) * 0.5F});
  ImGui::TextDisabled("%dc x %dr", int(page.size.cols), int(page.size.rows));
  ImGui::SameLine();
  // Both ends are included: a page of 30 rows whose first is 70 shows "rows 70..99".
  ImGui::Text("rows %d..%d", int(first_row), int(first_row + page.size.rows - 1));
  if (&node == tops.active) {
    ImGui::SameLine();
    ImGui::TextColored(widgets::color::green, "active");
  }
  if (&node == tops.viewport) {
    ImGui::SameLine();
    ImGui::TextColored(widgets::color::blue, "viewport");
  }
  // The page's own flag is tested first, which spares the scan of its rows when it is set.
  if (page.dirty || anyRowDirty(page)) {
    ImGui::SameLine();
    ImGui::TextColored(widgets::color::red, "dirty");
  }
}

// Must be called inside a table of at least four columns, such as "##managed" below.
void managedRow(const char* resource, const char* help, std::uint64_t used, std::uint64_t capacity) {
  ImGui::TableNextRow();
  ImGui::TableSetColumnIndex(0);
  ImGui::TextUnformatted(resource);
  ImGui::TableSetColumnIndex(1);
  widgets::helpMarker(help);
  ImGui::TableSetColumnIndex(2);
  ImGui::Text("%d", int(used));
  ImGui::TableSetColumnIndex(3);
  ImGui::Text("%d", int(capacity));
}

void renderManagedMemory(const Page& page) {
  widgets::separatorText("Managed Memory");
  if (widgets::beginInfoTable("##overview")) {
    widgets::infoRow("Memory Size",
                     "Memory allocated for this page. Note the backing memory may be a larger allocation from which "
                     "this page uses a portion.",
                     "%d KiB", kibibytes(page.memory.size()));
    ImGui::EndTable();
  }
  // BeginTable returns false when the table is not visible. EndTable must then not be called, so
  // the function leaves here.
  if (!ImGui::BeginTable("##managed", 4, widgets::info_table_flags)) return;
  for (const char* column : {"Resource", "", "Used", "Capacity"}) {
    ImGui::TableSetupColumn(column, ImGuiTableColumnFlags_WidthFixed);
  }
  ImGui::TableHeadersRow();
  const std::byte* base = page.memory.data();
  // Each bitmap word covers 64 chunks of 32 bytes; a set bit is a free chunk.
  const std::uint64_t string_bytes = std::uint64_t(page.string_alloc.bitmapCount()) * 2048;
  // Use is counted in whole chunks. Two bitmap words cover 4096 bytes; with 100 chunks free, 3200
  // of them are unused and 896 are shown as used.
  const std::uint64_t free_string_bytes = page.string_alloc.freeChunks(base) * 32;
  managedRow("Columns", "Number of columns in the terminal grid.", page.size.cols, page.capacity.cols);
  managedRow("Rows", "Number of rows in this page.", page.size.rows, page.capacity.rows);
  managedRow("Styles", "Unique text styles (colors, attributes) currently in use.", page.styles.count(),
             page.styles.layout().cap);
  managedRow("Graphemes", "Extended grapheme clusters for multi-codepoint characters.",
             page.grapheme_map.header(base).count, page.grapheme_map.header(base).capacity);
  managedRow("Strings (bytes)", "String storage for hyperlink URIs and other text data.",
             string_bytes - free_string_bytes, string_bytes);
  managedRow("Hyperlink Map", "Maps cell positions to hyperlink IDs.", page.hyperlink_map.header(base).count,
             page.hyperlink_map.header(base).capacity);
  managedRow("Hyperlink IDs", "Unique hyperlink definitions (URI + optional ID).", page.hyperlink_set.count(),
             page.hyperlink_set.layout().cap);
  ImGui::EndTable();
}

void renderPage(const PageList::Node& node, int index, std::uint64_t first_row, const TopPages& tops) {
  // The tables inside have the same names on every page, so the index on the id stack is what
  // keeps their state apart.
  ImGui::PushID(index);
  std::array<char, 160> label{};
  // snprintf returns the length the full text needs, so a result of 160 or more means it was cut
  // off, and the bare word replaces it.
  if (std::snprintf(label.data(), label.size(), "Page %d", index) >= int(label.size())) {
    std::snprintf(label.data(), label.size(), "Page");
  }
  // The node spans the full width, so a click anywhere on the line opens it. The overlap flag
  // allows the summary to be placed on top.
  const bool open = ImGui::TreeNodeEx(label.data(), ImGuiTreeNodeFlags_AllowItemOverlap |
                                                        ImGuiTreeNodeFlags_FramePadding |
                                                        ImGuiTreeNodeFlags_SpanFullWidth);
  // The rectangle is that of the last item, so it must be read before pageSummary draws anything
  // else.
  const ImVec2 node_min = ImGui::GetItemRectMin();
  const float node_height = ImGui::GetItemRectSize().y;
  // Drawn for closed pages too; the costlier tables below are built just for an opened one.
  pageSummary(node, first_row, tops, node_min, node_height);
  if (open) {
    renderManagedMemory(node.page);
    renderPageStyles(node.page);
    renderPageHyperlinks(node.page);
    renderPageRows(node.page);
    ImGui::TreePop();
  }
  ImGui::PopID();
}

}  // namespace

void renderPages(const PageList& list) {
  if (!ImGui::CollapsingHeader("Pages", ImGuiTreeNodeFlags_DefaultOpen)) return;
  widgets::helpMarker(
      "Pages are shown most-recent first. Each page holds a grid of rows/cells plus metadata tables for styles, "
      "graphemes, strings, and hyperlinks.");
  if (list.last == nullptr) return;
  const TopPages tops{list.topLeftPin(Tag::active).node, list.topLeftPin(Tag::viewport).node};
  const int count = int(pageCount(list));
  // Starts one past the newest row and goes down by each page's rows before that page is drawn.
  // For pages of 50, 50 and 20 rows, oldest first, the total is 120 and the first rows come out as
  // 100, 50 and 0.
  std::uint64_t row = list.total_rows;
  int k = 0;
  for (const PageList::Node* node = list.last; node != nullptr; node = node->prev, ++k) {
    row -= node->page.size.rows;
    // Pages are numbered from the oldest, so three pages are drawn as 2, 1, 0. A page added at the
    // end leaves the other numbers as they are, and with them which pages are open, since the
    // index is part of their ids.
    renderPage(*node, count - 1 - k, row, tops);
  }
}

}  // namespace nimbrel::inspector::page_list
