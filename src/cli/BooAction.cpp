/*
 * Unpacks the animation, hands it to the widget and runs that in a terminal application; the
 * frames are declared first because the widget only borrows them.
 */
#include "cli/BooAction.h"

#include <array>

#include "cli/Boo.h"
#include "cli/BooFrames.h"
#include "tui/App.h"
#include "tui/Tty.h"

namespace nimbrel::cli::boo {

Result<std::uint8_t> run(Allocator& allocator) noexcept {
  const Frames frames = TRY(Frames::inflate(allocator));
  Boo boo{
      .frame_interval = 33,
      .highlight_style = {.fg = tui::Color::index(4)},
      .frames = frames.frames(),
  };
  std::array<char, 1024> buffer;
  tui::Tty tty = TRY(tui::Tty::init(buffer));
  tui::App app(allocator, tty);
  // The result is kept rather than tried at once, because an early return would skip deinit().
  const Result<void> ran = app.run(boo.widget());
  app.deinit();
  TRY(ran);
  return 0;
}

}  // namespace nimbrel::cli::boo
