/*
 * Turns a pointer name into a MouseShape by scanning a constant table from front to back. Several
 * names can share a shape, as `text` and `xterm` do, so a shape does not lead back to a single
 * name. The shortest and longest name lengths are computed from the table at compile time, and the
 * lookup uses them to turn away other lengths before it compares any name.
 */
#include "terminal/MouseShapeNames.h"

#include <algorithm>
#include <array>

namespace nimbrel::terminal {
namespace {

struct ShapeName {
  // Views a string literal, so the table's names live as long as the program.
  std::string_view name;
  MouseShape shape;
};

// The size is spelled out: an extra row does not compile, and a missing one leaves an entry with
// an empty name, which makes shortest_name 0 and trips the assertion below.
constexpr std::array<ShapeName, 56> shape_names = {{
    {"default", MouseShape::default_},
    {"left_ptr", MouseShape::default_},
    {"context-menu", MouseShape::context_menu},
    {"help", MouseShape::help},
    {"question_arrow", MouseShape::help},
    {"pointer", MouseShape::pointer},
    {"hand", MouseShape::pointer},
    {"progress", MouseShape::progress},
    {"left_ptr_watch", MouseShape::progress},
    {"wait", MouseShape::wait},
    {"watch", MouseShape::wait},
    {"cell", MouseShape::cell},
    {"crosshair", MouseShape::crosshair},
    {"cross", MouseShape::crosshair},
    {"text", MouseShape::text},
    {"xterm", MouseShape::text},
    {"vertical-text", MouseShape::vertical_text},
    {"alias", MouseShape::alias},
    {"dnd-link", MouseShape::alias},
    {"copy", MouseShape::copy},
    {"dnd-copy", MouseShape::copy},
    {"move", MouseShape::move},
    {"dnd-move", MouseShape::move},
    {"no-drop", MouseShape::no_drop},
    {"dnd-no-drop", MouseShape::no_drop},
    {"not-allowed", MouseShape::not_allowed},
    {"crossed_circle", MouseShape::not_allowed},
    {"grab", MouseShape::grab},
    {"hand1", MouseShape::grab},
    {"grabbing", MouseShape::grabbing},
    {"all-scroll", MouseShape::all_scroll},
    {"fleur", MouseShape::all_scroll},
    {"col-resize", MouseShape::col_resize},
    {"row-resize", MouseShape::row_resize},
    {"n-resize", MouseShape::n_resize},
    {"top_side", MouseShape::n_resize},
    {"e-resize", MouseShape::e_resize},
    {"right_side", MouseShape::e_resize},
    {"s-resize", MouseShape::s_resize},
    {"bottom_side", MouseShape::s_resize},
    {"w-resize", MouseShape::w_resize},
    {"left_side", MouseShape::w_resize},
    {"ne-resize", MouseShape::ne_resize},
    {"top_right_corner", MouseShape::ne_resize},
    {"nw-resize", MouseShape::nw_resize},
    {"top_left_corner", MouseShape::nw_resize},
    {"se-resize", MouseShape::se_resize},
    {"bottom_right_corner", MouseShape::se_resize},
    {"sw-resize", MouseShape::sw_resize},
    {"bottom_left_corner", MouseShape::sw_resize},
    {"ew-resize", MouseShape::ew_resize},
    {"ns-resize", MouseShape::ns_resize},
    {"nesw-resize", MouseShape::nesw_resize},
    {"nwse-resize", MouseShape::nwse_resize},
    {"zoom-in", MouseShape::zoom_in},
    {"zoom-out", MouseShape::zoom_out},
}};

constexpr std::size_t nameLength(const ShapeName& entry) { return entry.name.size(); }

// Names of other lengths are refused without a search.
constexpr std::size_t shortest_name = nameLength(std::ranges::min(shape_names, {}, nameLength));
constexpr std::size_t longest_name = nameLength(std::ranges::max(shape_names, {}, nameLength));
// Pins the bounds to names such as `help` and `bottom_right_corner`; a new name outside 4 to 19
// bytes stops the build until these numbers are changed.
static_assert(shortest_name == 4 && longest_name == 19);

}  // namespace

std::optional<MouseShape> mouseShapeFromName(std::string_view name) noexcept {
  if (name.size() < shortest_name || name.size() > longest_name) return std::nullopt;
  for (const ShapeName& entry : shape_names) {
    // Compares length and bytes, so `zoom_out` passes the length check with 8 bytes but matches no
    // entry.
    if (entry.name == name) return entry.shape;
  }
  return std::nullopt;
}

}  // namespace nimbrel::terminal
