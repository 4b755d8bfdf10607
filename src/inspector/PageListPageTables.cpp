// The tables of one page: its live styles, its live hyperlinks and its rows.
// Each sits in a bordered child of a few text lines, scrolled under a frozen
// header row.

#include <imgui.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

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

enum class IdScope : std::uint8_t { none, per_row };

// How a page's reference-counted set is shown.
struct LiveSetView {
  const char* title;
  const char* none_in_use;
  const char* child_id;
  const char* table_id;
  IdScope id_scope;
};

// The live entries of `set` in a child of up to eight table rows, each row
// starting with the id and its references; `rest` draws the other columns,
// the third one current.
template <class Set, class Rest>
void renderLiveSet(const Set& set, const std::byte* base, const LiveSetView& view,
                   std::initializer_list<const char*> columns, Rest&& rest) {
  widgets::separatorText(view.title);
  const std::uint32_t live = liveIds(set, base);
  if (live == 0) {
    ImGui::TextDisabled("%s", view.none_in_use);
    return;
  }
  if (beginTableChild(view.child_id, live, 8) && beginHeaderedTable(view.table_id, columns, true)) {
    for (std::uint32_t id = 1; id < set.layout().cap; ++id) {
      const std::uint16_t refs = set.refCount(base, typename Set::Id(id));
      if (refs == 0) continue;
      if (view.id_scope == IdScope::per_row) ImGui::PushID(int(id));
      ImGui::TableNextRow();
      ImGui::TableSetColumnIndex(0);
      ImGui::Text("%d", int(id));
      ImGui::TableSetColumnIndex(1);
      ImGui::Text("%d", int(refs));
      ImGui::TableSetColumnIndex(2);
      rest(typename Set::Id(id));
      if (view.id_scope == IdScope::per_row) ImGui::PopID();
    }
    ImGui::EndTable();
  }
  ImGui::EndChild();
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
  const LiveSetView view{"Styles", "(no styles in use)", "##page_styles", "##page_styles_table", IdScope::per_row};
  renderLiveSet(page.styles, page.memory.data(), view, {"ID", "Refs", "Style"}, [&](Page::StyleSet::Id id) {
    if (ImGui::TreeNodeEx("Details", ImGuiTreeNodeFlags_None)) {
      renderStyle(page.styles.get(page.memory.data(), id), nullptr);
      ImGui::TreePop();
    }
  });
}

void renderPageHyperlinks(const Page& page) {
  const std::byte* base = page.memory.data();
  const LiveSetView view{"Hyperlinks", "(no hyperlinks in use)", "##page_hyperlinks", "##page_hyperlinks_table",
                         IdScope::none};
  renderLiveSet(page.hyperlink_set, base, view, {"ID", "Refs", "Explicit ID", "URI"}, [&](Page::HyperlinkSet::Id id) {
    const terminal::HyperlinkEntry& entry = page.hyperlink_set.get(base, id);
    if (entry.id_tag == terminal::HyperlinkEntry::IdTag::explicit_) {
      pageString(entry.explicit_id, base);
    } else {
      ImGui::TextDisabled("-");
    }
    ImGui::TableSetColumnIndex(3);
    pageString(entry.uri, base);
  });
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
