/*
 * Draws the page list window from top to bottom and holds the helpers that its sections share.
 * renderPageList runs the sections in a fixed order on one list, and the scrollbar section may
 * scroll that list midway, so the summary shows the state before a drag and the later sections the
 * state after it. Page counts, pin counts and screen rows are found by walking the linked nodes
 * anew on each call.
 */
#include "inspector/PageListView.h"

#include <imgui.h>

#include "inspector/PageListSections.h"
#include "inspector/Widgets.h"

namespace nimbrel::inspector {

const char* viewportName(terminal::PageList::Viewport viewport) noexcept {
  switch (viewport) {
    case terminal::PageList::Viewport::active:
      return "active";
    case terminal::PageList::Viewport::top:
      return "top";
    case terminal::PageList::Viewport::pin:
      return "pin";
  }
  // Reached only by a value that is none of the enumerators.
  return "";
}

namespace page_list {
namespace {

std::size_t trackedPinCount(const terminal::PageList& list) {
  std::size_t count = 0;
  forEachTrackedPin(list, [&](const terminal::Pin&) { ++count; });
  return count;
}

}  // namespace

std::size_t pageCount(const terminal::PageList& list) {
  std::size_t count = 0;
  for (const terminal::PageList::Node* node = list.first; node != nullptr; node = node->next) ++count;
  return count;
}

std::optional<std::uint64_t> screenRow(const terminal::PageList& list, const terminal::Pin& pin) {
  std::uint64_t rows_before = 0;
  for (const terminal::PageList::Node* node = list.first; node != nullptr; node = node->next) {
    // With pages of 4 rows and 1 row, a pin at y = 0 in the second page gives 4. The pin's y is
    // not checked against the page's size.
    if (node == pin.node) return rows_before + pin.y;
    rows_before += node->page.size.rows;
  }
  return std::nullopt;
}

void renderOverview(const terminal::PageList& list) {
  if (!ImGui::CollapsingHeader("Overview", ImGuiTreeNodeFlags_DefaultOpen)) return;
  if (!widgets::beginInfoTable("pagelist_summary")) return;
  widgets::infoRow("Active Grid", "Active viewport size in columns x rows.", "%dc x %dr", int(list.cols),
                   int(list.rows));
  // The figures are cast to int because the format strings ask for %d; larger values would not be
  // shown correctly.
  widgets::infoRow("Pages", "Total number of pages in the linked list.", "%d", int(pageCount(list)));
  widgets::infoRow("Total Rows", "Total rows represented by scrollback + active area.", "%d", int(list.total_rows));
  widgets::infoRow("Page Bytes", "Total bytes allocated for active pages.", "%d KiB", kibibytes(list.page_size));
  widgets::infoRow("Max Size",
                   "Maximum bytes before pages must be evicated. The total\n"
                   "used bytes may be higher due to minimum individual page\n"
                   "sizes but the next allocation that would exceed this limit\n"
                   "will evict pages from the front of the list to free up space.",
                   "%d KiB", kibibytes(list.maxSize()));
  widgets::infoRow("Viewport", "Current viewport anchoring mode.", "%s", viewportName(list.viewport));
  // This includes the list's own viewport pin, so a list in which nobody else tracks a pin still
  // shows 1.
  widgets::infoRow("Tracked Pins", "Number of pins tracked for automatic updates.", "%d", int(trackedPinCount(list)));
  ImGui::EndTable();
}

}  // namespace page_list

void renderPageList(terminal::PageList& list) noexcept {
  ImGui::TextWrapped(
      "%s",
      "PageList manages the backing pages that hold scrollback and the active terminal grid. Each page is a "
      "contiguous memory buffer with its own rows, cells, style set, grapheme map, and hyperlink storage.");
  page_list::renderOverview(list);
  page_list::renderScrollbarAndRegions(list);
  page_list::renderTrackedPins(list);
  page_list::renderPages(list);
}

}  // namespace nimbrel::inspector
