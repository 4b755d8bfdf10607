// Where the application puts its own panels over a surface: the input
// method's candidate window at the cursor, and Quick Look with the word
// under the pointer. None marks the thread for a crash report.

#include <nimbrel/nimbrel.h>

#include <algorithm>
#include <mutex>

#include "embed/Guard.h"
#include "embed/SelectionText.h"
#include "embed/SurfaceHandle.h"
#include "platform/log/ErrorMessages.h"

using namespace nimbrel;
using embed::failedIn;
using embed::SurfaceHandle;

namespace {

struct ImeRectangle {
  double x;
  double y;
  double width;
  double height;
};

// The input method's rectangle in points: from the middle of the bottom
// edge of the cursor's cell, one cell high, as wide as the pre-edit's
// `preedit_cells` but no wider than the room right of the cursor's cell.
ImeRectangle imeRectangleOf(const RendererSize& size, surface::ContentScale scale, std::uint16_t column,
                       std::uint16_t row, std::size_t preedit_cells) noexcept {
  const double cell_width = size.cell_width;
  const double cell_height = size.cell_height;
  const double padding = double(size.padding_left) + size.padding_right;
  const double grid_width = std::max(0.0, size.screen_width - padding);
  const double room = std::max(0.0, grid_width - cell_width * (column + 1.0));
  return {
      .x = (size.padding_left + column * cell_width + cell_width / 2) / scale.x,
      .y = (size.padding_top + row * cell_height + cell_height) / scale.y,
      .width = std::min(double(preedit_cells) * cell_width, room) / scale.x,
      .height = cell_height / scale.y,
  };
}

}  // namespace

extern "C" {

void nimbrel_surface_ime_point(nimbrel_surface_t surface, double* x, double* y, double* width,
                               double* height) noexcept {
  embed::guarded(failedIn("nimbrel_surface_ime_point"), [&] {
    surface::CoreSurface& core = SurfaceHandle::coreOf(surface);
    std::uint16_t column = 0;
    std::uint16_t row = 0;
    std::size_t preedit_cells = 0;
    {
      const std::lock_guard lock(core.renderer_state_mutex);
      column = core.terminal.screen().cursor.x;
      row = core.terminal.screen().cursor.y;
      if (core.render_state.preedit) {
        for (const renderer::PreeditCodepoint& codepoint : *core.render_state.preedit) {
          preedit_cells += codepoint.wide ? 2 : 1;
        }
      }
    }
    const ImeRectangle rectangle = imeRectangleOf(core.size, core.content_scale, column, row, preedit_cells);
    *x = rectangle.x;
    *y = rectangle.y;
    *width = rectangle.width;
    *height = rectangle.height;
  });
}

bool nimbrel_surface_quicklook_word(nimbrel_surface_t surface, nimbrel_text_s* text) noexcept {
  return embed::guarded(false, failedIn("nimbrel_surface_quicklook_word"), [&] {
    surface::CoreSurface& core = SurfaceHandle::coreOf(surface);
    const std::lock_guard lock(core.renderer_state_mutex);
    const terminal::Screen& screen = core.terminal.screen();
    const renderer::MouseState::Cell cell = core.cellAt(core.mouse.position);
    const std::optional<terminal::Pin> pin = screen.pages.pin({terminal::point::Tag::viewport, cell.x, cell.y});
    if (!pin) return false;
    const std::optional<terminal::Selection> word = screen.wordAt(*pin, core.config.selection_word_chars);
    if (!word) return false;
    return embed::readSelectionText(core, *word, *text);
  });
}

// No platform font object exists here to hand out.
void* nimbrel_surface_quicklook_font(nimbrel_surface_t) noexcept { return nullptr; }
}
