/*
 * Draws a text style as a two-column table, driven by two constant arrays: one for the colours,
 * which get a row whether set or not, and one for the attributes, which get a row only when set.
 * renderStyle walks both and hands each colour to renderColor, which chooses by the colour's tag
 * between a word, a palette index and a colour field. renderColor also works on its own, outside
 * the table.
 */
#include "inspector/StyleView.h"

#include <imgui.h>

#include <array>

#include "inspector/Widgets.h"

namespace nimbrel::inspector {
namespace {

using Color = terminal::Style::Color;
using Flag = terminal::Style::Flag;

// `color` points to a member of Style, so one loop can read all three colours with
// `style.*row.color`. `name` becomes the ImGui identifier scope and must differ between rows.
struct ColorRow {
  const char* label;
  const char* help;
  const char* name;
  Color terminal::Style::*color;
};

constexpr std::array color_rows{
    ColorRow{"Foreground", "The foreground (text) color", "fg", &terminal::Style::fg_color},
    ColorRow{"Background", "The background (cell) color", "bg", &terminal::Style::bg_color},
    ColorRow{"Underline", "The underline color, if underlines are enabled.", "underline",
             &terminal::Style::underline_color},
};

struct AttributeRow {
  const char* label;
  const char* help;
  Flag flag;
};

// Array order is row order, whatever order the flags were set in.
constexpr std::array attribute_rows{
    AttributeRow{"bold", "Text will be rendered with bold weight.", Flag::bold},
    AttributeRow{"italic", "Text will be rendered in italic style.", Flag::italic},
    AttributeRow{"faint", "Text will be rendered with reduced intensity.", Flag::faint},
    AttributeRow{"blink", "Text will blink.", Flag::blink},
    AttributeRow{"inverse", "Foreground and background colors are swapped.", Flag::inverse},
    AttributeRow{"invisible", "Text will be invisible (hidden).", Flag::invisible},
    AttributeRow{"strikethrough", "Text will have a line through it.", Flag::strikethrough},
};

// The colour as an editor of a copy, so an edit changes nothing.
void colorField(terminal::Rgb rgb) {
  // The widget's own identifier is the same for every colour, so the field relies on the scope
  // renderColor pushes to stay distinct. NoPicker keeps a click from opening the picker popup.
  widgets::colorEdit("color_fg", rgb,
                     ImGuiColorEditFlags_DisplayHex | ImGuiColorEditFlags_NoLabel | ImGuiColorEditFlags_NoPicker);
}

}  // namespace

void renderStyle(const terminal::Style& style, const terminal::Palette* palette) noexcept {
  if (ImGui::BeginTable("style", 2)) {
    for (const ColorRow& row : color_rows) {
      widgets::labelRow(row.label, row.help);
      renderColor(row.name, style.*row.color, palette);
    }
    for (const AttributeRow& row : attribute_rows) {
      if (!style.flags.has(row.flag)) continue;
      widgets::labelRow(row.label, row.help);
      ImGui::TextUnformatted("true");
    }
    ImGui::EndTable();
  }
  // Outside the branch, so the note appears even when ImGui skips the table.
  ImGui::TextDisabled("(Any styles not shown are not currently set)");
}

void renderColor(const char* name, const Color& color, const terminal::Palette* palette) noexcept {
  // Must be matched by the PopID at the end, so the cases below break and do not return.
  ImGui::PushID(name);
  switch (color.tag) {
    case Color::Tag::none:
      ImGui::TextUnformatted("default");
      break;
    case Color::Tag::palette:
      ImGui::Text("Palette %d", int(color.palette));
      // The index is shown either way; without a palette there is no colour to resolve it to.
      if (palette != nullptr) colorField((*palette)[color.palette]);
      break;
    case Color::Tag::rgb:
      colorField(color.rgb);
      break;
  }
  ImGui::PopID();
}

}  // namespace nimbrel::inspector
