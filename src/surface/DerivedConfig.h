#pragma once

// The configuration values a surface reads while it runs, copied out of a
// configuration record into an arena of their own, with the links compiled,
// so that the record may go while the surface stays.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "base/Allocator.h"
#include "base/Arena.h"
#include "config/Command.h"
#include "config/Enumerations.h"
#include "config/MouseScrollMultiplier.h"
#include "config/WindowPadding.h"
#include "surface/KeyRemap.h"
#include "surface/Link.h"
#include "terminal/formatter/Options.h"

namespace nimbrel::config {
class Config;
}

namespace nimbrel::surface {

class DerivedConfig {
 public:
  // OutOfMemory, or the error of a link pattern that does not compile.
  [[nodiscard]] static Result<DerivedConfig> init(Allocator& allocator, const config::Config& config) noexcept;

  DerivedConfig(DerivedConfig&& other) noexcept = default;
  // Frees what this one held first.
  DerivedConfig& operator=(DerivedConfig&& other) noexcept;
  ~DerivedConfig();

  terminal::formatter::CodepointMap clipboard_codepoint_map;
  bool clipboard_trim_trailing_spaces = true;
  config::CopyOnSelect copy_on_select = config::CopyOnSelect::true_;
  // In the configuration's order.
  std::span<Link> links;
  // The size of a new window in rows and columns; 0 when not configured.
  std::uint32_t window_height = 0;
  std::uint32_t window_width = 0;
  // Points between the grid and the view's edges, and how they are balanced.
  config::WindowPadding window_padding_x;
  config::WindowPadding window_padding_y;
  config::WindowPaddingBalance window_padding_balance = config::WindowPaddingBalance::false_;
  // A fixed title: programs cannot change it.
  bool title_fixed = false;
  bool title_report = false;
  bool desktop_notifications = true;
  // What the child runs; none for the default shell.
  std::optional<config::Command> command;
  // A child that ends within this many milliseconds failed to start.
  std::uint32_t abnormal_command_exit_runtime = 250;
  bool wait_after_command = false;
  config::ConfirmCloseSurface confirm_close_surface = config::ConfirmCloseSurface::true_;
  // What programs may do with the clipboard (OSC 52).
  config::ClipboardRead clipboard_read = config::ClipboardRead::ask;
  config::ClipboardWrite clipboard_write = config::ClipboardWrite::allow;
  // Pastes that could run commands wait for the user's confirmation; a
  // bracketed paste's line ends count as safe with bracketed_safe.
  bool clipboard_paste_protection = true;
  bool clipboard_paste_bracketed_safe = true;
  // Whether a program reporting the mouse may have shift-clicks too.
  config::MouseShiftCapture mouse_shift_capture = config::MouseShiftCapture::false_;
  // How far a scroll goes: per pixel of a precise device, per cell's height
  // for a wheel notch.
  config::MouseScrollMultiplier mouse_scroll_multiplier;
  // A left click on the command line at a prompt moves the shell's cursor there.
  bool cursor_click_to_move = true;
  // The pointer hides while the user types.
  bool mouse_hide_while_typing = false;
  // What a typed key does besides its bytes: whether a program may lock the
  // keyboard, whether it clears the selection and scrolls to the bottom.
  bool vt_kam_allowed = false;
  bool selection_clear_on_typing = true;
  bool scroll_to_bottom_on_keystroke = true;
  // The code points that end a word for selecting, U+0000 among them.
  std::span<const char32_t> selection_word_chars;
  // Which links under the pointer the application is told of.
  config::LinkPreviews link_previews = config::LinkPreviews::true_;
  // Modifier keys that act as others for key events.
  KeyRemap key_remap;
  // Option as alt on macOS keyboards; none when not configured.
  std::optional<config::MacosOptionAsAlt> macos_option_as_alt;
  // What binding actions read: the size reset_font_size returns to, whether
  // a copy clears the selection, the full screen kind, and the mouse
  // reporting the surface starts with.
  float font_size = 13;
  bool selection_clear_on_copy = false;
  config::MacosNonNativeFullscreen macos_non_native_fullscreen{};
  bool mouse_reporting = true;
  // The mouse buttons: the longest wait in nanoseconds from one left press
  // to the next of a double or triple click, and what the middle and right
  // buttons do.
  std::uint64_t click_repeat_interval = 0;
  config::MiddleClickAction middle_click_action = config::MiddleClickAction::primary_paste;
  config::RightClickAction right_click_action = config::RightClickAction::context_menu;

 private:
  struct ArenaDeleter {
    Allocator* allocator;
    void operator()(config::Arena* arena) const noexcept { allocator->destroy(arena); }
  };
  using ArenaPtr = std::unique_ptr<config::Arena, ArenaDeleter>;

  explicit DerivedConfig(ArenaPtr arena) noexcept : arena_(std::move(arena)) {}

  ArenaPtr arena_;
};

}  // namespace nimbrel::surface
