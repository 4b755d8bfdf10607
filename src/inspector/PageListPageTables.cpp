// The tables of one page: its live styles, its live hyperlinks and its rows.
// Each sits in a bordered child of a few text lines, scrolled under a frozen
// header row.

#include <imgui.h>

#include <algorithm>
#include <cstdint>

#include "inspector/PageListSections.h"
#include "inspector/StyleView.h"
#include "inspector/Widgets.h"

namespace nimbrel::inspector::page_list {
namespace {

using terminal::Page;

// Live entries of a reference-counted set: ids from 1 whose count is not 0.
template <class Set>
std::uint32_t liveIds(const Set& set, const std::byte* base) {
  std::uint32_t live = 0;
  for (std::uint32_t id = 1; id < set.layout().cap; ++id) {
    if (set.refCount(base, typename Set::Id(id)) != 0) ++live;
  }
  return live;
}

// A child as tall as `lines` table rows (at most `most`) and a header row.
bool beginTableChild(const char* id, std::uint32_t lines, std::uint32_t most) {
  const float height = float(std::min(lines, most) + 2) * ImGui::GetTextLineHeightWithSpacing();
  return ImGui::BeginChild(id, {0.0F, height}, true);
}

// A table with a frozen header row of `columns`, the last one stretching
// when `stretch_last` is set.
bool beginHeaderedTable(const char* id, std::initializer_list<const char*> columns, bool stretch_last) {
  if (!ImGui::BeginTable(id, int(columns.size()), widgets::info_table_flags)) return false;
  ImGui::TableSetupScrollFreeze(0, 1);
  std::size_t i = 0;
  for (const char* column : columns) {
    const bool stretch = stretch_last && ++i == columns.size();
    ImGui::TableSetupColumn(column, stretch ? ImGuiTableColumnFlags_WidthStretch : ImGuiTableColumnFlags_WidthFixed);
  }
  ImGui::TableHeadersRow();
  return true;
}

void pageString(const terminal::PageString& string, const std::byte* base) {
  const auto bytes = string.bytesIn(base);
  ImGui::Text("%.*s", int(bytes.size()), reinterpret_cast<const char*>(bytes.data()));
}

const char* promptName(terminal::Row::SemanticPrompt prompt) {
  switch (prompt) {
    case terminal::Row::SemanticPrompt::none:
      return "none";
    case terminal::Row::SemanticPrompt::prompt_continuation:
      return "prompt_continuation";
    case terminal::Row::SemanticPrompt::prompt:
    default:  // the other value also marks a prompt's first row
      return "prompt";
  }
}

// "yes" in green when set, else "-" in disabled text.
void flagCell(bool set) {
  if (set) {
    ImGui::TextColored(widgets::color::green, "yes");
  } else {
    ImGui::TextDisabled("-");
  }
}

int textCells(const Page& page, const terminal::Row& row) {
  const auto cells = page.getCells(row);
  return int(std::count_if(cells.begin(), cells.end(), [](const terminal::Cell& cell) { return cell.hasText(); }));
}

}  // namespace

void renderPageStyles(const Page& page) {
  widgets::separatorText("Styles");
  const std::byte* base = page.memory.data();
  const std::uint32_t live = liveIds(page.styles, base);
  if (live == 0) {
    ImGui::TextDisabled("(no styles in use)");
    return;
  }
  if (beginTableChild("##page_styles", live, 8) &&
      beginHeaderedTable("##page_styles_table", {"ID", "Refs", "Style"}, true)) {
    for (std::uint32_t id = 1; id < page.styles.layout().cap; ++id) {
      const std::uint16_t refs = page.styles.refCount(base, Page::StyleSet::Id(id));
      if (refs == 0) continue;
      ImGui::PushID(int(id));
      ImGui::TableNextRow();
      ImGui::TableSetColumnIndex(0);
      ImGui::Text("%d", int(id));
      ImGui::TableSetColumnIndex(1);
      ImGui::Text("%d", int(refs));
      ImGui::TableSetColumnIndex(2);
      if (ImGui::TreeNodeEx("Details", ImGuiTreeNodeFlags_None)) {
        renderStyle(page.styles.get(base, Page::StyleSet::Id(id)), nullptr);
        ImGui::TreePop();
      }
      ImGui::PopID();
    }
    ImGui::EndTable();
  }
  ImGui::EndChild();
}

void renderPageHyperlinks(const Page& page) {
  widgets::separatorText("Hyperlinks");
  const std::byte* base = page.memory.data();
  const std::uint32_t live = liveIds(page.hyperlink_set, base);
  if (live == 0) {
    ImGui::TextDisabled("(no hyperlinks in use)");
    return;
  }
  if (beginTableChild("##page_hyperlinks", live, 8) &&
      beginHeaderedTable("##page_hyperlinks_table", {"ID", "Refs", "Explicit ID", "URI"}, true)) {
    for (std::uint32_t id = 1; id < page.hyperlink_set.layout().cap; ++id) {
      const std::uint16_t refs = page.hyperlink_set.refCount(base, Page::HyperlinkSet::Id(id));
      if (refs == 0) continue;
      const terminal::HyperlinkEntry& entry = page.hyperlink_set.get(base, Page::HyperlinkSet::Id(id));
      ImGui::TableNextRow();
      ImGui::TableSetColumnIndex(0);
      ImGui::Text("%d", int(id));
      ImGui::TableSetColumnIndex(1);
      ImGui::Text("%d", int(refs));
      ImGui::TableSetColumnIndex(2);
      if (entry.id_tag == terminal::HyperlinkEntry::IdTag::explicit_) {
        pageString(entry.explicit_id, base);
      } else {
        ImGui::TextDisabled("-");
      }
      ImGui::TableSetColumnIndex(3);
      pageString(entry.uri, base);
    }
    ImGui::EndTable();
  }
  ImGui::EndChild();
}

void renderPageRows(const Page& page) {
  widgets::separatorText("Rows");
  if (beginTableChild("##page_rows", page.size.rows, 12) &&
      beginHeaderedTable("##page_rows_table",
                         {"Row", "Text", "Dirty", "Wrap", "Cont", "Styled", "Grapheme", "Link", "Prompt", "Kitty"},
                         false)) {
    for (std::size_t y = 0; y < page.size.rows; ++y) {
      const terminal::Row& row = page.getRow(y);
      ImGui::TableNextRow();
      ImGui::TableSetColumnIndex(0);
      ImGui::Text("%d", int(y));
      ImGui::TableSetColumnIndex(1);
      if (const int text = textCells(page, row); text != 0) {
        ImGui::Text("%d", text);
      } else {
        ImGui::TextDisabled("0");
      }
      const bool flags[] = {row.dirty(), row.wrap(), row.cont(), row.styled(), row.grapheme(), row.link()};
      for (std::size_t i = 0; i < std::size(flags); ++i) {
        ImGui::TableSetColumnIndex(int(2 + i));
        flagCell(flags[i]);
      }
      ImGui::TableSetColumnIndex(8);
      ImGui::Text("%s", promptName(row.semanticPrompt()));
      ImGui::TableSetColumnIndex(9);
      flagCell(row.kittyPlaceholder());
    }
    ImGui::EndTable();
  }
  ImGui::EndChild();
}

}  // namespace nimbrel::inspector::page_list
