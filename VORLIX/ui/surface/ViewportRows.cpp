/*
 * Reads the viewport's text from the core in one call and splits it into rows at the line breaks.
 */
#include "ui/surface/ViewportRows.h"

#include "bridge/SurfaceViewModel.h"

namespace vorlix::ui {

std::vector<std::string> viewportRows(const SurfaceViewModel& model) {
  std::vector<std::string> rows;
  nimbrel_surface_t const surface = model.surface();
  if (surface == nullptr) return rows;
  const nimbrel_selection_s viewport = {
      .start = {.tag = NIMBREL_POINT_VIEWPORT, .coord = NIMBREL_POINT_COORD_TOP_LEFT, .x = 0, .y = 0},
      .end = {.tag = NIMBREL_POINT_VIEWPORT, .coord = NIMBREL_POINT_COORD_BOTTOM_RIGHT, .x = 0, .y = 0},
      .rectangle = false};
  nimbrel_text_s text{};
  if (!nimbrel_surface_read_text(surface, viewport, &text)) return rows;
  std::string_view rest(text.text, text.text_len);
  // "a\n\nb" gives "a", "" and "b": blank rows are kept, so an index is still a row's number. An
  // empty text gives one empty row.
  for (;;) {
    const std::size_t end = rest.find('\n');
    rows.emplace_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  // Only now, since `rest` points into this buffer; the rows are copies.
  nimbrel_surface_free_text(surface, &text);
  return rows;
}

}  // namespace vorlix::ui
