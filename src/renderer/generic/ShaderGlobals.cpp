/*
 * Fills in the time, resolution, cursor and focus values that custom shaders read for a frame.
 * State kept between calls gives the time since the first frame and since the last, and shows when
 * focus returns. The cursor comes from the text records, so the contents must be built before the
 * call.
 */
#include "renderer/generic/ShaderGlobals.h"

namespace nimbrel::renderer::generic {
namespace {

// The first record of the cursor behind the text, else of the one in front.
const CellText* cursorRecord(const CellContents& contents) noexcept {
  const std::span<const CellContents::TextList> lists = contents.lists();
  if (lists.empty()) return nullptr;
  for (const CellContents::TextList* list : {&lists.front(), &lists.back()}) {
    if (!list->items().empty()) return &list->items().front();
  }
  return nullptr;
}

}  // namespace

void ShaderClock::frame(shadertoy::Globals& globals, Clock::time_point now, std::uint32_t width,
                        std::uint32_t height, const CellContents& contents, const ScreenSize& screen,
                        bool focused) noexcept {
  // The first frame sets both times to now, so iTime and iTimeDelta are 0 in it.
  if (!start_) {
    start_ = now;
    last_ = now;
  }
  globals.iTime = std::chrono::duration<float>(now - *start_).count();
  globals.iTimeDelta = std::chrono::duration<float>(now - last_).count();
  last_ = now;
  ++globals.iFrame;
  globals.iResolution = {float(width), float(height), 1};
  globals.iChannelResolution[0] = {float(width), float(height), 1, 0};

  // Without a cursor record the globals keep the last cursor and the time it changed.
  if (const CellText* cursor = contents.rows() > 0 ? cursorRecord(contents) : nullptr) {
    // The second value is the glyph's bottom edge, counted down from the top of the screen:
    // padding 2, row 1, cell height 15 and a glyph 15 high with bearing 15 give 2 + 30 - 15 + 15 =
    // 32.
    const shadertoy::Vec4 rect{
        float(screen.padding_left) + float(cursor->grid_pos[0]) * float(screen.cell_width) + cursor->bearings[0],
        float(screen.padding_top) + float(cursor->grid_pos[1] + 1) * float(screen.cell_height) -
            cursor->bearings[1] + float(cursor->glyph_size[1]),
        float(cursor->glyph_size[0]), float(cursor->glyph_size[1])};
    const shadertoy::Vec4 color{cursor->color[0] / 255.0F, cursor->color[1] / 255.0F, cursor->color[2] / 255.0F,
                                cursor->color[3] / 255.0F};
    // A new colour alone counts as a change too, and then the previous and current rectangles are
    // the same.
    if (rect != globals.iCurrentCursor || color != globals.iCurrentCursorColor) {
      globals.iPreviousCursor = globals.iCurrentCursor;
      globals.iPreviousCursorColor = globals.iCurrentCursorColor;
      globals.iCurrentCursor = rect;
      globals.iCurrentCursorColor = color;
      globals.iTimeCursorChange = globals.iTime;
    }
  }

  // The time is stamped only on the step from unfocused to focused, so focused_ is updated after
  // this test.
  if (focused && !focused_) globals.iTimeFocus = globals.iTime;
  focused_ = focused;
  globals.iFocus = focused ? 1 : 0;
}

}  // namespace nimbrel::renderer::generic
