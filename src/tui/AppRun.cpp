// The terminal set up around a widget application's iterations, and given
// back afterwards.

#include "platform/Environment.h"
#include "tui/App.h"
#include "tui/AppRunner.h"
#include "tui/InputParser.h"
#include "tui/Sequences.h"

namespace nimbrel::tui {

Result<void> App::run(const Widget& root, Clock clock) noexcept {
  InputParser parser;
  WinsizeRegistration registration;
  const Result<void> ran = startAndRun(root, clock, parser, registration);
  // The reader stops first: a size-change callback waiting for room in the
  // queue is let go then, and retiring the callback waits for it.
  loop.stop();
  registration.retire();
  while (const std::optional<AppEvent> left = loop.queue.tryPop()) {
    if (const auto* paste = std::get_if<Paste>(&*left)) allocator.freeArray(paste->text);
  }
  const Result<void> flushed = writer.flush();
  TRY(ran);
  return flushed;
}

Result<void> App::startAndRun(const Widget& root, Clock clock, Parser& parser,
                              WinsizeRegistration& registration) noexcept {
  // Queued before the reader starts: input typed ahead could otherwise
  // fill the queue first, and these pushes would wait for a drain that
  // never comes.
  (void)loop.queue.push(Init{});
  (void)loop.queue.push(FocusIn{});
  TRY(loop.start(general_events, parser, allocator));

  TRY(sequences::alternateScreenOn(writer));
  TRY(writer.flush());
  ui.state.alt_screen = true;
  TRY(ui.queryTerminal(writer, platform::processEnvironment()));
  TRY(sequences::bracketedPasteOn(writer));
  TRY(writer.flush());
  ui.state.bracketed_paste = true;
  TRY(ui.subscribeToColorSchemeUpdates(writer));
  if (!loop.state.in_band_resize.load()) {
    registration = TRY(Tty::notifyWinsize({&loop, &Loop<AppEvent>::winsizeCallback}));
  }
  TRY(ui.setMouseMode(writer, true));

  AppRunner runner(*this, loop.queue, root, clock, loop.state.caps.width_method.load());
  while (TRY(runner.iterate())) {
  }
  return {};
}

void App::deinit() noexcept {
  timers.release(allocator);
  ui.deinit(&allocator, writer);
  if (tty_ != nullptr) tty_->deinit();
}

}  // namespace nimbrel::tui
