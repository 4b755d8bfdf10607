/*
 * Builds a terminal from its options and switches which of its two screens is active. init does
 * the allocating steps that can fail before it calls the constructor, which then only moves the
 * finished parts into place. A terminal starts with the primary screen alone; selectScreen makes
 * the alternate one when it is first asked for, and later switches reuse it with whatever it still
 * holds.
 */
#include "terminal/Terminal.h"

#include <utility>

namespace nimbrel::terminal {

Result<Terminal> Terminal::init(Allocator& allocator, const Options& options) noexcept {
  ScreenPtr primary = TRY(Screen::create(allocator, {
                                                        .cols = options.cols,
                                                        .rows = options.rows,
                                                        .scrollback_limit = options.scrollback_limit,
                                                        .image_storage_limit = options.image_storage_limit,
                                                        .image_budget = options.image_budget,
                                                        .image_media = options.image_media,
                                                        .preheat_pages = options.preheat_pages,
                                                    }));
  Tabstops tabstops = TRY(Tabstops::init(allocator, options.cols));
  return Terminal(allocator, options, std::move(primary), std::move(tabstops));
}

// The margins are inclusive, so 80 columns by 24 rows give right 79 and bottom 23. Both sizes must
// be at least 1, as 0 would turn into 65535 here. title_ is built from allocator_ by its default
// initializer, so allocator_ must stay declared before it.
Terminal::Terminal(Allocator& allocator, const Options& options, ScreenPtr primary, Tabstops tabstops) noexcept
    : screens{.primary = std::move(primary), .alternate = nullptr},
      tabstops(std::move(tabstops)),
      scrolling_region{.top = 0,
                       .bottom = std::uint16_t(options.rows - 1),
                       .left = 0,
                       .right = std::uint16_t(options.cols - 1)},
      colors(options.colors),
      cols(options.cols),
      rows(options.rows),
      allocator_(&allocator),
      preheat_pages_(options.preheat_pages),
      pwd_(allocator) {
  modes.values = options.default_modes;
  modes.defaults = options.default_modes;
}

Result<Screen*> Terminal::selectScreen(ScreenKey key) noexcept {
  // Null is a success here: it tells switchScreenMode that no switch took place.
  if (key == screens.active_key) return nullptr;
  if (screens.get(key) == nullptr) {
    // Only the alternate screen is made late; it keeps no scrollback.
    screens.alternate = TRY(Screen::create(*allocator_, {
                                                            .cols = cols,
                                                            .rows = rows,
                                                            .scrollback_limit = 0,
                                                            .image_storage_limit = screens.primary->image_storage_limit,
                                                            .image_budget = screens.primary->kitty_images.sharedBudget(),
                                                            .image_media = screens.primary->kitty_images.accepted_media,
                                                            .preheat_pages = preheat_pages_,
                                                        }));
  }
  // Taken before the key changes, because active() follows active_key. Creation has succeeded by
  // now, so an error leaves the key alone.
  Screen* previous = &screens.active();
  screens.active_key = key;
  flags.redraw = true;
  return previous;
}

}  // namespace nimbrel::terminal
