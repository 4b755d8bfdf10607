/*
 * Expands one key list several times, each time with a small macro that picks the columns it
 * needs, into the Key enumeration, the key count, the names and the repeat flags. All of them
 * share the list's order, so a key's number is its index in every array here, and moving a row
 * renumbers the keys after it. The names are computed at compile time: identifiers are measured,
 * copied into one character array with their underscores replaced, and then exposed as views into
 * it. The value types and defaults are dropped by these expansions, so names such as Palette or
 * _arena have to exist only where a macro uses them.
 */
#pragma once

// The configuration's keys in their one order (the order of show-config and
// of the documentation), each with its value type and its default. One list
// generates the key enumeration, the key names and the record's fields; a
// key's name is its identifier with "-" for "_" ("font-size").
//
// X(identifier, value type, repeats or once, default...)
//
// A key that repeats adds each entry to its value (a list, a map, a binding
// set) instead of replacing it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// clang-format off
#define NIMBREL_CONFIG_KEYS(X) \
  X(language, Optional<Text>, once, {}) \
  X(font_family, RepeatableString, repeats, {}) \
  X(font_family_bold, RepeatableString, repeats, {}) \
  X(font_family_italic, RepeatableString, repeats, {}) \
  X(font_family_bold_italic, RepeatableString, repeats, {}) \
  X(font_style, FontStyle, once, {}) \
  X(font_style_bold, FontStyle, once, {}) \
  X(font_style_italic, FontStyle, once, {}) \
  X(font_style_bold_italic, FontStyle, once, {}) \
  X(font_synthetic_style, FontSyntheticStyle, once, {}) \
  X(font_feature, RepeatableString, repeats, {}) \
  X(font_size, float, once, 13.0f) \
  X(font_variation, List<FontVariation>, repeats, {}) \
  X(font_variation_bold, List<FontVariation>, repeats, {}) \
  X(font_variation_italic, List<FontVariation>, repeats, {}) \
  X(font_variation_bold_italic, List<FontVariation>, repeats, {}) \
  X(font_codepoint_map, FontCodepointMap, repeats, {}) \
  X(clipboard_codepoint_map, ClipboardCodepointMap, repeats, {}) \
  X(font_thicken, bool, once, {}) \
  X(font_thicken_strength, std::uint8_t, once, 255) \
  X(font_shaping_break, FontShapingBreak, once, {}) \
  X(alpha_blending, AlphaBlending, once, {}) \
  X(adjust_cell_width, Optional<MetricModifier>, once, {}) \
  X(adjust_cell_height, Optional<MetricModifier>, once, {}) \
  X(adjust_font_baseline, Optional<MetricModifier>, once, {}) \
  X(adjust_underline_position, Optional<MetricModifier>, once, {}) \
  X(adjust_underline_thickness, Optional<MetricModifier>, once, {}) \
  X(adjust_strikethrough_position, Optional<MetricModifier>, once, {}) \
  X(adjust_strikethrough_thickness, Optional<MetricModifier>, once, {}) \
  X(adjust_overline_position, Optional<MetricModifier>, once, {}) \
  X(adjust_overline_thickness, Optional<MetricModifier>, once, {}) \
  X(adjust_cursor_thickness, Optional<MetricModifier>, once, {}) \
  X(adjust_cursor_height, Optional<MetricModifier>, once, {}) \
  X(adjust_box_thickness, Optional<MetricModifier>, once, {}) \
  X(adjust_icon_height, Optional<MetricModifier>, once, {}) \
  X(grapheme_width_method, GraphemeWidthMethod, once, GraphemeWidthMethod::unicode) \
  X(freetype_load_flags, FreetypeLoadFlags, once, {}) \
  X(theme, Optional<Theme>, once, {}) \
  X(background, Color, once, rgb(0x03, 0x07, 0x14)) \
  X(foreground, Color, once, rgb(0xff, 0xff, 0xff)) \
  X(background_image, Optional<Path>, once, {}) \
  X(background_image_opacity, float, once, 1.0f) \
  X(background_image_position, BackgroundImagePosition, once, BackgroundImagePosition::center) \
  X(background_image_fit, BackgroundImageFit, once, BackgroundImageFit::contain) \
  X(background_image_repeat, bool, once, {}) \
  X(selection_foreground, Optional<TerminalColor>, once, {}) \
  X(selection_background, Optional<TerminalColor>, once, {}) \
  X(selection_clear_on_typing, bool, once, true) \
  X(selection_clear_on_copy, bool, once, {}) \
  X(selection_word_chars, SelectionWordChars, once, {}) \
  X(minimum_contrast, double, once, 1.0) \
  X(palette, Palette, repeats, builtinPalette()) \
  X(palette_generate, bool, once, {}) \
  X(palette_harmonious, bool, once, {}) \
  X(cursor_color, Optional<TerminalColor>, once, {}) \
  X(cursor_opacity, double, once, 1.0) \
  X(cursor_style, CursorStyle, once, CursorStyle::block) \
  X(cursor_style_blink, Optional<bool>, once, {}) \
  X(cursor_text, Optional<TerminalColor>, once, {}) \
  X(cursor_click_to_move, bool, once, true) \
  X(mouse_hide_while_typing, bool, once, {}) \
  X(scroll_to_bottom, ScrollToBottom, once, {}) \
  X(mouse_shift_capture, MouseShiftCapture, once, {}) \
  X(mouse_reporting, bool, once, true) \
  X(mouse_scroll_multiplier, MouseScrollMultiplier, once, {}) \
  X(background_opacity, double, once, 1.0) \
  X(background_opacity_cells, bool, once, {}) \
  X(background_blur, BackgroundBlur, once, {}) \
  X(unfocused_split_opacity, double, once, 0.7) \
  X(unfocused_split_fill, Optional<Color>, once, {}) \
  X(split_divider_color, Optional<Color>, once, {}) \
  X(split_preserve_zoom, SplitPreserveZoom, once, {}) \
  X(search_foreground, TerminalColor, once, terminalRgb(0x00, 0x00, 0x00)) \
  X(search_background, TerminalColor, once, terminalRgb(0xff, 0xe0, 0x82)) \
  X(search_selected_foreground, TerminalColor, once, terminalRgb(0x00, 0x00, 0x00)) \
  X(search_selected_background, TerminalColor, once, terminalRgb(0xf2, 0xa5, 0x7e)) \
  X(command, Optional<Command>, once, {}) \
  X(initial_command, Optional<Command>, once, {}) \
  X(notify_on_command_finish, NotifyOnCommandFinish, once, {}) \
  X(notify_on_command_finish_action, NotifyOnCommandFinishAction, once, {}) \
  X(notify_on_command_finish_after, Duration, once, seconds(5)) \
  X(env, EnvironmentMap, repeats, {}) \
  X(input, List<Input>, repeats, {}) \
  X(wait_after_command, bool, once, {}) \
  X(abnormal_command_exit_runtime, std::uint32_t, once, 250) \
  X(scrollback_limit, std::uint64_t, once, 10000000) \
  X(scrollbar, Scrollbar, once, {}) \
  X(link, RepeatableLink, repeats, {}) \
  X(link_url, bool, once, true) \
  X(link_previews, LinkPreviews, once, LinkPreviews::true_) \
  X(maximize, bool, once, {}) \
  X(fullscreen, Fullscreen, once, {}) \
  X(title, Optional<Text>, once, {}) \
  X(class_, Optional<Text>, once, {}) \
  X(x11_instance_name, Optional<Text>, once, {}) \
  X(working_directory, Optional<WorkingDirectory>, once, {}) \
  X(keybind, Keybinds, repeats, Keybinds(*_arena)) \
  X(key_remap, KeyRemapSet, repeats, {}) \
  X(window_padding_x, WindowPadding, once, WindowPadding{2, 2}) \
  X(window_padding_y, WindowPadding, once, WindowPadding{2, 2}) \
  X(window_padding_balance, WindowPaddingBalance, once, WindowPaddingBalance::false_) \
  X(window_padding_color, WindowPaddingColor, once, WindowPaddingColor::background) \
  X(window_vsync, bool, once, true) \
  X(window_inherit_working_directory, bool, once, true) \
  X(tab_inherit_working_directory, bool, once, true) \
  X(split_inherit_working_directory, bool, once, true) \
  X(window_inherit_font_size, bool, once, true) \
  X(window_decoration, WindowDecoration, once, {}) \
  X(window_title_font_family, Optional<Text>, once, {}) \
  X(window_subtitle, WindowSubtitle, once, {}) \
  X(window_theme, WindowTheme, once, WindowTheme::auto_) \
  X(window_colorspace, WindowColorspace, once, {}) \
  X(window_height, std::uint32_t, once, {}) \
  X(window_width, std::uint32_t, once, {}) \
  X(window_position_x, Optional<std::int16_t>, once, {}) \
  X(window_position_y, Optional<std::int16_t>, once, {}) \
  X(window_save_state, WindowSaveState, once, {}) \
  X(window_step_resize, bool, once, {}) \
  X(window_new_tab_position, WindowNewTabPosition, once, {}) \
  X(window_show_tab_bar, WindowShowTabBar, once, WindowShowTabBar::auto_) \
  X(window_titlebar_background, Optional<Color>, once, {}) \
  X(window_titlebar_foreground, Optional<Color>, once, {}) \
  X(resize_overlay, ResizeOverlay, once, ResizeOverlay::after_first) \
  X(resize_overlay_position, ResizeOverlayPosition, once, ResizeOverlayPosition::center) \
  X(resize_overlay_duration, Duration, once, milliseconds(750)) \
  X(focus_follows_mouse, bool, once, {}) \
  X(clipboard_read, ClipboardRead, once, ClipboardRead::ask) \
  X(clipboard_write, ClipboardWrite, once, {}) \
  X(clipboard_trim_trailing_spaces, bool, once, true) \
  X(clipboard_paste_protection, bool, once, true) \
  X(clipboard_paste_bracketed_safe, bool, once, true) \
  X(title_report, bool, once, {}) \
  X(image_storage_limit, std::uint32_t, once, 320000000) \
  X(copy_on_select, CopyOnSelect, once, CopyOnSelect::true_) \
  X(right_click_action, RightClickAction, once, RightClickAction::context_menu) \
  X(middle_click_action, MiddleClickAction, once, MiddleClickAction::primary_paste) \
  X(click_repeat_interval, std::uint32_t, once, {}) \
  X(config_file, RepeatablePath, repeats, {}) \
  X(config_default_files, bool, once, true) \
  X(confirm_close_surface, ConfirmCloseSurface, once, ConfirmCloseSurface::true_) \
  X(quit_after_last_window_closed, bool, once, {}) \
  X(quit_after_last_window_closed_delay, Optional<Duration>, once, {}) \
  X(initial_window, bool, once, true) \
  X(undo_timeout, Duration, once, seconds(5)) \
  X(quick_terminal_position, QuickTerminalPosition, once, {}) \
  X(quick_terminal_size, QuickTerminalSize, once, {}) \
  X(gtk_quick_terminal_layer, GtkQuickTerminalLayer, once, GtkQuickTerminalLayer::top) \
  X(gtk_quick_terminal_namespace, Text, once, "nimbrel-quick-terminal") \
  X(quick_terminal_screen, QuickTerminalScreen, once, {}) \
  X(quick_terminal_animation_duration, double, once, 0.2) \
  X(quick_terminal_autohide, bool, once, true) \
  X(quick_terminal_space_behavior, QuickTerminalSpaceBehavior, once, QuickTerminalSpaceBehavior::move) \
  X(quick_terminal_keyboard_interactivity, QuickTerminalKeyboardInteractivity, once, QuickTerminalKeyboardInteractivity::on_demand) \
  X(shell_integration, ShellIntegration, once, ShellIntegration::detect) \
  X(shell_integration_features, ShellIntegrationFeatures, once, {}) \
  X(command_palette_entry, RepeatableCommand, repeats, {}) \
  X(osc_color_report_format, OscColorReportFormat, once, OscColorReportFormat::sixteen_bit) \
  X(vt_kam_allowed, bool, once, {}) \
  X(custom_shader, RepeatablePath, repeats, {}) \
  X(custom_shader_animation, CustomShaderAnimation, once, CustomShaderAnimation::true_) \
  X(bell_features, BellFeatures, once, {}) \
  X(bell_audio_path, Optional<Path>, once, {}) \
  X(bell_audio_volume, double, once, 0.5) \
  X(app_notifications, AppNotifications, once, {}) \
  X(macos_non_native_fullscreen, MacosNonNativeFullscreen, once, {}) \
  X(macos_window_buttons, MacosWindowButtons, once, {}) \
  X(macos_titlebar_style, MacosTitlebarStyle, once, MacosTitlebarStyle::transparent) \
  X(macos_titlebar_proxy_icon, MacosTitlebarProxyIcon, once, {}) \
  X(macos_dock_drop_behavior, MacosDockDropBehavior, once, {}) \
  X(macos_option_as_alt, Optional<MacosOptionAsAlt>, once, {}) \
  X(macos_window_shadow, bool, once, true) \
  X(macos_hidden, MacosHidden, once, {}) \
  X(macos_auto_secure_input, bool, once, true) \
  X(macos_secure_input_indication, bool, once, true) \
  X(macos_applescript, bool, once, true) \
  X(macos_icon, MacosIcon, once, {}) \
  X(macos_custom_icon, Optional<Text>, once, {}) \
  X(macos_icon_frame, MacosIconFrame, once, {}) \
  X(macos_icon_nimbo_color, Optional<Color>, once, {}) \
  X(macos_icon_screen_color, Optional<ColorList>, once, {}) \
  X(macos_shortcuts, MacosShortcuts, once, MacosShortcuts::ask) \
  X(linux_cgroup, LinuxCgroup, once, {}) \
  X(linux_cgroup_memory_limit, Optional<std::uint64_t>, once, {}) \
  X(linux_cgroup_processes_limit, Optional<std::uint64_t>, once, {}) \
  X(linux_cgroup_hard_fail, bool, once, {}) \
  X(gtk_opengl_debug, bool, once, {}) \
  X(gtk_single_instance, GtkSingleInstance, once, GtkSingleInstance::detect) \
  X(gtk_titlebar, bool, once, true) \
  X(gtk_tabs_location, GtkTabsLocation, once, {}) \
  X(gtk_titlebar_hide_when_maximized, bool, once, {}) \
  X(gtk_toolbar_style, GtkToolbarStyle, once, GtkToolbarStyle::raised) \
  X(gtk_titlebar_style, GtkTitlebarStyle, once, {}) \
  X(gtk_wide_tabs, bool, once, true) \
  X(gtk_custom_css, RepeatablePath, repeats, {}) \
  X(desktop_notifications, bool, once, true) \
  X(progress_style, bool, once, true) \
  X(bold_color, Optional<BoldColor>, once, {}) \
  X(faint_opacity, double, once, 0.5) \
  X(term, Text, once, "xterm-nimbrel") \
  X(enquiry_response, Text, once, {}) \
  X(async_backend, AsyncBackend, once, {}) \
  X(auto_update, Optional<AutoUpdate>, once, {}) \
  X(auto_update_channel, Optional<AutoUpdateChannel>, once, {})
// clang-format on

namespace nimbrel::config {

// The trailing parameter swallows the type, the repeat word and the default. It has to be variadic
// because braces don't protect commas in macro arguments: WindowPadding{2, 2} arrives as two
// arguments, while rgb(0x03, 0x07, 0x14) stays one thanks to its parentheses.
#define NIMBREL_CONFIG_KEY_ENUMERATOR(identifier, ...) identifier,
// Enumerators get the numbers 0, 1, 2 and so on in list order, which is what lets Key(i) and
// std::size_t(key) convert between a key and an array index. Giving one an explicit value would
// break that. The underlying type leaves room for 256 keys.
enum class Key : std::uint8_t { NIMBREL_CONFIG_KEYS(NIMBREL_CONFIG_KEY_ENUMERATOR) };
#undef NIMBREL_CONFIG_KEY_ENUMERATOR

// Each row becomes "+1" whatever it holds, so the whole list turns into a sum.
#define NIMBREL_CONFIG_KEY_COUNT(...) +1
// The leading 0 starts that sum: three rows would read 0 +1 +1 +1, which is 3. The arrays below
// take their size from this count, so they follow the list by themselves when a key is added.
inline constexpr std::size_t key_count = 0 NIMBREL_CONFIG_KEYS(NIMBREL_CONFIG_KEY_COUNT);
#undef NIMBREL_CONFIG_KEY_COUNT

namespace detail {

// The # operator turns the identifier into a string literal without needing it to name anything,
// so the keys' spelling is taken straight from the list.
#define NIMBREL_CONFIG_KEY_IDENTIFIER(identifier, ...) std::string_view(#identifier),
// Holds the identifiers as they are spelled in the list, underscores included: "font_size",
// "class_". They are the raw material for the names below and are not what a user writes.
inline constexpr std::array<std::string_view, key_count> key_identifiers = {
    NIMBREL_CONFIG_KEYS(NIMBREL_CONFIG_KEY_IDENTIFIER)};
#undef NIMBREL_CONFIG_KEY_IDENTIFIER

// An identifier that would be a C++ keyword ends in "_", which the name drops.
constexpr std::string_view keyNameOf(std::string_view identifier) {
  // Only one trailing underscore goes: "class_" gives "class", and "font_size" is returned
  // unchanged. The result is a view into the identifier, so nothing is copied, and its inner
  // underscores are still there; they are replaced when the text is built.
  return identifier.ends_with('_') ? identifier.substr(0, identifier.size() - 1) : identifier;
}

// The array of characters below needs its size as a constant, so the lengths are added up in a
// pass of their own. They are counted after the trailing underscore is dropped: "class_" adds 5,
// not 6. There are no separators or terminating zeros to count.
inline constexpr std::size_t key_name_bytes = [] {
  std::size_t total = 0;
  for (const std::string_view identifier : key_identifiers) total += keyNameOf(identifier).size();
  return total;
}();

// All names stand here end to end, in key order: "language" takes bytes 0 to 7, "font-family"
// starts at 8 and "font-family-bold" at 19. It is a variable at namespace scope because the
// constant views in key_names point into it, and a constant may only point to static storage.
inline constexpr std::array<char, key_name_bytes> key_name_text = [] {
  std::array<char, key_name_bytes> text{};
  std::size_t at = 0;
  for (const std::string_view identifier : key_identifiers) {
    // Replacing a character by one other character keeps each length as counted, so the writing
    // ends exactly at key_name_bytes. Both passes must go through keyNameOf; if only one dropped
    // the trailing underscore, the sizes would no longer match.
    for (const char c : keyNameOf(identifier)) text[at++] = c == '_' ? '-' : c;
  }
  return text;
}();

}  // namespace detail

// Every key's name, in key order.
inline constexpr std::array<std::string_view, key_count> key_names = [] {
  std::array<std::string_view, key_count> names{};
  // Retraces the offsets of the copying loop above, since the text itself doesn't mark where a
  // name ends.
  std::size_t at = 0;
  for (std::size_t i = 0; i < key_count; ++i) {
    // The length comes from the identifier, with the same trimming as when the text was written.
    // With "language" at offset 0 and size 8, the next name starts at 8 and takes 11 bytes, and
    // the one after it starts at 19.
    const std::size_t size = detail::keyNameOf(detail::key_identifiers[i]).size();
    // The view carries its length and is not zero-terminated: the byte after a name is the first
    // one of the next name. Code that needs a C string has to make a copy.
    names[i] = std::string_view(detail::key_name_text.data() + at, size);
    at += size;
  }
  return names;
}();

// There is no range check, so the key must be one of the enumerators; a Key made from a number at
// or above key_count would read past the array.
constexpr std::string_view keyName(Key key) noexcept { return key_names[std::size_t(key)]; }

// Compares the third column as text, so the words "repeats" and "once" need no definition
// anywhere. The parameter shares its name with one of the words, but #repeats yields what the row
// holds: "once" for font_size, which gives false, and "repeats" for font_family, which gives true.
#define NIMBREL_CONFIG_KEY_REPEATS(identifier, Type, repeats, ...) std::string_view(#repeats) == "repeats",
// Indexed by key number like key_names. True means that a further entry for the key adds to its
// value, false that it replaces the value.
inline constexpr std::array<bool, key_count> key_repeats = {NIMBREL_CONFIG_KEYS(NIMBREL_CONFIG_KEY_REPEATS)};
#undef NIMBREL_CONFIG_KEY_REPEATS

// The key of exactly that name: same bytes, same case.
[[nodiscard]] std::optional<Key> keyFromName(std::string_view name) noexcept;

}  // namespace nimbrel::config
