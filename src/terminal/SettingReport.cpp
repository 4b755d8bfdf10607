/*
 * Builds the reply to a setting request in the caller's buffer. settingReport() writes the header
 * of a successful answer, has addContent() append the value, and switches the header to the
 * failure form if nothing was appended. The pieces go through one ReplyText, which remembers an
 * overflow, so a single check at the end is enough.
 */
#include "terminal/SettingReport.h"

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <utility>

#include "terminal/CursorShape.h"
#include "terminal/Screen.h"

namespace nimbrel::terminal {
namespace {

// Writes into the reply's buffer, remembering whether anything did not fit.
class ReplyText {
 public:
  explicit ReplyText(std::span<char> buffer) noexcept : buffer_(buffer) {}

  template <class... Args>
  void add(fmt::format_string<Args...> format, Args&&... args) noexcept {
    const std::span<char> rest = buffer_.subspan(length_);
    // format_to_n stops at the space left but returns the length of the whole text, so a larger
    // size means the text was cut.
    const auto written = fmt::format_to_n(rest.data(), rest.size(), format, std::forward<Args>(args)...);
    if (written.size > rest.size()) {
      overflow_ = true;
      // Marking the buffer full keeps length_ within its size, which subspan() needs at the next
      // add().
      length_ = buffer_.size();
    } else {
      length_ += written.size;
    }
  }
  std::size_t length() const noexcept { return length_; }
  bool overflowed() const noexcept { return overflow_; }

 private:
  std::span<char> buffer_;
  std::size_t length_ = 0;
  bool overflow_ = false;
};

// A colour's SGR parameters: `base` is 30 for the foreground, 40 for the
// background; the bright colours are 90 and 100.
void addColor(ReplyText& out, const Style::Color& color, unsigned base) noexcept {
  switch (color.tag) {
    case Style::Color::Tag::none:
      return;
    case Style::Color::Tag::palette:
      // As a foreground, palette entry 1 gives ";31", entry 9 gives 30 + 60 + 9 - 8 = ";91" and
      // entry 200 gives ";38:5:200".
      if (color.palette < 8) return out.add(";{}", base + color.palette);
      if (color.palette < 16) return out.add(";{}", base + 60 + color.palette - 8);
      return out.add(";{}:5:{}", base + 8, color.palette);
    case Style::Color::Tag::rgb:
      return out.add(";{}:2::{}:{}:{}", base + 8, color.rgb.r, color.rgb.g, color.rgb.b);
  }
}

void addSgr(ReplyText& out, const Style& style) noexcept {
  using Flag = Style::Flag;
  const auto on = [&](Flag flag) { return style.flags.has(flag); };
  // The attributes, by their SGR numbers in the order they are reported.
  constexpr std::array<unsigned, 8> numbers = {1, 2, 3, 4, 5, 7, 8, 9};
  // Paired with `numbers` by index, so both arrays must keep the same order.
  const std::array<bool, 8> set = {on(Flag::bold),      on(Flag::faint),     on(Flag::italic),
                                   style.flags.underline() != Style::Underline::none,
                                   on(Flag::blink),     on(Flag::inverse),   on(Flag::invisible),
                                   on(Flag::strikethrough)};
  // The leading 0 resets earlier attributes, so the sequence sets just this style when sent back.
  // Bold with palette entry 1 as foreground reads "0;1;31m".
  out.add("0");
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (set[i]) out.add(";{}", numbers[i]);
  }
  addColor(out, style.fg_color, 30);
  addColor(out, style.bg_color, 40);
  out.add("m");
}

// DECSCUSR's number for the cursor's shape and blinking.
unsigned cursorStyleNumber(CursorShape shape, bool blinking) noexcept {
  // Starting at 1 leaves 0 as the answer for a cursor that matches none of the numbered styles.
  for (unsigned n = 1; n < decscusr_styles.size(); ++n) {
    if (decscusr_styles[n] == CursorStyle{shape, blinking}) return n;
  }
  return 0;
}

void addContent(ReplyText& out, const Terminal& terminal, DecrqssSetting setting) noexcept {
  const ScrollingRegion& region = terminal.scrolling_region;
  switch (setting) {
    case DecrqssSetting::none:
      return;
    case DecrqssSetting::sgr:
      return addSgr(out, terminal.screen().cursor.style);
    case DecrqssSetting::decscusr:
      return out.add("{} q", cursorStyleNumber(terminal.screen().cursor.shape,
                                               terminal.modes.get(Mode::cursor_blinking)));
    case DecrqssSetting::decstbm:
      // The region is counted from 0 and the sequence from 1: rows 0 to 23 are reported as
      // "1;24r".
      return out.add("{};{}r", region.top + 1, region.bottom + 1);
    case DecrqssSetting::decslrm:
      // Writing nothing here makes settingReport() answer that the setting has no value.
      if (!terminal.modes.get(Mode::enable_left_and_right_margin)) return;
      return out.add("{};{}s", region.left + 1, region.right + 1);
  }
}

}  // namespace

Result<std::string_view> settingReport(const Terminal& terminal, DecrqssSetting setting,
                                       std::span<char, setting_report_capacity> buffer) noexcept {
  constexpr std::string_view header = "\x1bP1$r";
  ReplyText out(buffer);
  out.add("{}", header);
  const std::size_t content_start = out.length();
  addContent(out, terminal, setting);
  // Index 2 is the digit after ESC P. The test has to come before the terminator is added, which
  // would change the length.
  if (out.length() == content_start) buffer[2] = '0';
  out.add("\x1b\\");
  if (out.overflowed()) return std::unexpected(Error::NoSpaceLeft);
  return std::string_view(buffer.data(), out.length());
}

}  // namespace nimbrel::terminal
