/*
 * Turns lists of enumerator and name pairs into enumeration types with matching name tables. A
 * list macro takes another macro X and applies it to its pairs; NIMBREL_SPELLED_ENUM expands the
 * list twice, once for the enumerators and once for the names. Both come from the same list, so
 * the name at a position belongs to the enumerator at that position and the two cannot drift
 * apart. The table is returned by an enumNames overload whose unnamed parameter serves just to
 * select the type. A list must be defined above the first line that uses it, and can serve several
 * types.
 */
#pragma once

// The enumerations of the configuration's enumeration keys, each named after
// its key and listing its value names in declaration order; a value stores
// its position in that order. Keys that share one list of names keep their
// own types. "window-decoration" has a type of its own (WindowDecoration),
// since it also reads the boolean words.
//
// Each list pairs an enumerator with its name, since names need not be
// identifiers ("linear-corrected", "16-bit"):
//
//   #define NIMBREL_SCROLLBAR(X) X(system, "system") X(never, "never")
//   NIMBREL_SPELLED_ENUM(Scrollbar, std::uint8_t, NIMBREL_SCROLLBAR)
//
// The name helpers of input/NamedEnum.h (enumName, enumFromName,
// enum_names) then work on the type.

#include <array>
#include <cstdint>
#include <string_view>

#include "base/NamedEnum.h"

// Expands one pair to its table entry, dropping the enumerator. The comma at the end separates the
// entries, and the one after the last entry is allowed in a braced list. X(native, "native")
// X(linear, "linear") becomes std::string_view("native"), std::string_view("linear"), and
// std::to_array takes the length 2 from that, so no count has to be kept up to date. An empty list
// would not compile, since no length can be deduced from it. The views point at string literals,
// which live as long as the program. Two equal names in one list are not detected by this macro.
#define NIMBREL_SPELLED_ENUMERATOR_NAME(enumerator, name) std::string_view(name),

// Declares `enum class Type` and its name table; use it at namespace scope.
#define NIMBREL_SPELLED_ENUM(Type, Underlying, LIST)                                    \
  enum class Type : Underlying { LIST(NIMBREL_NAMED_ENUMERATOR) };                      \
  [[maybe_unused]] constexpr auto enumNames(Type) {                                     \
    return std::to_array<std::string_view>({LIST(NIMBREL_SPELLED_ENUMERATOR_NAME)}); \
  }

namespace nimbrel::config {

// Order matters in these lists: native is 0, linear 1 and linear_corrected 2, so inserting a pair
// in the middle renumbers those after it. Names are spelled out because they cannot be derived
// from the enumerators: linear_corrected has a hyphen in its name, while block_hollow and io_uring
// keep their underscores. Enumerators such as false_, auto_ and default_ end in an underscore
// because the bare words are C++ keywords; their names omit it. A change to a shared list reaches
// all its types: NIMBREL_ALLOW_DENY_ASK feeds ClipboardRead, ClipboardWrite and MacosShortcuts.
#define NIMBREL_ALPHA_BLENDING(X) X(native, "native") X(linear, "linear") X(linear_corrected, "linear-corrected")
// Gives enum class AlphaBlending with three enumerators, and enumNames(AlphaBlending) returning an
// array of three views in which "linear-corrected" sits at index 2. The list is passed by its bare
// name: a function-like macro is not expanded until parentheses follow it, which happens inside
// NIMBREL_SPELLED_ENUM. No semicolon is needed, as the expansion ends with a function body. The
// second argument fixes the size of the stored value, one byte here and four for the types
// declared with std::uint32_t, such as Fullscreen. Types built from the same list stay distinct,
// so ClipboardRead does not convert to ClipboardWrite without a cast.
NIMBREL_SPELLED_ENUM(AlphaBlending, std::uint8_t, NIMBREL_ALPHA_BLENDING)

#define NIMBREL_GRAPHEME_WIDTH_METHOD(X) X(legacy, "legacy") X(unicode, "unicode")
NIMBREL_SPELLED_ENUM(GraphemeWidthMethod, std::uint8_t, NIMBREL_GRAPHEME_WIDTH_METHOD)

#define NIMBREL_BACKGROUND_IMAGE_POSITION(X) X(top_left, "top-left") X(top_center, "top-center")  \
  X(top_right, "top-right") X(center_left, "center-left") X(center_center, "center-center")       \
  X(center_right, "center-right") X(bottom_left, "bottom-left") X(bottom_center, "bottom-center") \
  X(bottom_right, "bottom-right") X(center, "center")
NIMBREL_SPELLED_ENUM(BackgroundImagePosition, std::uint8_t, NIMBREL_BACKGROUND_IMAGE_POSITION)

#define NIMBREL_BACKGROUND_IMAGE_FIT(X) X(contain, "contain") X(cover, "cover") X(stretch, "stretch") X(none, "none")
NIMBREL_SPELLED_ENUM(BackgroundImageFit, std::uint8_t, NIMBREL_BACKGROUND_IMAGE_FIT)

#define NIMBREL_CURSOR_STYLE(X) X(bar, "bar") X(block, "block") X(underline, "underline") \
  X(block_hollow, "block_hollow")
NIMBREL_SPELLED_ENUM(CursorStyle, std::uint8_t, NIMBREL_CURSOR_STYLE)

#define NIMBREL_MOUSE_SHIFT_CAPTURE(X) X(false_, "false") X(true_, "true") X(always, "always") X(never, "never")
NIMBREL_SPELLED_ENUM(MouseShiftCapture, std::uint8_t, NIMBREL_MOUSE_SHIFT_CAPTURE)

#define NIMBREL_NOTIFY_ON_COMMAND_FINISH(X) X(never, "never") X(unfocused, "unfocused") X(always, "always")
NIMBREL_SPELLED_ENUM(NotifyOnCommandFinish, std::uint8_t, NIMBREL_NOTIFY_ON_COMMAND_FINISH)

#define NIMBREL_SCROLLBAR(X) X(system, "system") X(never, "never")
NIMBREL_SPELLED_ENUM(Scrollbar, std::uint8_t, NIMBREL_SCROLLBAR)

#define NIMBREL_LINK_PREVIEWS(X) X(false_, "false") X(true_, "true") X(osc8, "osc8")
NIMBREL_SPELLED_ENUM(LinkPreviews, std::uint8_t, NIMBREL_LINK_PREVIEWS)

#define NIMBREL_FULLSCREEN(X) X(false_, "false") X(true_, "true") X(non_native, "non-native") \
  X(non_native_visible_menu, "non-native-visible-menu") X(non_native_padded_notch, "non-native-padded-notch")
NIMBREL_SPELLED_ENUM(Fullscreen, std::uint32_t, NIMBREL_FULLSCREEN)

#define NIMBREL_WINDOW_PADDING_BALANCE(X) X(false_, "false") X(true_, "true") X(equal, "equal")
NIMBREL_SPELLED_ENUM(WindowPaddingBalance, std::uint8_t, NIMBREL_WINDOW_PADDING_BALANCE)

#define NIMBREL_WINDOW_PADDING_COLOR(X) X(background, "background") X(extend, "extend") \
  X(extend_always, "extend-always")
NIMBREL_SPELLED_ENUM(WindowPaddingColor, std::uint8_t, NIMBREL_WINDOW_PADDING_COLOR)

#define NIMBREL_WINDOW_SUBTITLE(X) X(false_, "false") X(working_directory, "working-directory")
NIMBREL_SPELLED_ENUM(WindowSubtitle, std::uint8_t, NIMBREL_WINDOW_SUBTITLE)

#define NIMBREL_WINDOW_THEME(X) X(auto_, "auto") X(system, "system") X(light, "light") X(dark, "dark") \
  X(nimbrel, "nimbrel")
NIMBREL_SPELLED_ENUM(WindowTheme, std::uint8_t, NIMBREL_WINDOW_THEME)

#define NIMBREL_WINDOW_COLORSPACE(X) X(srgb, "srgb") X(display_p3, "display-p3")
NIMBREL_SPELLED_ENUM(WindowColorspace, std::uint8_t, NIMBREL_WINDOW_COLORSPACE)

#define NIMBREL_WINDOW_SAVE_STATE(X) X(default_, "default") X(never, "never") X(always, "always")
NIMBREL_SPELLED_ENUM(WindowSaveState, std::uint8_t, NIMBREL_WINDOW_SAVE_STATE)

#define NIMBREL_WINDOW_NEW_TAB_POSITION(X) X(current, "current") X(end, "end")
NIMBREL_SPELLED_ENUM(WindowNewTabPosition, std::uint8_t, NIMBREL_WINDOW_NEW_TAB_POSITION)

#define NIMBREL_WINDOW_SHOW_TAB_BAR(X) X(always, "always") X(auto_, "auto") X(never, "never")
NIMBREL_SPELLED_ENUM(WindowShowTabBar, std::uint8_t, NIMBREL_WINDOW_SHOW_TAB_BAR)

#define NIMBREL_RESIZE_OVERLAY(X) X(always, "always") X(never, "never") X(after_first, "after-first")
NIMBREL_SPELLED_ENUM(ResizeOverlay, std::uint8_t, NIMBREL_RESIZE_OVERLAY)

#define NIMBREL_RESIZE_OVERLAY_POSITION(X) X(center, "center") X(top_left, "top-left") X(top_center, "top-center") \
  X(top_right, "top-right") X(bottom_left, "bottom-left") X(bottom_center, "bottom-center")                        \
  X(bottom_right, "bottom-right")
NIMBREL_SPELLED_ENUM(ResizeOverlayPosition, std::uint8_t, NIMBREL_RESIZE_OVERLAY_POSITION)

#define NIMBREL_ALLOW_DENY_ASK(X) X(allow, "allow") X(deny, "deny") X(ask, "ask")
NIMBREL_SPELLED_ENUM(ClipboardRead, std::uint8_t, NIMBREL_ALLOW_DENY_ASK)

NIMBREL_SPELLED_ENUM(ClipboardWrite, std::uint8_t, NIMBREL_ALLOW_DENY_ASK)

#define NIMBREL_COPY_ON_SELECT(X) X(false_, "false") X(true_, "true") X(clipboard, "clipboard")
NIMBREL_SPELLED_ENUM(CopyOnSelect, std::uint8_t, NIMBREL_COPY_ON_SELECT)

#define NIMBREL_RIGHT_CLICK_ACTION(X) X(ignore, "ignore") X(paste, "paste") X(copy, "copy") \
  X(copy_or_paste, "copy-or-paste") X(context_menu, "context-menu")
NIMBREL_SPELLED_ENUM(RightClickAction, std::uint8_t, NIMBREL_RIGHT_CLICK_ACTION)

#define NIMBREL_MIDDLE_CLICK_ACTION(X) X(primary_paste, "primary-paste") X(ignore, "ignore")
NIMBREL_SPELLED_ENUM(MiddleClickAction, std::uint8_t, NIMBREL_MIDDLE_CLICK_ACTION)

#define NIMBREL_FALSE_TRUE_ALWAYS(X) X(false_, "false") X(true_, "true") X(always, "always")
NIMBREL_SPELLED_ENUM(ConfirmCloseSurface, std::uint32_t, NIMBREL_FALSE_TRUE_ALWAYS)

#define NIMBREL_QUICK_TERMINAL_POSITION(X) X(top, "top") X(bottom, "bottom") X(left, "left") X(right, "right") \
  X(center, "center")
NIMBREL_SPELLED_ENUM(QuickTerminalPosition, std::uint8_t, NIMBREL_QUICK_TERMINAL_POSITION)

#define NIMBREL_GTK_QUICK_TERMINAL_LAYER(X) X(overlay, "overlay") X(top, "top") X(bottom, "bottom") \
  X(background, "background")
NIMBREL_SPELLED_ENUM(GtkQuickTerminalLayer, std::uint8_t, NIMBREL_GTK_QUICK_TERMINAL_LAYER)

#define NIMBREL_QUICK_TERMINAL_SCREEN(X) X(main, "main") X(mouse, "mouse") X(macos_menu_bar, "macos-menu-bar")
NIMBREL_SPELLED_ENUM(QuickTerminalScreen, std::uint8_t, NIMBREL_QUICK_TERMINAL_SCREEN)

#define NIMBREL_QUICK_TERMINAL_SPACE_BEHAVIOR(X) X(remain, "remain") X(move, "move")
NIMBREL_SPELLED_ENUM(QuickTerminalSpaceBehavior, std::uint8_t, NIMBREL_QUICK_TERMINAL_SPACE_BEHAVIOR)

#define NIMBREL_QUICK_TERMINAL_KEYBOARD_INTERACTIVITY(X) X(none, "none") X(on_demand, "on-demand") \
  X(exclusive, "exclusive")
NIMBREL_SPELLED_ENUM(QuickTerminalKeyboardInteractivity, std::uint8_t, NIMBREL_QUICK_TERMINAL_KEYBOARD_INTERACTIVITY)

#define NIMBREL_SHELL_INTEGRATION(X) X(none, "none") X(detect, "detect") X(bash, "bash") X(elvish, "elvish") \
  X(fish, "fish") X(nushell, "nushell") X(zsh, "zsh")
NIMBREL_SPELLED_ENUM(ShellIntegration, std::uint8_t, NIMBREL_SHELL_INTEGRATION)

#define NIMBREL_OSC_COLOR_REPORT_FORMAT(X) X(none, "none") X(eight_bit, "8-bit") X(sixteen_bit, "16-bit")
NIMBREL_SPELLED_ENUM(OscColorReportFormat, std::uint8_t, NIMBREL_OSC_COLOR_REPORT_FORMAT)

NIMBREL_SPELLED_ENUM(CustomShaderAnimation, std::uint32_t, NIMBREL_FALSE_TRUE_ALWAYS)

#define NIMBREL_MACOS_NON_NATIVE_FULLSCREEN(X) X(false_, "false") X(true_, "true") X(visible_menu, "visible-menu") \
  X(padded_notch, "padded-notch")
NIMBREL_SPELLED_ENUM(MacosNonNativeFullscreen, std::uint32_t, NIMBREL_MACOS_NON_NATIVE_FULLSCREEN)

#define NIMBREL_VISIBLE_HIDDEN(X) X(visible, "visible") X(hidden, "hidden")
NIMBREL_SPELLED_ENUM(MacosWindowButtons, std::uint8_t, NIMBREL_VISIBLE_HIDDEN)

#define NIMBREL_MACOS_TITLEBAR_STYLE(X) X(native, "native") X(transparent, "transparent") X(tabs, "tabs") \
  X(hidden, "hidden")
NIMBREL_SPELLED_ENUM(MacosTitlebarStyle, std::uint8_t, NIMBREL_MACOS_TITLEBAR_STYLE)

NIMBREL_SPELLED_ENUM(MacosTitlebarProxyIcon, std::uint8_t, NIMBREL_VISIBLE_HIDDEN)

#define NIMBREL_MACOS_DOCK_DROP_BEHAVIOR(X) X(new_tab, "new-tab") X(new_window, "new-window")
NIMBREL_SPELLED_ENUM(MacosDockDropBehavior, std::uint8_t, NIMBREL_MACOS_DOCK_DROP_BEHAVIOR)

#define NIMBREL_MACOS_HIDDEN(X) X(never, "never") X(always, "always")
NIMBREL_SPELLED_ENUM(MacosHidden, std::uint8_t, NIMBREL_MACOS_HIDDEN)

#define NIMBREL_MACOS_ICON(X) X(official, "official") X(blueprint, "blueprint") X(chalkboard, "chalkboard")     \
  X(microchip, "microchip") X(glass, "glass") X(holographic, "holographic") X(paper, "paper") X(retro, "retro") \
  X(xray, "xray") X(custom, "custom") X(custom_style, "custom-style")
NIMBREL_SPELLED_ENUM(MacosIcon, std::uint8_t, NIMBREL_MACOS_ICON)

#define NIMBREL_MACOS_ICON_FRAME(X) X(aluminum, "aluminum") X(beige, "beige") X(plastic, "plastic") \
  X(chrome, "chrome")
NIMBREL_SPELLED_ENUM(MacosIconFrame, std::uint8_t, NIMBREL_MACOS_ICON_FRAME)

NIMBREL_SPELLED_ENUM(MacosShortcuts, std::uint8_t, NIMBREL_ALLOW_DENY_ASK)

#define NIMBREL_LINUX_CGROUP(X) X(never, "never") X(always, "always") X(single_instance, "single-instance")
NIMBREL_SPELLED_ENUM(LinuxCgroup, std::uint8_t, NIMBREL_LINUX_CGROUP)

#define NIMBREL_GTK_SINGLE_INSTANCE(X) X(false_, "false") X(true_, "true") X(detect, "detect")
NIMBREL_SPELLED_ENUM(GtkSingleInstance, std::uint8_t, NIMBREL_GTK_SINGLE_INSTANCE)

#define NIMBREL_GTK_TABS_LOCATION(X) X(top, "top") X(bottom, "bottom")
NIMBREL_SPELLED_ENUM(GtkTabsLocation, std::uint8_t, NIMBREL_GTK_TABS_LOCATION)

#define NIMBREL_GTK_TOOLBAR_STYLE(X) X(flat, "flat") X(raised, "raised") X(raised_border, "raised-border")
NIMBREL_SPELLED_ENUM(GtkToolbarStyle, std::uint8_t, NIMBREL_GTK_TOOLBAR_STYLE)

#define NIMBREL_GTK_TITLEBAR_STYLE(X) X(native, "native") X(tabs, "tabs")
NIMBREL_SPELLED_ENUM(GtkTitlebarStyle, std::uint32_t, NIMBREL_GTK_TITLEBAR_STYLE)

#define NIMBREL_ASYNC_BACKEND(X) X(auto_, "auto") X(epoll, "epoll") X(io_uring, "io_uring")
NIMBREL_SPELLED_ENUM(AsyncBackend, std::uint8_t, NIMBREL_ASYNC_BACKEND)

// Keys whose value may also be unset; a diagnostic lists no names for them.

#define NIMBREL_MACOS_OPTION_AS_ALT(X) X(false_, "false") X(true_, "true") X(left, "left") X(right, "right")
NIMBREL_SPELLED_ENUM(MacosOptionAsAlt, std::uint32_t, NIMBREL_MACOS_OPTION_AS_ALT)

#define NIMBREL_AUTO_UPDATE(X) X(off, "off") X(check, "check") X(download, "download")
NIMBREL_SPELLED_ENUM(AutoUpdate, std::uint8_t, NIMBREL_AUTO_UPDATE)

#define NIMBREL_AUTO_UPDATE_CHANNEL(X) X(tip, "tip") X(stable, "stable")
NIMBREL_SPELLED_ENUM(AutoUpdateChannel, std::uint8_t, NIMBREL_AUTO_UPDATE_CHANNEL)

}  // namespace nimbrel::config
