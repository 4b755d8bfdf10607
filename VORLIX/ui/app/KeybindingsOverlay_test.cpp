/*
 * Tests the cheatsheet's card and window, and the modifiers that a key event leaves held. The
 * window tests make a host window active first, because show() takes its frame from the active
 * window and does nothing without one. The scrolling test builds the view alone from sections of
 * its own, and the last test hands key events straight to modifiersAfter() with no window at all.
 */
#include <QtGui/QKeyEvent>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/cheatsheet/KeybindingsOverlayController.h"
#include "ui/app/KeybindingsOverlayView.h"
#include "ui/app/KeybindingsOverlayWindowController.h"
#include "ui/app/ModifierKeyWatch.h"

namespace vorlix::ui {
namespace {

// An active window of the given width for the card to lie over.
struct Host {
  explicit Host(int width) {
    window.setGeometry(40, 50, width, 600);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  QWidget window;
};

// The card's width over a window whose frame is this wide.
int cardWidthOver(int frame_width) {
  Host host(frame_width);
  // The window system may add borders, so the inner width is corrected by the difference. If a
  // window 600 wide had a frame of 604, it would become 600 + 600 - 604 = 596 and its frame 600.
  host.window.resize(host.window.width() + frame_width - host.window.frameGeometry().width(), 600);
  KeybindingsOverlayWindowController overlay;
  overlay.show();
  QWidget* const panel = overlay.panel();
  EXPECT_NE(panel, nullptr);
  // EXPECT_NE does not end the function, and ASSERT_NE cannot be used in one that returns a value.
  // The 0 matches neither width the test expects.
  if (panel == nullptr) return 0;
  EXPECT_EQ(panel->frameGeometry(), host.window.frameGeometry());
  const auto* const view = panel->findChild<KeybindingsOverlayView*>();
  std::cerr << "panel " << panel->width() << " view " << view->width() << " min " << view->minimumSizeHint().width() << " card " << view->card()->minimumSizeHint().width() << "\n";
  return view->card()->width();
}

TEST(KeybindingsOverlay, TheCardIsAtMost720WideAndKeeps28ClearOfEachSide) {
  // 1000 leaves 1000 - 2 * 28 = 944, so the maximum of 720 holds; 600 leaves 600 - 56 = 544, which
  // is below it.
  EXPECT_EQ(cardWidthOver(1000), 720);
  EXPECT_EQ(cardWidthOver(600), 544);
}

TEST(KeybindingsOverlay, SectionsTallerThan460Scroll) {
  std::vector<KeybindingsCheatsheet::Section> sections;
  for (int index = 0; index < 8; ++index) {
    KeybindingsCheatsheet::Section section{UUID(), "Section " + std::to_string(index), {}};
    for (int row = 0; row < 8; ++row) section.entries.push_back({UUID(), "Super+" + std::to_string(row), "Row"});
    sections.push_back(std::move(section));
  }
  KeybindingsOverlayView view(sections);
  // Far higher than the grid's 460, so it is the grid's own limit and not a short window that
  // makes it scroll.
  view.resize(1000, 1200);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  EXPECT_EQ(view.scrollArea()->height(), KeybindingsOverlayView::maximumGridHeight);
  EXPECT_GT(view.scrollArea()->verticalScrollBar()->maximum(), 0);
}

// The offscreen platform activates every window it shows and finds windows
// under a point whatever their flags, so this checks what the window asks
// of the window system; the end-to-end test sees the X server honour it.
TEST(KeybindingsOverlay, TheWindowAsksForNoFocusAndNoInput) {
  const Host host(800);
  KeybindingsOverlayWindowController overlay;
  overlay.show();
  QWidget* const panel = overlay.panel();
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->windowHandle(), nullptr);
  // Read from the native window, which exists once the panel is shown, and not from the widget.
  const Qt::WindowFlags flags = panel->windowHandle()->flags();
  for (const Qt::WindowType flag : {Qt::WindowTransparentForInput, Qt::WindowDoesNotAcceptFocus,
                                    Qt::WindowStaysOnTopHint, Qt::FramelessWindowHint}) {
    EXPECT_TRUE(flags.testFlag(flag)) << flag;
  }
  // Compared as a whole, because Qt::Tool shares bits with other window types and a flag test
  // could not tell them apart.
  EXPECT_EQ(panel->windowHandle()->type(), Qt::Tool);
  EXPECT_TRUE(panel->testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_EQ(panel->focusPolicy(), Qt::NoFocus);
  overlay.hide();
  // Null at once, even while the window itself is still fading out.
  EXPECT_EQ(overlay.panel(), nullptr);
}

TEST(KeybindingsOverlay, NoActiveWindowShowsNothing) {
  KeybindingsOverlayWindowController overlay;
  overlay.show();
  EXPECT_EQ(overlay.panel(), nullptr);
  // Hiding with nothing up must do nothing.
  overlay.hide();
}

// An event may report its modifiers without the key just pressed or still with the one just
// released, so the answer has to combine the key, the event type and the reported set. Releasing
// Ctrl while Alt and Ctrl are reported leaves Alt alone; pressing Ctrl while only Alt is reported
// does not.
TEST(ModifierKeyWatch, AKeyEventGivesTheModifiersAfterIt) {
  struct Case {
    const char* name;
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool alt_alone;
  };
  const Case cases[] = {
      {"Alt pressed", QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier, true},
      {"Alt pressed, reported", QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier, true},
      {"Alt released, still reported", QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier, false},
      {"a letter with Alt", QEvent::KeyPress, Qt::Key_A, Qt::AltModifier, true},
      {"Caps Lock with Alt", QEvent::KeyPress, Qt::Key_CapsLock, Qt::AltModifier, true},
      {"Ctrl added", QEvent::KeyPress, Qt::Key_Control, Qt::AltModifier, false},
      {"Ctrl released with Alt held", QEvent::KeyRelease, Qt::Key_Control, Qt::AltModifier | Qt::ControlModifier, true},
      {"Super added", QEvent::KeyPress, Qt::Key_Super_L, Qt::AltModifier, false},
  };
  for (const Case& c : cases) {
    const QKeyEvent event(c.type, c.key, c.modifiers);
    EXPECT_EQ(modifiersAfter(event).altAlone(), c.alt_alone) << c.name;
  }
}

}  // namespace
}  // namespace vorlix::ui
