/*
 * Holds the expected sizes and offsets as one macro list, so each includer chooses what to do with
 * a pair by passing its own two-argument macro as X. The list is plain text until it is expanded,
 * so sizeof and offsetof are worked out by the compiler of the including file: a C11 file and a
 * C++ file that expand the same list test the same numbers under their own rules. It declares no
 * type, function or variable, so including it adds nothing to a program but the names from the
 * headers it includes.
 */
#pragma once

/* The layout of the embedding header's action and key records, as (figure, bytes)
   pairs: the test of the C header checks them as C11 reads it and as C++
   reads it, and that both agree. Valid C and C++. */

#include <nimbrel/nimbrel.h>
#include <stddef.h>

/* The entries follow one another without separators, so X must supply its own, such as a semicolon
   at the end of an assertion. The comma inside offsetof is shielded by its parentheses and does
   not split X's arguments. Every entry but the last ends in a backslash, and a // comment within
   the list would swallow the entries after it. Related figures must change together: the action
   union starts at byte 8 of nimbrel_action_s and takes 24, which gives 32, and in
   nimbrel_action_key_sequence_s the trigger starts at 4 and takes 12, which gives 16. */
#define NIMBREL_ACTION_LAYOUT(X)                                       \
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
  X(offsetof(nimbrel_input_trigger_s, reserved), 10)                   \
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
  X(offsetof(nimbrel_input_key_s, composing), 28)
