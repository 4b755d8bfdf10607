#pragma once

// The binding actions, one row each, in tag order: the tag (its name is the
// action's text form), the parameter type, the value a parameter takes when
// the text has none (optional parameters only), and the help text.

#include "input/ActionParameters.h"

// clang-format off
#define NIMBREL_BINDING_ACTIONS(X) \
  X(ignore, Nothing, no_default, \
    "Do nothing with the key: it is not sent to the terminal.") \
  X(unbind, Nothing, no_default, \
    "Remove the binding of the trigger, including a default one.") \
  X(csi, Text, no_default, \
    "Send a CSI sequence: ESC, \"[\" and the text.") \
  X(esc, Text, no_default, \
    "Send ESC followed by the text.") \
  X(text, Text, no_default, \
    "Send the text. Its backslash escapes are decoded when it is sent.") \
  X(cursor_key, CursorKey, no_default, \
    "Send one of two texts, depending on whether cursor key mode is normal or application.") \
  X(reset, Nothing, no_default, \
    "Reset the terminal.") \
  X(copy_to_clipboard, CopyFormat, CopyFormat::mixed, \
    "Copy the selection to the clipboard as plain text, with VT sequences, as HTML, or mixed (the default).") \
  X(paste_from_clipboard, Nothing, no_default, \
    "Paste the contents of the clipboard.") \
  X(paste_from_selection, Nothing, no_default, \
    "Paste the contents of the selection clipboard.") \
  X(copy_url_to_clipboard, Nothing, no_default, \
    "Copy the URL under the cursor to the clipboard, if there is one.") \
  X(copy_title_to_clipboard, Nothing, no_default, \
    "Copy the terminal title to the clipboard, if it is not empty.") \
  X(increase_font_size, float, no_default, \
    "Make the font larger by this many points.") \
  X(decrease_font_size, float, no_default, \
    "Make the font smaller by this many points.") \
  X(reset_font_size, Nothing, no_default, \
    "Return to the configured font size.") \
  X(set_font_size, float, no_default, \
    "Set the font size in points.") \
  X(search, Text, no_default, \
    "Search for the text. An empty text ends the search.") \
  X(search_selection, Nothing, no_default, \
    "Search for the selected text.") \
  X(navigate_search, Navigate, no_default, \
    "Go to the previous or the next search result.") \
  X(start_search, Nothing, no_default, \
    "Open the search without a search term.") \
  X(end_search, Nothing, no_default, \
    "End the search and hide it.") \
  X(clear_screen, Nothing, no_default, \
    "Clear the screen and all scrollback.") \
  X(select_all, Nothing, no_default, \
    "Select all text on the screen.") \
  X(scroll_to_top, Nothing, no_default, \
    "Scroll to the top of the scrollback.") \
  X(scroll_to_bottom, Nothing, no_default, \
    "Scroll to the bottom.") \
  X(scroll_to_selection, Nothing, no_default, \
    "Scroll to the selected text.") \
  X(scroll_to_row, std::uint64_t, no_default, \
    "Scroll to this row, counted from 0 at the top of the scrollback.") \
  X(scroll_page_up, Nothing, no_default, \
    "Scroll up by one page.") \
  X(scroll_page_down, Nothing, no_default, \
    "Scroll down by one page.") \
  X(scroll_page_fractional, float, no_default, \
    "Scroll by this fraction of a page; positive scrolls down.") \
  X(scroll_page_lines, std::int16_t, no_default, \
    "Scroll by this many lines; positive scrolls down.") \
  X(adjust_selection, AdjustSelection, no_default, \
    "Move the end of the selection: left, right, up, down, page_up, page_down, home, end, beginning_of_line or end_of_line.") \
  X(jump_to_prompt, std::int16_t, no_default, \
    "Move the viewport by this many prompts; negative goes back. Needs shell integration.") \
  X(write_scrollback_file, WriteFile, no_default, \
    "Write the scrollback to a temporary file and copy, paste or open its path; the file is plain, vt or html.") \
  X(write_screen_file, WriteFile, no_default, \
    "Write the visible screen to a temporary file and copy, paste or open its path; the file is plain, vt or html.") \
  X(write_selection_file, WriteFile, no_default, \
    "Write the selection to a temporary file and copy, paste or open its path; nothing happens without a selection.") \
  X(new_window, Nothing, no_default, \
    "Open a new window.") \
  X(new_tab, Nothing, no_default, \
    "Open a new tab.") \
  X(previous_tab, Nothing, no_default, \
    "Go to the previous tab.") \
  X(next_tab, Nothing, no_default, \
    "Go to the next tab.") \
  X(last_tab, Nothing, no_default, \
    "Go to the last tab.") \
  X(goto_tab, std::uint64_t, no_default, \
    "Go to the tab of this number, counted from 1; a number past the last tab goes to the last.") \
  X(move_tab, std::int64_t, no_default, \
    "Move the tab by this many places, wrapping around the ends.") \
  X(toggle_tab_overview, Nothing, no_default, \
    "Show or hide the tab overview.") \
  X(prompt_surface_title, Nothing, no_default, \
    "Ask for a new title of the focused surface.") \
  X(prompt_tab_title, Nothing, no_default, \
    "Ask for a new title of the tab.") \
  X(set_surface_title, Text, no_default, \
    "Set the title of the focused surface; an empty text returns to the title the program sets.") \
  X(set_tab_title, Text, no_default, \
    "Set the title of the tab; an empty text removes it.") \
  X(new_split, SplitDirection, SplitDirection::auto_, \
    "Split the surface to the right, down, left or up, or along its longer side (auto, the default).") \
  X(goto_split, SplitFocusDirection, no_default, \
    "Focus the previous or next split, or the split up, left, down or right of this one.") \
  X(goto_window, Navigate, no_default, \
    "Focus the previous or the next window.") \
  X(toggle_split_zoom, Nothing, no_default, \
    "Zoom the split to fill its tab, or return it to its place.") \
  X(toggle_readonly, Nothing, no_default, \
    "Switch read-only mode of the surface: no input reaches the program.") \
  X(resize_split, SplitResize, no_default, \
    "Move the divider of the split up, down, left or right by this many pixels, as in up,10.") \
  X(equalize_splits, Nothing, no_default, \
    "Give all splits of the window the same size.") \
  X(reset_window_size, Nothing, no_default, \
    "Return the window to the size of a new window.") \
  X(inspector, InspectorMode, no_default, \
    "Show, hide or toggle the terminal inspector.") \
  X(show_gtk_inspector, Nothing, no_default, \
    "Has no effect on this platform.") \
  X(show_on_screen_keyboard, Nothing, no_default, \
    "Show the on-screen keyboard where there is one.") \
  X(open_config, Nothing, no_default, \
    "Open the configuration file in the default editor.") \
  X(reload_config, Nothing, no_default, \
    "Read the configuration again.") \
  X(close_surface, Nothing, no_default, \
    "Close the focused window, tab or split.") \
  X(close_tab, CloseTabMode, CloseTabMode::this_, \
    "Close this tab (the default), the other tabs, or the tabs to its right.") \
  X(close_window, Nothing, no_default, \
    "Close the window with all its tabs and splits.") \
  X(close_all_windows, Nothing, no_default, \
    "Has no effect; kept for older configurations.") \
  X(toggle_maximize, Nothing, no_default, \
    "Maximize the window or restore its size, where the platform has maximized windows.") \
  X(toggle_fullscreen, Nothing, no_default, \
    "Enter or leave full screen.") \
  X(toggle_window_decorations, Nothing, no_default, \
    "Show or hide the window decorations, where the platform allows it.") \
  X(toggle_window_float_on_top, Nothing, no_default, \
    "Keep the window above other windows, or stop doing so.") \
  X(toggle_secure_input, Nothing, no_default, \
    "Switch secure keyboard entry on or off for the whole application.") \
  X(toggle_mouse_reporting, Nothing, no_default, \
    "Stop or resume reporting mouse events to programs.") \
  X(toggle_command_palette, Nothing, no_default, \
    "Show or hide the command palette.") \
  X(toggle_quick_terminal, Nothing, no_default, \
    "Show or hide the quick terminal.") \
  X(toggle_visibility, Nothing, no_default, \
    "Hide all windows, or show them again.") \
  X(toggle_background_opacity, Nothing, no_default, \
    "Switch the window background between transparent and opaque.") \
  X(check_for_updates, Nothing, no_default, \
    "Check for a newer version.") \
  X(undo, Nothing, no_default, \
    "Undo the last change to windows, tabs or splits that can be undone.") \
  X(redo, Nothing, no_default, \
    "Redo what undo undid.") \
  X(end_key_sequence, Nothing, no_default, \
    "End the key sequence in progress and send the keys pressed before this one.") \
  X(activate_key_table, Text, no_default, \
    "Make the key table of this name active until it is deactivated.") \
  X(activate_key_table_once, Text, no_default, \
    "Make the key table of this name active until one of its bindings is used.") \
  X(deactivate_key_table, Nothing, no_default, \
    "Deactivate the active key table.") \
  X(deactivate_all_key_tables, Nothing, no_default, \
    "Deactivate all key tables.") \
  X(quit, Nothing, no_default, \
    "Quit the application.") \
  X(crash, CrashThread, no_default, \
    "Crash the main, io or render thread, to test crash reporting.")
// clang-format on
