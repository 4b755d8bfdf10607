/*
 * Builds a screen in memory from an allocator and supplies the blank cells that erasing writes.
 * create refuses an oversized grid, constructs the screen, then runs init, which holds the steps
 * that can fail. The owning pointer exists before init runs, so an error there destroys the
 * half-built screen. Blank cells follow the cursor's current background, so the same clear can
 * give different cells once the style changes.
 */
#include "terminal/Screen.h"

#include <atomic>

namespace nimbrel::terminal {

namespace {

// Items the page list's pools hold ahead of use.
constexpr std::size_t preheated_nodes = 4;
constexpr std::size_t preheated_pages = 4;
constexpr std::size_t preheated_pins = 8;

}  // namespace

// Relaxed order is enough because only uniqueness matters, and fetch_add gives that across threads
// too.
std::uint64_t Screen::nextSerial() noexcept {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

void ScreenDeleter::operator()(Screen* screen) const noexcept { allocator->destroy(screen); }

// The cursor has no pin until init tracks one, so nothing that goes through cursorNode() may run
// before then.
Screen::Screen(Allocator& allocator, const Options& options) noexcept
    : allocator(allocator),
      pages(allocator, options.cols, options.rows, options.scrollback_limit),
      no_scrollback(options.scrollback_limit == 0),
      image_storage_limit(options.image_storage_limit),
      kitty_images(allocator, options.image_budget) {
  kitty_images.total_limit = options.image_storage_limit;
  kitty_images.accepted_media = options.image_media;
}

// The cursor's pin goes back before the page list that holds it.
Screen::~Screen() = default;

Result<void> Screen::init(bool preheat_pages) noexcept {
  TRY(pages.preheat(preheated_nodes, preheat_pages ? preheated_pages : 0, preheated_pins));
  TRY(pages.init());
  // Needs the first node, so it follows pages.init(); the row and cell pointers are then derived
  // from this pin.
  cursor.pin = TRY(pages.trackPin(Pin{.node = pages.first}));
  refreshCursorPointers();
  return {};
}

Result<ScreenPtr> Screen::create(Allocator& allocator, const Options& options) noexcept {
  // Before anything is allocated for a grid too large to hold.
  TRY(PageList::checkGridSize(options.cols, options.rows));
  ScreenPtr screen(TRY(allocator.create<Screen>(allocator, options)), ScreenDeleter{&allocator});
  TRY(screen->init(options.preheat_pages));
  return screen;
}

// The colour is stored in the cell's own content, so a blank cell needs no style registered in its
// page: palette background 4 gives a cell tagged bg_color_palette holding 4.
Cell Screen::blankCell() const noexcept {
  Cell blank;
  const Style::Color& background = cursor.style.bg_color;
  switch (background.tag) {
    case Style::Color::Tag::none:
      break;
    case Style::Color::Tag::palette:
      blank.setContentTag(Cell::ContentTag::bg_color_palette);
      blank.setColorPalette(background.palette);
      break;
    case Style::Color::Tag::rgb:
      blank.setContentTag(Cell::ContentTag::bg_color_rgb);
      blank.setColorRgb(background.rgb);
      break;
  }
  return blank;
}

void Screen::clearCells(Page& page, Row& row, std::size_t first, std::size_t count) const noexcept {
  page.clearCells(row, first, count, blankCell());
}

}  // namespace nimbrel::terminal
