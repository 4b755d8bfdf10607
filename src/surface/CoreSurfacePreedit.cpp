/*
 * Turns the text an input method is composing into cells with their widths and keeps them in the
 * render state for drawing. Under the renderer state lock, each call drops the old pre-edit, marks
 * the cursor's row dirty, stores the new cells if there are any, and last wakes the renderer.
 */
#include <mutex>
#include <vector>

#include "base/StdAllocator.h"
#include "base/Utf8.h"
#include "surface/CoreSurface.h"
#include "terminal/unicode/Properties.h"

namespace nimbrel::surface {
namespace {

// The cells the composed text takes; zero-width code points take none.
std::vector<renderer::PreeditCodepoint> preeditCells(std::string_view utf8) {
  std::vector<renderer::PreeditCodepoint> cells;
  while (const std::optional<char32_t> codepoint = unicode::takeCodepoint(utf8)) {
    const unsigned width = terminal::unicode::Properties::get(*codepoint).width();
    if (width == 0) continue;
    cells.push_back({.codepoint = *codepoint, .wide = width == 2});
  }
  return cells;
}

}  // namespace

Result<void> CoreSurface::preeditCallback(std::string_view utf8) noexcept {
  const std::lock_guard lock(renderer_state_mutex);
  // Empty text with no pre-edit to clear leaves the selection alone.
  if (render_state.preedit || !utf8.empty()) {
    if (config.selection_clear_on_typing) TRY(setSelection(std::nullopt));
    render_state.preedit.reset();
  }
  // The pre-edit is drawn over the cursor's row.
  terminal.screen().cursor.page_row->setDirty(true);
  if (!utf8.empty()) {
    // Checked after the old pre-edit is dropped, so bad text leaves none, and returns before the
    // wakeup.
    if (!unicode::isValidUtf8(utf8)) return fail(Error::InvalidUtf8);
    std::vector<renderer::PreeditCodepoint> cells;
    TRY(catchOutOfMemory([&] { cells = preeditCells(utf8); }));
    if (!cells.empty()) render_state.preedit = std::move(cells);
  }
  if (renderer_wakeup) TRY(renderer_wakeup->notify());
  return {};
}

}  // namespace nimbrel::surface
