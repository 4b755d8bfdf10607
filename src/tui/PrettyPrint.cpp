// Printing the screen into the terminal's scrolling output where the cursor
// stands, with relative moves only, so that it stays in the history like
// any other text.

#include "tui/RenderWalk.h"

namespace nimbrel::tui {

Result<void> Ui::prettyPrint(FlushingWriter& writer) noexcept {
  using namespace sequences;
  if (state.alt_screen) return fail(Error::NotInPrimaryScreen);
  // Left for the caller's next flush, which ends the update.
  const auto leave = [&] {
    (void)resetSgr(writer);
    (void)syncUpdateOff(writer);
  };
  TRY(hideCursor(writer));
  TRY(syncUpdateOn(writer));
  if (const Result<void> reset = resetSgr(writer); !reset) {
    (void)syncUpdateOff(writer);
    return reset;
  }
  render_walk::Walk walk(*this, writer, render_walk::Purpose::print);
  if (const Result<void> walked = walk.cells(); !walked) {
    leave();
    return walked;
  }
  const auto ended = [&]() -> Result<void> {
    TRY(carriageReturn(writer));
    TRY(lineFeed(writer));
    return writer.flush();
  }();
  leave();
  return ended;
}

}  // namespace nimbrel::tui
