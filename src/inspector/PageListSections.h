#pragma once

// The sections of the page list view, one file each, and what they share.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "terminal/PageList.h"

namespace nimbrel::inspector::page_list {

void renderOverview(const terminal::PageList& list);
void renderScrollbarAndRegions(terminal::PageList& list);
void renderTrackedPins(const terminal::PageList& list);
void renderPages(const terminal::PageList& list);

// The tables of one page (PageListPageTables.cpp).
void renderPageStyles(const terminal::Page& page);
void renderPageHyperlinks(const terminal::Page& page);
void renderPageRows(const terminal::Page& page);

// The page nodes, counted from the first.
std::size_t pageCount(const terminal::PageList& list);

// Calls `visit` with each tracked pin, in the order the list keeps them.
template <class Visit>
void forEachTrackedPin(const terminal::PageList& list, Visit&& visit) {
  for (const terminal::PageList::Node* node = list.first; node != nullptr; node = node->next) {
    for (const terminal::TrackedPinEntry* entry = node->pins.head(); entry != nullptr; entry = entry->next) {
      visit(entry->pin);
    }
  }
}

// The pin's row counted from the first row of the list; none when its page
// is not in the list.
std::optional<std::uint64_t> screenRow(const terminal::PageList& list, const terminal::Pin& pin);

// Bytes as the view shows them, in whole KiB.
inline int kibibytes(std::size_t bytes) { return int(bytes / 1024); }

}  // namespace nimbrel::inspector::page_list
