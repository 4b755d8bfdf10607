// libvterm's mouse reports as an independent peer: random runs of motion,
// button presses and releases and wheel steps, with random modifiers, at
// random cells, in the normal, button and any modes and the x10, utf8, sgr
// and urxvt formats, give the same bytes event by event, except for these
// intended differences:
//
// - urxvt: libvterm writes the code without the 32 that X10 adds; here it
//   carries it, as urxvt itself does.
// - x10 beyond column or row 222: libvterm clamps the byte to 255, which
//   names the wrong cell; here nothing is sent.
// - A wheel step is a press alone here; libvterm also reports its release,
//   which is left unread.
// - libvterm has no X10 event mode (mode 9 acts as mode 1000), so that mode
//   and sgr_pixels, which it lacks too, are checked by the encoding tables.
// - libvterm starts with the pointer at cell (0, 0), so a first move there
//   is no move to it; here the first motion is always new. Each run starts
//   at cell (1, 1).

#include <gtest/gtest.h>
#include <vterm.h>

#include <charconv>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "input/TestKeys.h"
#include "surface/TestMouse.h"
#include "surface/TestSurface.h"
#include "surface/TestWrites.h"

namespace nimbrel::surface {
namespace {

using input::MouseButton;
using input::MouseButtonState;
using enum MouseReportAction;

constexpr std::uint16_t cols = 300;
constexpr std::uint16_t rows = 240;
constexpr testing::CellGrid grid{.cols = cols, .rows = rows, .cell_width = 4, .cell_height = 8, .padding = 3};
constexpr std::uint16_t x10_last = 222;

struct VtermFree {
  void operator()(VTerm* vt) const { vterm_free(vt); }
};

class Peer {
 public:
  explicit Peer(std::string_view modes) : vt_(vterm_new(rows, cols)) {
    vterm_set_utf8(vt_.get(), 1);
    vterm_state_reset(vterm_obtain_state(vt_.get()), 1);
    vterm_input_write(vt_.get(), modes.data(), modes.size());
  }

  std::string move(std::uint16_t column, std::uint16_t row, int mods) {
    vterm_mouse_move(vt_.get(), row, column, VTermModifier(mods));
    return read();
  }
  std::string button(int button, bool pressed, int mods) {
    vterm_mouse_button(vt_.get(), button, pressed, VTermModifier(mods));
    return read();
  }

 private:
  std::string read() {
    char buffer[64];
    return {buffer, vterm_output_read(vt_.get(), buffer, sizeof buffer)};
  }

  std::unique_ptr<VTerm, VtermFree> vt_;
};

// libvterm's urxvt report with the code's 32 added.
std::string withUrxvtOffset(const std::string& report) {
  if (report.size() < 3) return report;
  int code = 0;
  const char* digits = report.data() + 2;
  const auto [end, error] = std::from_chars(digits, report.data() + report.size(), code);
  if (error != std::errc{}) return report;
  return "\x1b[" + std::to_string(code + 32) + std::string(end, report.data() + report.size());
}

struct Format {
  const char* mode;
  terminal::MouseFormat format;
};

struct Held {
  MouseButton ours;
  int theirs;
};

TEST(MouseReportLibvterm, SameReportsAsLibvterm) {
  const char* const event_modes[] = {"\x1b[?1000h", "\x1b[?1002h", "\x1b[?1003h"};
  const Format formats[] = {{"", terminal::MouseFormat::x10},
                            {"\x1b[?1005h", terminal::MouseFormat::utf8},
                            {"\x1b[?1006h", terminal::MouseFormat::sgr},
                            {"\x1b[?1015h", terminal::MouseFormat::urxvt}};
  const Held buttons[] = {{MouseButton::left, 1}, {MouseButton::middle, 2}, {MouseButton::right, 3}};
  const Held wheels[] = {{MouseButton::four, 4}, {MouseButton::five, 5}};

  std::mt19937 random(85);
  const auto below = [&](int n) { return int(random() % unsigned(n)); };
  for (const char* event_mode : event_modes) {
    for (const Format& format : formats) {
      const std::string modes = std::string(event_mode) + format.mode;
      Peer peer(modes);
      TestSurface s(cols, rows);
      s.surface->size = grid.size();
      s.feed(modes);

      std::optional<Held> held;
      std::uint16_t column = 1;
      std::uint16_t row = 1;
      for (int step = 0; step < 1000; ++step) {
        // libvterm's shift 1, alt 2 and ctrl 4.
        const int theirs = below(8);
        const input::Mods mods{std::uint16_t(((theirs & 1) != 0 ? input::Mods::shift : 0) |
                                             ((theirs & 2) != 0 ? input::Mods::alt : 0) |
                                             ((theirs & 4) != 0 ? input::Mods::ctrl : 0))};
        const auto report = [&](std::optional<MouseButton> button, MouseReportAction action) {
          s.surface->sendMouseReport(button, action, mods, grid.middleOf(column, row));
          return testing::drainWrites(s.surface->io_mailbox);
        };
        std::string expected;
        std::string ours;
        const int choice = step == 0 ? 0 : below(10);
        if (choice < 6) {
          // Often in the same column or row, so that moves within one cell come up.
          if (step > 0) {
            column = std::uint16_t(below(3) == 0 ? column : below(cols));
            row = std::uint16_t(below(3) == 0 ? row : below(rows));
          }
          expected = peer.move(column, row, theirs);
          ours = report(held ? std::optional(held->ours) : std::nullopt, motion);
        } else if (choice < 9) {
          const bool pressing = !held;
          if (pressing) held = buttons[below(3)];
          const Held button = *held;
          s.surface->mouse.button_states[std::size_t(button.ours)] =
              pressing ? MouseButtonState::press : MouseButtonState::release;
          expected = peer.button(button.theirs, pressing, theirs);
          ours = report(button.ours, pressing ? press : release);
          if (!pressing) held.reset();
        } else {
          const Held wheel = wheels[below(2)];
          expected = peer.button(wheel.theirs, true, theirs);
          (void)peer.button(wheel.theirs, false, theirs);
          ours = report(wheel.ours, press);
        }
        if (format.format == terminal::MouseFormat::urxvt) expected = withUrxvtOffset(expected);
        if (format.format == terminal::MouseFormat::x10 && (column > x10_last || row > x10_last)) expected.clear();
        ASSERT_EQ(input::testing::readable(ours), input::testing::readable(expected))
            << "modes " << input::testing::readable(modes) << " step " << step << " at " << column << "," << row;
      }
    }
  }
}

}  // namespace
}  // namespace nimbrel::surface
