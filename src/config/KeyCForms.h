/*
 * Supplies one row per configuration key to whatever macro is passed as X, so a table or a switch
 * over the keys can be generated without listing them again. The rows run parallel to
 * NIMBREL_CONFIG_KEYS: a key that is added, removed or moved there needs the same change at the
 * same place here. The last column goes with the value type in that list: rows marked null are
 * Optional<Text> keys, rows marked false_ are other Optional keys, and every row whose form is
 * none says value, even for an Optional type such as that of theme.
 */
#pragma once

// How the embedding interface hands out each key's value, in key order
// beside KeyTable.h: the C form nimbrel_config_get writes, and what a key
// that holds no value reads as.
//
// X(identifier, C form, when unset)
//
// when unset: `value` for keys that always hold one, `false_` when no value
// reads as false (nothing written), `null` when it reads as a null text.

#include <cstdint>

#include "base/NamedEnum.h"
#include "config/KeyTable.h"

// clang-format off
#define NIMBREL_CONFIG_C_FORMS(X) \
  X(language, text, null) \
  X(font_family, none, value) \
  X(font_family_bold, none, value) \
  X(font_family_italic, none, value) \
  X(font_family_bold_italic, none, value) \
  X(font_style, none, value) \
  X(font_style_bold, none, value) \
  X(font_style_italic, none, value) \
  X(font_style_bold_italic, none, value) \
  X(font_synthetic_style, flags, value) \
  X(font_feature, none, value) \
  X(font_size, float32, value) \
  X(font_variation, none, value) \
  X(font_variation_bold, none, value) \
  X(font_variation_italic, none, value) \
  X(font_variation_bold_italic, none, value) \
  X(font_codepoint_map, none, value) \
  X(clipboard_codepoint_map, none, value) \
  X(font_thicken, boolean, value) \
  X(font_thicken_strength, uint32, value) \
  X(font_shaping_break, flags, value) \
  X(alpha_blending, name, value) \
  X(adjust_cell_width, none, value) \
  X(adjust_cell_height, none, value) \
  X(adjust_font_baseline, none, value) \
  X(adjust_underline_position, none, value) \
  X(adjust_underline_thickness, none, value) \
  X(adjust_strikethrough_position, none, value) \
  X(adjust_strikethrough_thickness, none, value) \
  X(adjust_overline_position, none, value) \
  X(adjust_overline_thickness, none, value) \
  X(adjust_cursor_thickness, none, value) \
  X(adjust_cursor_height, none, value) \
  X(adjust_box_thickness, none, value) \
  X(adjust_icon_height, none, value) \
  X(grapheme_width_method, name, value) \
  X(freetype_load_flags, flags, value) \
  X(theme, none, value) \
  X(background, color, value) \
  X(foreground, color, value) \
  X(background_image, path, false_) \
  X(background_image_opacity, float32, value) \
  X(background_image_position, name, value) \
  X(background_image_fit, name, value) \
  X(background_image_repeat, boolean, value) \
  X(selection_foreground, none, value) \
  X(selection_background, none, value) \
  X(selection_clear_on_typing, boolean, value) \
  X(selection_clear_on_copy, boolean, value) \
  X(selection_word_chars, none, value) \
  X(minimum_contrast, float64, value) \
  X(palette, palette, value) \
  X(palette_generate, boolean, value) \
  X(palette_harmonious, boolean, value) \
  X(cursor_color, none, value) \
  X(cursor_opacity, float64, value) \
  X(cursor_style, name, value) \
  X(cursor_style_blink, boolean, false_) \
  X(cursor_text, none, value) \
  X(cursor_click_to_move, boolean, value) \
  X(mouse_hide_while_typing, boolean, value) \
  X(scroll_to_bottom, flags, value) \
  X(mouse_shift_capture, name, value) \
  X(mouse_reporting, boolean, value) \
  X(mouse_scroll_multiplier, none, value) \
  X(background_opacity, float64, value) \
  X(background_opacity_cells, boolean, value) \
  X(background_blur, blur, value) \
  X(unfocused_split_opacity, float64, value) \
  X(unfocused_split_fill, color, false_) \
  X(split_divider_color, color, false_) \
  X(split_preserve_zoom, flags, value) \
  X(search_foreground, none, value) \
  X(search_background, none, value) \
  X(search_selected_foreground, none, value) \
  X(search_selected_background, none, value) \
  X(command, none, value) \
  X(initial_command, none, value) \
  X(notify_on_command_finish, name, value) \
  X(notify_on_command_finish_action, flags, value) \
  X(notify_on_command_finish_after, milliseconds, value) \
  X(env, none, value) \
  X(input, none, value) \
  X(wait_after_command, boolean, value) \
  X(abnormal_command_exit_runtime, uint32, value) \
  X(scrollback_limit, none, value) \
  X(scrollbar, name, value) \
  X(link, none, value) \
  X(link_url, boolean, value) \
  X(link_previews, name, value) \
  X(maximize, boolean, value) \
  X(fullscreen, name, value) \
  X(title, text, null) \
  X(class_, text, null) \
  X(x11_instance_name, text, null) \
  X(working_directory, none, value) \
  X(keybind, none, value) \
  X(key_remap, none, value) \
  X(window_padding_x, none, value) \
  X(window_padding_y, none, value) \
  X(window_padding_balance, name, value) \
  X(window_padding_color, name, value) \
  X(window_vsync, boolean, value) \
  X(window_inherit_working_directory, boolean, value) \
  X(tab_inherit_working_directory, boolean, value) \
  X(split_inherit_working_directory, boolean, value) \
  X(window_inherit_font_size, boolean, value) \
  X(window_decoration, name, value) \
  X(window_title_font_family, text, null) \
  X(window_subtitle, name, value) \
  X(window_theme, name, value) \
  X(window_colorspace, name, value) \
  X(window_height, uint32, value) \
  X(window_width, uint32, value) \
  X(window_position_x, int16, false_) \
  X(window_position_y, int16, false_) \
  X(window_save_state, name, value) \
  X(window_step_resize, boolean, value) \
  X(window_new_tab_position, name, value) \
  X(window_show_tab_bar, name, value) \
  X(window_titlebar_background, color, false_) \
  X(window_titlebar_foreground, color, false_) \
  X(resize_overlay, name, value) \
  X(resize_overlay_position, name, value) \
  X(resize_overlay_duration, milliseconds, value) \
  X(focus_follows_mouse, boolean, value) \
  X(clipboard_read, name, value) \
  X(clipboard_write, name, value) \
  X(clipboard_trim_trailing_spaces, boolean, value) \
  X(clipboard_paste_protection, boolean, value) \
  X(clipboard_paste_bracketed_safe, boolean, value) \
  X(title_report, boolean, value) \
  X(image_storage_limit, uint32, value) \
  X(copy_on_select, name, value) \
  X(right_click_action, name, value) \
  X(middle_click_action, name, value) \
  X(click_repeat_interval, uint32, value) \
  X(config_file, none, value) \
  X(config_default_files, boolean, value) \
  X(confirm_close_surface, name, value) \
  X(quit_after_last_window_closed, boolean, value) \
  X(quit_after_last_window_closed_delay, milliseconds, false_) \
  X(initial_window, boolean, value) \
  X(undo_timeout, milliseconds, value) \
  X(quick_terminal_position, name, value) \
  X(quick_terminal_size, quick_terminal_size, value) \
  X(gtk_quick_terminal_layer, name, value) \
  X(gtk_quick_terminal_namespace, none, value) \
  X(quick_terminal_screen, name, value) \
  X(quick_terminal_animation_duration, float64, value) \
  X(quick_terminal_autohide, boolean, value) \
  X(quick_terminal_space_behavior, name, value) \
  X(quick_terminal_keyboard_interactivity, name, value) \
  X(shell_integration, name, value) \
  X(shell_integration_features, flags, value) \
  X(command_palette_entry, command_list, value) \
  X(osc_color_report_format, name, value) \
  X(vt_kam_allowed, boolean, value) \
  X(custom_shader, none, value) \
  X(custom_shader_animation, name, value) \
  X(bell_features, flags, value) \
  X(bell_audio_path, path, false_) \
  X(bell_audio_volume, float64, value) \
  X(app_notifications, flags, value) \
  X(macos_non_native_fullscreen, name, value) \
  X(macos_window_buttons, name, value) \
  X(macos_titlebar_style, name, value) \
  X(macos_titlebar_proxy_icon, name, value) \
  X(macos_dock_drop_behavior, name, value) \
  X(macos_option_as_alt, name, false_) \
  X(macos_window_shadow, boolean, value) \
  X(macos_hidden, name, value) \
  X(macos_auto_secure_input, boolean, value) \
  X(macos_secure_input_indication, boolean, value) \
  X(macos_applescript, boolean, value) \
  X(macos_icon, name, value) \
  X(macos_custom_icon, text, null) \
  X(macos_icon_frame, name, value) \
  X(macos_icon_nimbo_color, color, false_) \
  X(macos_icon_screen_color, color_list, false_) \
  X(macos_shortcuts, name, value) \
  X(linux_cgroup, name, value) \
  X(linux_cgroup_memory_limit, none, value) \
  X(linux_cgroup_processes_limit, none, value) \
  X(linux_cgroup_hard_fail, boolean, value) \
  X(gtk_opengl_debug, boolean, value) \
  X(gtk_single_instance, name, value) \
  X(gtk_titlebar, boolean, value) \
  X(gtk_tabs_location, name, value) \
  X(gtk_titlebar_hide_when_maximized, boolean, value) \
  X(gtk_toolbar_style, name, value) \
  X(gtk_titlebar_style, name, value) \
  X(gtk_wide_tabs, boolean, value) \
  X(gtk_custom_css, none, value) \
  X(desktop_notifications, boolean, value) \
  X(progress_style, boolean, value) \
  X(bold_color, none, value) \
  X(faint_opacity, float64, value) \
  X(term, none, value) \
  X(enquiry_response, none, value) \
  X(async_backend, name, value) \
  X(auto_update, name, false_) \
  X(auto_update_channel, name, false_)
// clang-format on

namespace nimbrel::config {

// The C forms, named as the embedding header's comments name them.
#define NIMBREL_C_FORM_NAMES(X) \
  X(none) X(boolean) X(uint32) X(flags) X(float32) X(float64) X(name) X(text) X(color) X(palette) \
  X(milliseconds) X(path) X(blur) X(int16) X(quick_terminal_size) X(command_list) X(color_list)
// These names are the complete set of words allowed in the second column above, so a row with a
// new form needs its name added here first. A form describes what is handed out, which can differ
// from the stored type: font_thicken_strength is stored as std::uint8_t but goes out as uint32,
// and Duration keys go out as milliseconds. The list macro is needed only for this expansion and
// is undefined right after it. In the enumeration below, false_ carries an underscore because
// false is a keyword.
NIMBREL_NAMED_ENUM(CForm, std::uint8_t, NIMBREL_C_FORM_NAMES)
#undef NIMBREL_C_FORM_NAMES

enum class WhenUnset : std::uint8_t { value, false_, null };

}  // namespace nimbrel::config
