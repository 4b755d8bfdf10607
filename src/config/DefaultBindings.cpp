/*
 * Holds the built-in key bindings as two constant tables, one built on the Super key and one for
 * Linux, and hands them out as read-only spans. Each row gives a trigger, an action with its
 * parameter after a colon, and whether the binding is performable. Triggers and actions are plain
 * text here; nothing in this code parses or checks them, so a misspelt row still compiles. The
 * platform is picked at compile time by defaultBindings, while the other two accessors return a
 * fixed table on any platform. Row order carries meaning, so a consumer should keep it.
 */
#include "config/DefaultBindings.h"

#include <array>

namespace nimbrel::config {

namespace {

// Gives the third column a readable name: a row says performable or false. A performable binding
// takes the key only when its action can be carried out; otherwise the key goes on to the program
// in the terminal. That matters for keys programs need themselves, such as escape, which is bound
// to end_search in both tables and has to reach the shell when no search is open.
constexpr bool performable = true;

// Where an action is bound twice, the later binding is the one menus show:
// super+1 rather than the physical digit_1 key, for instance.
constexpr std::array command_key_bindings = std::to_array<DefaultBinding>({
    {"super+shift+,", "reload_config", false},
    {"super+,", "open_config", false},
    {"copy", "copy_to_clipboard:mixed", false},
    {"paste", "paste_from_clipboard", false},
    {"super+c", "copy_to_clipboard:mixed", performable},
    {"super+v", "paste_from_clipboard", performable},
    {"super+=", "increase_font_size:1", false},
    {"super++", "increase_font_size:1", false},
    {"super+-", "decrease_font_size:1", false},
    {"super+0", "reset_font_size", false},
    {"super+ctrl+shift+j", "write_screen_file:copy,plain", false},
    {"super+shift+j", "write_screen_file:paste,plain", false},
    {"super+alt+shift+j", "write_screen_file:open,plain", false},
    {"shift+arrow_left", "adjust_selection:left", performable},
    {"shift+arrow_right", "adjust_selection:right", performable},
    {"shift+arrow_up", "adjust_selection:up", performable},
    {"shift+arrow_down", "adjust_selection:down", performable},
    {"shift+page_up", "adjust_selection:page_up", performable},
    {"shift+page_down", "adjust_selection:page_down", performable},
    {"shift+home", "adjust_selection:home", performable},
    {"shift+end", "adjust_selection:end", performable},
    {"ctrl+shift+tab", "previous_tab", false},
    {"ctrl+tab", "next_tab", false},
    {"super+digit_1", "goto_tab:1", false},
    {"super+1", "goto_tab:1", false},
    {"super+digit_2", "goto_tab:2", false},
    {"super+2", "goto_tab:2", false},
    {"super+digit_3", "goto_tab:3", false},
    {"super+3", "goto_tab:3", false},
    {"super+digit_4", "goto_tab:4", false},
    {"super+4", "goto_tab:4", false},
    {"super+digit_5", "goto_tab:5", false},
    {"super+5", "goto_tab:5", false},
    {"super+digit_6", "goto_tab:6", false},
    {"super+6", "goto_tab:6", false},
    {"super+digit_7", "goto_tab:7", false},
    {"super+7", "goto_tab:7", false},
    {"super+digit_8", "goto_tab:8", false},
    {"super+8", "goto_tab:8", false},
    {"super+9", "last_tab", false},
    {"super+enter", "toggle_fullscreen", false},
    {"super+shift+enter", "toggle_split_zoom", false},
    {"super+shift+p", "toggle_command_palette", false},
    {"super+q", "quit", false},
    {"super+k", "clear_screen", performable},
    {"super+a", "select_all", false},
    {"super+shift+t", "undo", performable},
    {"super+z", "undo", performable},
    {"super+shift+z", "redo", performable},
    {"super+home", "scroll_to_top", false},
    {"super+end", "scroll_to_bottom", false},
    {"super+page_up", "scroll_page_up", false},
    {"super+page_down", "scroll_page_down", false},
    {"super+j", "scroll_to_selection", performable},
    {"super+shift+arrow_up", "jump_to_prompt:-1", false},
    {"super+shift+arrow_down", "jump_to_prompt:1", false},
    {"super+n", "new_window", false},
    {"super+w", "close_surface", false},
    {"super+alt+w", "close_tab:this", false},
    {"super+shift+w", "close_window", false},
    {"super+alt+shift+w", "close_all_windows", false},
    {"super+t", "new_tab", false},
    {"super+shift+[", "previous_tab", false},
    {"super+shift+]", "next_tab", false},
    {"super+d", "new_split:right", false},
    {"super+shift+d", "new_split:down", false},
    {"super+[", "goto_split:previous", false},
    {"super+]", "goto_split:next", false},
    {"super+alt+arrow_up", "goto_split:up", false},
    {"super+alt+arrow_down", "goto_split:down", false},
    {"super+alt+arrow_left", "goto_split:left", false},
    {"super+alt+arrow_right", "goto_split:right", false},
    {"super+ctrl+arrow_up", "resize_split:up,10", false},
    {"super+ctrl+arrow_down", "resize_split:down,10", false},
    {"super+ctrl+arrow_left", "resize_split:left,10", false},
    {"super+ctrl+arrow_right", "resize_split:right,10", false},
    {"super+ctrl+=", "equalize_splits", false},
    {"super+arrow_up", "jump_to_prompt:-1", false},
    {"super+arrow_down", "jump_to_prompt:1", false},
    {"super+f", "start_search", performable},
    {"super+e", "search_selection", performable},
    {"super+shift+f", "end_search", performable},
    {"escape", "end_search", performable},
    {"super+g", "navigate_search:next", performable},
    {"super+shift+g", "navigate_search:previous", performable},
    {"super+alt+i", "inspector:toggle", false},
    {"super+ctrl+f", "toggle_fullscreen", false},
    {"super+shift+v", "paste_from_selection", false},
    // The escapes are kept written out and decoded when the text is sent:
    // ^E and ^A move to the end and start of the line, ^U deletes it.
    {"super+arrow_right", "text:\\x05", false},
    {"super+arrow_left", "text:\\x01", false},
    {"super+backspace", "text:\\x15", false},
    // Meta-b and meta-f: a word back and forward.
    {"alt+arrow_left", "esc:b", false},
    {"alt+arrow_right", "esc:f", false},
});
// to_array takes the size from the rows, so without this check a row lost or doubled in an edit
// would go unnoticed. Change the number together with the table. The count says nothing about
// order, which also matters: jump_to_prompt:-1 stands first on super+shift+arrow_up and later on
// super+arrow_up, so menus show the second. Moving a row past another with the same action changes
// the shortcut shown, though both keys go on working.
static_assert(command_key_bindings.size() == 93);

// On Linux the Super key is the desktop's and Ctrl alone the shell's, so the
// terminal's commands take Ctrl+Shift and tabs Alt+digit. Rows keep the order
// of the table above; those whose key the shell or the desktop needs, or
// whose translation another row already holds, have no default here.
constexpr std::array linux_bindings = std::to_array<DefaultBinding>({
    {"ctrl+shift+,", "reload_config", false},
    {"ctrl+,", "open_config", false},
    {"copy", "copy_to_clipboard:mixed", false},
    {"paste", "paste_from_clipboard", false},
    {"ctrl+shift+c", "copy_to_clipboard:mixed", performable},
    {"ctrl+shift+v", "paste_from_clipboard", performable},
    {"ctrl+=", "increase_font_size:1", false},
    {"ctrl++", "increase_font_size:1", false},
    {"ctrl+-", "decrease_font_size:1", false},
    {"ctrl+0", "reset_font_size", false},
    {"ctrl+alt+shift+j", "write_screen_file:paste,plain", false},
    {"shift+arrow_left", "adjust_selection:left", performable},
    {"shift+arrow_right", "adjust_selection:right", performable},
    {"shift+arrow_up", "adjust_selection:up", performable},
    {"shift+arrow_down", "adjust_selection:down", performable},
    {"shift+page_up", "adjust_selection:page_up", performable},
    {"shift+page_down", "adjust_selection:page_down", performable},
    {"shift+home", "adjust_selection:home", performable},
    {"shift+end", "adjust_selection:end", performable},
    {"ctrl+shift+tab", "previous_tab", false},
    {"ctrl+tab", "next_tab", false},
    {"alt+digit_1", "goto_tab:1", false},
    {"alt+1", "goto_tab:1", false},
    {"alt+digit_2", "goto_tab:2", false},
    {"alt+2", "goto_tab:2", false},
    {"alt+digit_3", "goto_tab:3", false},
    {"alt+3", "goto_tab:3", false},
    {"alt+digit_4", "goto_tab:4", false},
    {"alt+4", "goto_tab:4", false},
    {"alt+digit_5", "goto_tab:5", false},
    {"alt+5", "goto_tab:5", false},
    {"alt+digit_6", "goto_tab:6", false},
    {"alt+6", "goto_tab:6", false},
    {"alt+digit_7", "goto_tab:7", false},
    {"alt+7", "goto_tab:7", false},
    {"alt+digit_8", "goto_tab:8", false},
    {"alt+8", "goto_tab:8", false},
    {"alt+9", "last_tab", false},
    {"f11", "toggle_fullscreen", false},
    {"ctrl+shift+enter", "toggle_split_zoom", false},
    {"ctrl+shift+p", "toggle_command_palette", false},
    {"ctrl+shift+q", "quit", false},
    {"ctrl+shift+k", "clear_screen", performable},
    {"ctrl+shift+a", "select_all", false},
    {"ctrl+alt+shift+t", "undo", performable},
    {"ctrl+shift+z", "undo", performable},
    {"ctrl+alt+shift+z", "redo", performable},
    {"ctrl+shift+home", "scroll_to_top", false},
    {"ctrl+shift+end", "scroll_to_bottom", false},
    {"ctrl+shift+page_up", "scroll_page_up", false},
    {"ctrl+shift+page_down", "scroll_page_down", false},
    {"ctrl+shift+j", "scroll_to_selection", performable},
    {"ctrl+shift+n", "new_window", false},
    {"ctrl+shift+w", "close_surface", false},
    {"ctrl+alt+w", "close_tab:this", false},
    {"ctrl+alt+shift+w", "close_window", false},
    {"ctrl+shift+t", "new_tab", false},
    {"ctrl+page_up", "previous_tab", false},
    {"ctrl+page_down", "next_tab", false},
    {"ctrl+shift+o", "new_split:right", false},
    {"ctrl+shift+e", "new_split:down", false},
    // Performable: with no split there, the key goes on to the shell.
    {"ctrl+alt+arrow_up", "goto_split:up", performable},
    {"ctrl+alt+arrow_down", "goto_split:down", performable},
    {"ctrl+alt+arrow_left", "goto_split:left", performable},
    {"ctrl+alt+arrow_right", "goto_split:right", performable},
    {"ctrl+alt+shift+arrow_up", "resize_split:up,10", false},
    {"ctrl+alt+shift+arrow_down", "resize_split:down,10", false},
    {"ctrl+alt+shift+arrow_left", "resize_split:left,10", false},
    {"ctrl+alt+shift+arrow_right", "resize_split:right,10", false},
    {"ctrl+alt+=", "equalize_splits", false},
    {"ctrl+shift+arrow_up", "jump_to_prompt:-1", false},
    {"ctrl+shift+arrow_down", "jump_to_prompt:1", false},
    {"ctrl+shift+f", "start_search", performable},
    {"ctrl+alt+shift+f", "end_search", performable},
    {"escape", "end_search", performable},
    {"ctrl+shift+g", "navigate_search:next", performable},
    {"ctrl+alt+shift+g", "navigate_search:previous", performable},
    {"ctrl+alt+shift+i", "inspector:toggle", false},
    {"ctrl+alt+shift+v", "paste_from_selection", false},
});

}  // namespace

// Returns the Super-key table whatever the platform, so it can be examined on a Linux build too.
// The span points at a constant with static storage, so it stays valid for the whole run and the
// caller has nothing to free.
std::span<const DefaultBinding> commandKeyDefaultBindings() noexcept { return command_key_bindings; }

// Returns the Linux table on any platform, with the same lifetime as the one above. It has 79
// rows, 14 fewer than the 93 of the other table: the line-editing text and esc rows,
// close_all_windows and search_selection are among those left out. Flags can differ between the
// tables for the same action, as with goto_split:up, which is performable only here, so an edit to
// one table should not be copied blindly to the other. Config_test.cpp also uses the figure 79 in
// its keybind row, so adding or removing a row here affects that check.
std::span<const DefaultBinding> linuxDefaultBindings() noexcept { return linux_bindings; }

// The choice is made by the preprocessor, so a build has one answer and nothing is decided at run
// time. Both tables are still compiled either way, which means a syntax error in either one, or a
// wrong row count in the Super-key table, stops the build on every platform.
std::span<const DefaultBinding> defaultBindings() noexcept {
#if defined(__APPLE__)
  // The array converts to a span of constant rows; no row is copied.
  return command_key_bindings;
#else
  // Every target other than Apple's gets the Linux table, not just Linux itself.
  return linux_bindings;
#endif
}

}  // namespace nimbrel::config
