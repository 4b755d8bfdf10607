#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/PtyTerminal.h"
#include "tui/App.h"
#include "tui/DrawContext.h"
#include "tui/Surface.h"

namespace nimbrel::tui {
namespace {

using nimbrel::testing::PtyTerminal;

// Counts the "a" keys it is sent; Ctrl+C quits.
struct KeyCounter {
  int count = 0;

  static Result<void> handle(void* self, EventContext& context, const AppEvent& event) noexcept {
    const auto* press = std::get_if<KeyPress>(&event);
    if (press == nullptr) return {};
    if (press->key.matches('c', Key::ctrl)) context.quit = true;
    if (press->key.matches('a', 0)) ++static_cast<KeyCounter*>(self)->count;
    return {};
  }
  static Result<Surface> draw(void* self, const DrawContext& context) noexcept {
    return Surface{.widget = static_cast<KeyCounter*>(self)->widget(),
                   .size = {context.max_width.value_or(0), context.max_height.value_or(0)},
                   .children = {}};
  }
  Widget widget() { return {this, nullptr, &handle, &draw}; }
};

std::string::size_type at(const std::string& text, std::string_view part) { return text.find(part); }

// In the child: runs `counter` full screen on the controlling terminal and
// gives the terminal back. NoDevice when there is none to open.
Result<void> runOnTheTerminal(KeyCounter& counter) {
  char buffer[1024];
  Result<Tty> tty = Tty::init(buffer);
  if (!tty) return fail(Error::NoDevice);
  App app(heapAllocator(), *tty);
  const Result<void> ran = app.run(counter.widget());
  app.deinit();
  return ran;
}

TEST(AppRun, AKeyBurstLargerThanTheQueueArrivesWholeAndCtrlCStillQuits) {
  constexpr int burst = 600;
  PtyTerminal terminal;
  terminal.start([] {
    // A reader that stays blocked would keep the keys from coming: end then.
    ::alarm(30);
    KeyCounter counter;
    if (!runOnTheTerminal(counter)) return 2;
    return counter.count == burst ? 0 : 1;
  });
  // Typed while the application waits for the answers to its queries, so
  // all of it is queued, and the reader blocked, before the first drain.
  std::string written = terminal.waitFor("\x1b[c");
  ASSERT_FALSE(written.empty());
  terminal.type(std::string(burst, 'a'));
  terminal.type("\x03");
  written += terminal.waitFor("\x1b[?1049l");
  EXPECT_EQ(terminal.finish(), 0);

  // The modes go on in order: the alternate screen, the queries, bracketed
  // paste, colour-scheme reports, the mouse.
  const auto alternate = at(written, "\x1b[?1049h");
  const auto queries = at(written, "\x1b[?1016$p");
  const auto paste = at(written, "\x1b[?2004h");
  const auto scheme = at(written, "\x1b[?996n\x1b[?2031h");
  const auto mouse = at(written, "\x1b[?1002;1003;1004;1006h");
  ASSERT_NE(mouse, std::string::npos) << written;
  EXPECT_LT(alternate, queries);
  EXPECT_LT(queries, paste);
  EXPECT_LT(paste, scheme);
  EXPECT_LT(scheme, mouse);
}

TEST(AppRun, AFullSizeChangeTableEndsTheRunWithTheReaderStopped) {
  PtyTerminal terminal;
  terminal.start([] {
    ::alarm(30);
    std::vector<WinsizeRegistration> taken;
    while (Result<WinsizeRegistration> registered = Tty::notifyWinsize({nullptr, [](void*) noexcept {}})) {
      taken.push_back(std::move(*registered));
    }
    KeyCounter counter;
    const Result<void> ran = runOnTheTerminal(counter);
    return !ran && ran.error() == Error::OutOfMemory && !taken.empty() ? 0 : 1;
  });
  ASSERT_TRUE(terminal.answer({{"\x1b[c", "\x1b[?62c"}}));
  // Only a reader that was stopped lets the run return.
  EXPECT_FALSE(terminal.waitFor("\x1b[?1049l").empty());
  EXPECT_EQ(terminal.finish(), 0);
}

}  // namespace
}  // namespace nimbrel::tui
