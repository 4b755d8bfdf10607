/*
 * Fixes the binary layout that callers of the embedding header rely on, as a single list that
 * generates nothing until an includer applies a macro to it. The includer hands in its own
 * two-argument macro, which receives an expression and the bytes it must equal, so checks in
 * different languages draw on the same numbers. The figures suit a target with 8-byte pointers:
 * the callbacks of nimbrel_runtime_config_s, for instance, lie 8 bytes apart from 16 to 56. A
 * deliberate change of a record has to be made in the header and here together.
 */
#pragma once

/* The layout of every record of the embedding header, as (figure, bytes)
   pairs: abi.c checks them as C11 reads the header, the embed module's
   tests as C++ reads it, and that both agree. Valid C and C++. */

#include <nimbrel/nimbrel.h>
#include <stddef.h>

/* Entries have no separator, so X must supply its own semicolon or comma. Sizes alone would miss a
   swap: exchanging width and height in nimbrel_action_cell_size_s keeps 8 bytes but moves height
   from 4 to 0. Figures also depend on one another: the union starts at 8 in nimbrel_action_s and
   takes 24, which makes 32, so a larger union member changes both sizes. A plain enum's width is
   the compiler's choice, hence the entries of 4 for the _e types. Each line but the last must end
   in its backslash, and a // comment inside would swallow the lines after it. */
#define NIMBREL_ABI_LAYOUT(X)                                       \
  X(sizeof(nimbrel_target_s), 16)                                      \
  X(offsetof(nimbrel_target_s, surface), 8)                            \
  X(sizeof(nimbrel_action_tag_e), 4)                                   \
  X(sizeof(nimbrel_action_u), 24)                                      \
  X(sizeof(nimbrel_action_s), 32)                                      \
  X(offsetof(nimbrel_action_s, action), 8)                             \
  X(sizeof(nimbrel_action_close_tab_mode_e), 4)                        \
  X(sizeof(nimbrel_action_split_direction_e), 4)                       \
  X(sizeof(nimbrel_fullscreen_e), 4)                                   \
  X(sizeof(nimbrel_action_goto_split_e), 4)                            \
  X(sizeof(nimbrel_action_mouse_shape_e), 4)                           \
  X(sizeof(nimbrel_action_secure_input_e), 4)                          \
  X(sizeof(nimbrel_action_quit_timer_e), 4)                            \
  X(sizeof(nimbrel_action_move_tab_s), 8)                              \
  X(sizeof(nimbrel_action_resize_split_s), 8)                          \
  X(offsetof(nimbrel_action_resize_split_s, direction), 4)             \
  X(sizeof(nimbrel_action_reserved_22_s), 16)                          \
  X(sizeof(nimbrel_action_initial_size_s), 8)                          \
  X(offsetof(nimbrel_action_initial_size_s, height), 4)                \
  X(sizeof(nimbrel_action_cell_size_s), 8)                             \
  X(offsetof(nimbrel_action_cell_size_s, height), 4)                   \
  X(sizeof(nimbrel_action_scrollbar_s), 24)                            \
  X(offsetof(nimbrel_action_scrollbar_s, offset), 8)                   \
  X(offsetof(nimbrel_action_scrollbar_s, len), 16)                     \
  X(sizeof(nimbrel_action_desktop_notification_s), 16)                 \
  X(offsetof(nimbrel_action_desktop_notification_s, body), 8)          \
  X(sizeof(nimbrel_action_mouse_over_link_s), 16)                      \
  X(offsetof(nimbrel_action_mouse_over_link_s, len), 8)                \
  X(sizeof(nimbrel_input_trigger_s), 12)                               \
  X(offsetof(nimbrel_input_trigger_s, key), 4)                         \
  X(offsetof(nimbrel_input_trigger_s, mods), 8)                        \
  X(sizeof(nimbrel_action_key_sequence_s), 16)                         \
  X(offsetof(nimbrel_action_key_sequence_s, trigger), 4)               \
  X(sizeof(nimbrel_action_key_table_s), 24)                            \
  X(offsetof(nimbrel_action_key_table_s, name), 8)                     \
  X(offsetof(nimbrel_action_key_table_s, len), 16)                     \
  X(sizeof(nimbrel_action_color_change_s), 8)                          \
  X(offsetof(nimbrel_action_color_change_s, r), 4)                     \
  X(offsetof(nimbrel_action_color_change_s, g), 5)                     \
  X(offsetof(nimbrel_action_color_change_s, b), 6)                     \
  X(sizeof(nimbrel_action_reload_config_s), 1)                         \
  X(sizeof(nimbrel_action_config_change_s), 8)                         \
  X(sizeof(nimbrel_action_open_url_s), 24)                             \
  X(offsetof(nimbrel_action_open_url_s, url), 8)                       \
  X(offsetof(nimbrel_action_open_url_s, len), 16)                      \
  X(sizeof(nimbrel_action_show_child_exited_s), 16)                    \
  X(offsetof(nimbrel_action_show_child_exited_s, runtime_ms), 8)       \
  X(sizeof(nimbrel_action_progress_report_s), 8)                       \
  X(offsetof(nimbrel_action_progress_report_s, progress), 4)           \
  X(sizeof(nimbrel_action_command_finished_s), 16)                     \
  X(offsetof(nimbrel_action_command_finished_s, duration), 8)          \
  X(sizeof(nimbrel_action_search_total_s), 8)                          \
  X(sizeof(nimbrel_action_search_selected_s), 8)                       \
  X(sizeof(nimbrel_input_key_s), 32)                                   \
  X(offsetof(nimbrel_input_key_s, keycode), 12)                        \
  X(offsetof(nimbrel_input_key_s, text), 16)                           \
  X(offsetof(nimbrel_input_key_s, unshifted_codepoint), 24)            \
  X(offsetof(nimbrel_input_key_s, mods), 4)                           \
  X(offsetof(nimbrel_input_key_s, consumed_mods), 8)                  \
  X(offsetof(nimbrel_input_key_s, composing), 28)                      \
  X(sizeof(nimbrel_string_s), 24)                                      \
  X(offsetof(nimbrel_string_s, len), 8)                                \
  X(offsetof(nimbrel_string_s, sentinel), 16)                          \
  X(sizeof(nimbrel_info_s), 24)                                        \
  X(offsetof(nimbrel_info_s, version), 8)                              \
  X(offsetof(nimbrel_info_s, version_len), 16)                         \
  X(sizeof(nimbrel_clipboard_content_s), 16)                           \
  X(offsetof(nimbrel_clipboard_content_s, data), 8)                    \
  X(sizeof(nimbrel_runtime_config_s), 64)                              \
  X(offsetof(nimbrel_runtime_config_s, supports_selection_clipboard), 8) \
  X(offsetof(nimbrel_runtime_config_s, wakeup_cb), 16)                 \
  X(offsetof(nimbrel_runtime_config_s, action_cb), 24)                 \
  X(offsetof(nimbrel_runtime_config_s, read_clipboard_cb), 32)         \
  X(offsetof(nimbrel_runtime_config_s, confirm_read_clipboard_cb), 40) \
  X(offsetof(nimbrel_runtime_config_s, write_clipboard_cb), 48)        \
  X(offsetof(nimbrel_runtime_config_s, close_surface_cb), 56)          \
  X(sizeof(nimbrel_frame_s), 64)                                       \
  X(offsetof(nimbrel_frame_s, width), 4)                               \
  X(offsetof(nimbrel_frame_s, height), 8)                              \
  X(offsetof(nimbrel_frame_s, scale), 16)                              \
  X(offsetof(nimbrel_frame_s, generation), 24)                         \
  X(offsetof(nimbrel_frame_s, srgb), 32)                               \
  X(offsetof(nimbrel_frame_s, acquire_fence), 40)                      \
  X(offsetof(nimbrel_frame_s, release), 48)                            \
  X(offsetof(nimbrel_frame_s, token), 56)                              \
  X(sizeof(nimbrel_platform_linux_s), 40)                              \
  X(offsetof(nimbrel_platform_linux_s, egl_display), 8)                \
  X(offsetof(nimbrel_platform_linux_s, share_context), 16)             \
  X(offsetof(nimbrel_platform_linux_s, present), 24)                   \
  X(offsetof(nimbrel_platform_linux_s, post), 32)                      \
  X(sizeof(nimbrel_pixels_s), 32)                                      \
  X(offsetof(nimbrel_pixels_s, width), 8)                              \
  X(offsetof(nimbrel_pixels_s, height), 12)                            \
  X(offsetof(nimbrel_pixels_s, scale), 16)                             \
  X(offsetof(nimbrel_pixels_s, generation), 24)                        \
  X(sizeof(nimbrel_platform_headless_s), 24)                           \
  X(offsetof(nimbrel_platform_headless_s, present_pixels), 8)          \
  X(offsetof(nimbrel_platform_headless_s, post), 16)                   \
  X(sizeof(nimbrel_platform_macos_s), 8)                               \
  X(sizeof(nimbrel_platform_ios_s), 8)                                 \
  X(sizeof(nimbrel_platform_u), 8)                                     \
  X(sizeof(nimbrel_env_var_s), 16)                                     \
  X(offsetof(nimbrel_env_var_s, value), 8)                             \
  X(sizeof(nimbrel_surface_config_s), 88)                              \
  X(offsetof(nimbrel_surface_config_s, platform), 8)                   \
  X(offsetof(nimbrel_surface_config_s, userdata), 16)                  \
  X(offsetof(nimbrel_surface_config_s, scale_factor), 24)              \
  X(offsetof(nimbrel_surface_config_s, font_size), 32)                 \
  X(offsetof(nimbrel_surface_config_s, working_directory), 40)         \
  X(offsetof(nimbrel_surface_config_s, command), 48)                   \
  X(offsetof(nimbrel_surface_config_s, env_vars), 56)                  \
  X(offsetof(nimbrel_surface_config_s, env_var_count), 64)             \
  X(offsetof(nimbrel_surface_config_s, initial_input), 72)             \
  X(offsetof(nimbrel_surface_config_s, wait_after_command), 80)        \
  X(offsetof(nimbrel_surface_config_s, context), 84)                   \
  X(sizeof(nimbrel_diagnostic_s), 8)                                   \
  X(sizeof(nimbrel_config_color_s), 3)                                 \
  X(offsetof(nimbrel_config_color_s, g), 1)                            \
  X(offsetof(nimbrel_config_color_s, b), 2)                            \
  X(sizeof(nimbrel_config_palette_s), 768)                             \
  X(sizeof(nimbrel_config_path_s), 16)                                 \
  X(offsetof(nimbrel_config_path_s, optional), 8)                      \
  X(sizeof(nimbrel_quick_terminal_size_s), 8)                          \
  X(offsetof(nimbrel_quick_terminal_size_s, value), 4)                 \
  X(sizeof(nimbrel_config_quick_terminal_size_s), 16)                  \
  X(offsetof(nimbrel_config_quick_terminal_size_s, secondary), 8)      \
  X(sizeof(nimbrel_command_s), 32)                                     \
  X(offsetof(nimbrel_command_s, action), 8)                            \
  X(offsetof(nimbrel_command_s, title), 16)                            \
  X(offsetof(nimbrel_command_s, description), 24)                      \
  X(sizeof(nimbrel_config_command_list_s), 16)                         \
  X(offsetof(nimbrel_config_command_list_s, len), 8)                   \
  X(sizeof(nimbrel_config_color_list_s), 16)                           \
  X(offsetof(nimbrel_config_color_list_s, len), 8)                     \
  X(sizeof(nimbrel_text_s), 40)                                        \
  X(offsetof(nimbrel_text_s, top_left_y), 8)                           \
  X(offsetof(nimbrel_text_s, cell_offset), 16)                         \
  X(offsetof(nimbrel_text_s, cell_span), 20)                           \
  X(offsetof(nimbrel_text_s, text), 24)                                \
  X(offsetof(nimbrel_text_s, text_len), 32)                            \
  X(sizeof(nimbrel_point_s), 16)                                       \
  X(offsetof(nimbrel_point_s, coord), 4)                               \
  X(offsetof(nimbrel_point_s, x), 8)                                   \
  X(offsetof(nimbrel_point_s, y), 12)                                  \
  X(sizeof(nimbrel_selection_s), 36)                                   \
  X(offsetof(nimbrel_selection_s, end), 16)                            \
  X(offsetof(nimbrel_selection_s, rectangle), 32)                      \
  X(sizeof(nimbrel_screen_info_s), 20)                                 \
  X(offsetof(nimbrel_screen_info_s, rows), 2)                          \
  X(offsetof(nimbrel_screen_info_s, lines), 4)                         \
  X(offsetof(nimbrel_screen_info_s, cursor_x), 8)                      \
  X(offsetof(nimbrel_screen_info_s, cursor_y), 12)                     \
  X(offsetof(nimbrel_screen_info_s, cursor_visible), 16)               \
  X(sizeof(nimbrel_surface_size_s), 20)                                \
  X(offsetof(nimbrel_surface_size_s, rows), 2)                         \
  X(offsetof(nimbrel_surface_size_s, width_px), 4)                     \
  X(offsetof(nimbrel_surface_size_s, height_px), 8)                    \
  X(offsetof(nimbrel_surface_size_s, cell_width_px), 12)               \
  X(offsetof(nimbrel_surface_size_s, cell_height_px), 16)              \
  X(sizeof(nimbrel_input_scroll_mods_t), 4)
