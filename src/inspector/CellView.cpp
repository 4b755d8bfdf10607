/*
 * Draws the window that inspects one terminal cell, as immediate-mode ImGui code run anew each
 * frame. The caller's pick holds the region and position between frames; it is clamped, offered
 * for editing and then resolved through the page list to a page, row and cell. Those travel
 * together as CellAt to the helpers that draw the main table and, where the cell has them, the
 * style, hyperlink and grapheme sections. Styles, links and graphemes live in the page, not in the
 * cell, so each is looked up there, and missing link or grapheme data is shown as text.
 */
#include "inspector/CellView.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "inspector/CodepointText.h"
#include "inspector/StyleView.h"
#include "inspector/Widgets.h"

namespace nimbrel::inspector {
namespace {

using terminal::Cell;
using terminal::Page;
using terminal::point::Tag;

// The order of the entries in the combo's popup.
constexpr std::array<Tag, 4> regions{Tag::active, Tag::viewport, Tag::screen, Tag::history};

const char* regionName(Tag region) {
  switch (region) {
    case Tag::active:
      return "active";
    case Tag::viewport:
      return "viewport";
    case Tag::screen:
      return "screen";
    case Tag::history:
      return "history";
  }
  // Reached only by a value outside the enumeration; the switch has no default, so compilers can
  // warn when a new region is not handled.
  return "";
}

const char* contentName(Cell::ContentTag tag) {
  switch (tag) {
    case Cell::ContentTag::codepoint:
      return "codepoint";
    case Cell::ContentTag::codepoint_grapheme:
      return "codepoint_grapheme";
    case Cell::ContentTag::bg_color_palette:
      return "bg_color_palette";
    case Cell::ContentTag::bg_color_rgb:
      return "bg_color_rgb";
  }
  return "";
}

const char* wideName(Cell::Wide wide) {
  switch (wide) {
    case Cell::Wide::narrow:
      return "narrow";
    case Cell::Wide::wide:
      return "wide";
    case Cell::Wide::spacer_tail:
      return "spacer_tail";
    case Cell::Wide::spacer_head:
      return "spacer_head";
  }
  return "";
}

// A flag's label and colour with the Row getter that tells whether it is set, so that a further
// flag needs only another table entry.
struct RowFlag {
  const char* name;
  bool (terminal::Row::*is_set)() const;
  ImVec4 color;
};

const std::array<RowFlag, 5> row_flags{{
    {"wrap", &terminal::Row::wrap, widgets::color::blue},
    {"cont", &terminal::Row::cont, widgets::color::blue},
    {"grapheme", &terminal::Row::grapheme, {0.9F, 0.7F, 0.3F, 1.0F}},
    {"styled", &terminal::Row::styled, {0.7F, 0.9F, 0.5F, 1.0F}},
    {"link", &terminal::Row::link, {0.8F, 0.6F, 1.0F, 1.0F}},
}};

// The largest x and y of the region; none when it has no rows.
std::optional<terminal::point::Point> regionExtent(const terminal::PageList& list, Tag region) {
  // The bottom right corner converted back to the region's own coordinates gives the largest valid
  // x and y, not the sizes: a 10 by 5 active area yields (9, 4).
  const std::optional<terminal::Pin> corner = list.bottomRightPin(region);
  if (!corner) return std::nullopt;
  return list.pointFromPin(region, *corner);
}

// The region combo and the x and y editors, each edit clamped to `extent`.
void pickControls(Inspector::CellPick& pick, const terminal::point::Point& extent) {
  ImGui::SetNextItemWidth(ImGui::CalcTextSize("XXXXXXXXXXXX").x);
  // EndCombo may be called only when BeginCombo returned true, that is, while the popup is open.
  if (ImGui::BeginCombo("##grid_region", regionName(pick.region), ImGuiComboFlags_HeightSmall)) {
    for (const Tag region : regions) {
      // A new region takes effect at once, but extent still describes the old one until the next
      // frame.
      if (ImGui::Selectable(regionName(region), region == pick.region)) pick.region = region;
    }
    ImGui::EndCombo();
  }
  const float width = ImGui::CalcTextSize("00000").x;
  ImGui::SameLine();
  ImGui::TextUnformatted("x:");
  ImGui::SameLine();
  ImGui::SetNextItemWidth(width);
  // The editor works on a copy, so an entry beyond the extent never reaches the pick: with
  // extent.x = 9, typing 500 stores 9.
  std::uint16_t x = pick.x;
  if (ImGui::InputScalar("##grid_x", ImGuiDataType_U16, &x)) pick.x = std::min(x, extent.x);
  ImGui::SameLine();
  ImGui::TextUnformatted("y:");
  ImGui::SameLine();
  ImGui::SetNextItemWidth(width);
  std::uint32_t y = pick.y;
  if (ImGui::InputScalar("##grid_y", ImGuiDataType_U32, &y)) pick.y = std::min(y, extent.y);
  ImGui::SameLine();
  widgets::helpMarker("Choose the coordinate space and X/Y position (0-indexed).");
}

// A list box of the code points' texts, or of "(missing)" when there is no
// list.
void codepointList(const char* id, std::optional<std::span<const char32_t>> codepoints) {
  // ImGui wants EndListBox only after a BeginListBox that returned true.
  if (!ImGui::BeginListBox(id)) return;
  // No list and an empty list differ: the first shows "(missing)", the second leaves the box
  // empty.
  if (!codepoints) ImGui::Selectable("(missing)");
  for (const char32_t codepoint : codepoints.value_or(std::span<const char32_t>{})) {
    ImGui::Selectable(codepointText(codepoint).c_str());
  }
  ImGui::EndListBox();
}

void rowFlags(const terminal::Row& row) {
  bool any = false;
  for (const RowFlag& flag : row_flags) {
    // Calls the getter through its member pointer; the parentheses are needed because .* binds
    // less tightly than a call.
    if (!(row.*flag.is_set)()) continue;
    // SameLine goes before each flag but the first, so the flags share one line and nothing after
    // them is pulled up.
    if (any) ImGui::SameLine();
    ImGui::TextColored(flag.color, "%s", flag.name);
    any = true;
  }
  if (!any) ImGui::TextDisabled("(none)");
}

// The cell, its row and page, and where it lies in the page.
struct CellAt {
  const Page& page;
  const terminal::Row& row;
  const Cell& cell;
  std::uint16_t page_x;
  std::uint16_t page_y;
};

std::optional<Page::HyperlinkSet::Id> hyperlinkOf(const CellAt& at) {
  // The cell's own flag is tested first; a cell that has the flag but no entry in the page also
  // ends as nullopt, from the lookup.
  if (!at.cell.hyperlink()) return std::nullopt;
  return at.page.lookupHyperlink(at.cell);
}

void cellInfo(const Inspector::CellPick& pick, const CellAt& at) {
  if (!widgets::beginInfoTable("cell_info")) return;
  const Cell& cell = at.cell;
  widgets::infoRow("Grid Position", "The cell's X/Y coordinates in the selected region.", "(%d, %d)", int(pick.x),
                   int(pick.y));
  widgets::infoRow("Page Location", "Row and column indices within the backing page.", "row=%d col=%d", int(at.page_y),
                   int(at.page_x));
  widgets::infoRow("Content", "Content tag describing how the cell data is stored.", "%s",
                   contentName(cell.contentTag()));
  widgets::infoLabel("Codepoint", "Primary Unicode codepoint for the cell.");
  if (cell.hasText()) {
    // Padded to four digits, so x is U+0078 here, while codepointText in the lists below writes
    // U+301 without padding.
    ImGui::Text("U+%04X", unsigned(cell.codepoint()));
  } else {
    ImGui::TextDisabled("(empty)");
  }
  if (cell.contentTag() == Cell::ContentTag::codepoint_grapheme) {
    widgets::infoLabel("Grapheme",
                       "Extra codepoints that combine with the primary codepoint to form the grapheme cluster.");
    codepointList("##cell_grapheme", at.page.lookupGrapheme(cell));
  }
  widgets::infoRow("Width Property", "Character width property (narrow, wide, spacer, etc.).", "%s",
                   wideName(cell.wide()));
  widgets::infoLabel("Row Flags", "Flags set on the row containing this cell.");
  rowFlags(at.row);
  widgets::infoRow("Style ID", "Internal style reference ID for this cell.", "%d", int(cell.styleId()));
  widgets::infoLabel("Style", "Resolved style for the cell (colors, attributes, etc.).");
  // Style ID 0 is the default style, for which renderCellInspector draws no section below.
  ImGui::TextDisabled(cell.styleId() != 0 ? "(see below)" : "(default)");
  if (cell.hyperlink()) {
    // A flagged cell without a link entry shows id=0, the value that cellHyperlink also treats as
    // missing.
    widgets::infoRow("Hyperlink", "OSC8 hyperlink ID associated with this cell.", "id=%d",
                     int(hyperlinkOf(at).value_or(0)));
  }
  // Closes the table that beginInfoTable opened; the early return above skips this because ImGui
  // forbids EndTable after a failed begin.
  ImGui::EndTable();
}

void pageText(const terminal::PageString& string, const std::byte* base) {
  // The string is resolved against the start of the page's memory, so base must belong to the page
  // that holds the string.
  const auto bytes = string.bytesIn(base);
  if (bytes.empty()) {
    ImGui::TextDisabled("(empty)");
  } else {
    // The precision limits the output to the string's length, as the bytes need not end in a zero.
    ImGui::Text("%.*s", int(bytes.size()), reinterpret_cast<const char*>(bytes.data()));
  }
}

void cellHyperlink(const CellAt& at) {
  widgets::separatorText("Hyperlink");
  if (!ImGui::BeginTable("cell_hyperlink", 2)) return;
  const Page::HyperlinkSet& set = at.page.hyperlink_set;
  const std::byte* base = at.page.memory.data();
  const std::optional<Page::HyperlinkSet::Id> id = hyperlinkOf(at);
  // The order matters: the ID must be nonzero and below the set's capacity before refCount may use
  // it, and the count must be nonzero before get reads the entry. An ID that fails any test falls
  // through to the "(missing link data)" row.
  if (id && *id != 0 && *id < set.layout().cap && set.refCount(base, *id) != 0) {
    const terminal::HyperlinkEntry& entry = set.get(base, *id);
    widgets::textLabel("ID");
    // The tag says which ID member is valid: a number for implicit IDs, a string in the page for
    // explicit ones.
    if (entry.id_tag == terminal::HyperlinkEntry::IdTag::implicit) {
      ImGui::Text("implicit %d", int(entry.implicit_id));
    } else {
      pageText(entry.explicit_id, base);
    }
    widgets::textLabel("URI");
    pageText(entry.uri, base);
    widgets::textRow("Ref Count", "%d", int(set.refCount(base, *id)));
  } else {
    widgets::textLabel("Status");
    ImGui::TextDisabled("(missing link data)");
  }
  ImGui::EndTable();
}

void cellGrapheme(const CellAt& at) {
  widgets::separatorText("Grapheme");
  if (!ImGui::BeginTable("cell_grapheme", 2)) return;
  // The lookup has three outcomes: no entry for the cell, an entry without code points, and a list
  // to show.
  if (const auto extra = at.page.lookupGrapheme(at.cell)) {
    widgets::textLabel("Extra Codepoints");
    if (extra->empty()) {
      ImGui::TextDisabled("(none)");
    } else {
      codepointList("##grapheme_list", *extra);
    }
  } else {
    widgets::textLabel("Status");
    ImGui::TextDisabled("(missing grapheme data)");
  }
  ImGui::EndTable();
}

}  // namespace

void renderCellInspector(Inspector::CellPick& pick, const terminal::Screen& screen) {
  ImGui::TextWrapped(
      "%s",
      "Inspect a cell by choosing a coordinate space and entering the X/Y position. The inspector resolves the "
      "point into the page list and displays the cell contents.");
  widgets::separatorText("Cell Inspector");

  const std::optional<terminal::point::Point> extent = regionExtent(screen.pages, pick.region);
  // The pick is kept from earlier frames, in which the region may have been larger or another one.
  // Without rows it becomes (0, 0), and the old position does not return when rows appear.
  pick.x = extent ? std::min(pick.x, extent->x) : 0;
  pick.y = extent ? std::min(pick.y, extent->y) : 0;

  // The controls are still drawn for an empty region, only disabled. EndDisabled must run before
  // the early return below, or the disabled state would stay open.
  ImGui::BeginDisabled(!extent);
  pickControls(pick, extent.value_or(terminal::point::Point{pick.region, 0, 0}));
  ImGui::EndDisabled();
  if (!extent) {
    ImGui::TextDisabled("(region has no rows)");
    return;
  }
  ImGui::TextDisabled("Range: x 0..%d, y 0..%d", int(extent->x), int(extent->y));

  const std::optional<terminal::Pin> pin = screen.pages.pin({pick.region, pick.x, pick.y});
  // Possible in the frame in which the combo changes the region, since the pick was clamped to the
  // old one: y = 9 in the screen lies outside an active area of 5 rows. The next frame clamps it.
  if (!pin) {
    ImGui::TextDisabled("(cell out of range)");
    return;
  }
  // The page stays owned by its list node; everything below only reads from it.
  const Page& page = pin->node->page;
  const CellAt at{page, pin->row(), pin->cell(), pin->x, pin->y};
  cellInfo(pick, at);
  // Only a nonzero ID is looked up among the page's styles.
  if (const std::uint16_t style_id = at.cell.styleId(); style_id != 0) {
    widgets::separatorText("Style");
    renderStyle(page.styles.get(page.memory.data(), style_id), nullptr);
  }
  if (at.cell.hyperlink()) cellHyperlink(at);
  if (at.cell.contentTag() == Cell::ContentTag::codepoint_grapheme) cellGrapheme(at);
}

}  // namespace nimbrel::inspector
