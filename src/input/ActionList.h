#pragma once

// The binding actions, one row each, in tag order: the tag (its name is the
// action's text form), the parameter type, the value a parameter takes when
// the text has none (optional parameters only), and the help text.

#include "input/ActionParameters.h"

// clang-format off
#define NIMBREL_BINDING_ACTIONS(X) \
  X(ignore, Nothing, no_default, \
    "Ignore this key combination.\n" \
    "\n" \
    "Nimbrel will not process this combination nor forward it to the child\n" \
    "process within the terminal, but it may still be processed by the OS or\n" \
    "other applications.") \
  X(unbind, Nothing, no_default, \
    "Unbind a previously bound key binding.\n" \
    "\n" \
    "The trigger loses its binding, a default binding included, and the key\n" \
    "goes to the program in the terminal as if it had never been bound. It is\n" \
    "written in a `keybind` entry, as in `keybind = ctrl+shift+w=unbind`.") \
  X(csi, Text, no_default, \
    "Send a CSI sequence.\n" \
    "\n" \
    "The value should be the CSI sequence without the CSI header (`ESC [` or\n" \
    "`\\x1b[`).\n" \
    "\n" \
    "For example, `csi:0m` can be sent to reset all styles of the current text.") \
  X(esc, Text, no_default, \
    "Send an `ESC` sequence.") \
  X(text, Text, no_default, \
    "Send the text to the program in the terminal, as if it had been typed.\n" \
    "\n" \
    "The text may hold backslash escapes, which are decoded each time the\n" \
    "action runs:\n" \
    "\n" \
    "  - `\\n`, `\\r`, `\\t`\n" \
    "\n" \
    "    A line feed, a carriage return or a tab.\n" \
    "\n" \
    "  - `\\\\`, `\\\"`, `\\'`\n" \
    "\n" \
    "    A backslash, a double quote or a single quote.\n" \
    "\n" \
    "  - `\\xNN`\n" \
    "\n" \
    "    The code point of the two hexadecimal digits NN, sent as UTF-8:\n" \
    "    `\\x1b` is `ESC`, but `\\xff` sends the two bytes of U+00FF.\n" \
    "\n" \
    "  - `\\u{N}`\n" \
    "\n" \
    "    The code point of one or more hexadecimal digits N, at most\n" \
    "    `10FFFF`, sent as UTF-8: `\\u{1F600}` sends an emoji.\n" \
    "\n" \
    "Any other backslash escape is an error: nothing is sent and a warning is\n" \
    "logged. After the text is sent the view scrolls to the bottom.\n" \
    "\n" \
    "For example, `text:ls\\r` types `ls` and runs it.") \
  X(cursor_key, CursorKey, no_default, \
    "Send one of two texts, depending on the terminal's cursor key mode.\n" \
    "\n" \
    "The value holds two texts: `normal` is sent while cursor key mode is\n" \
    "normal, and `application` while the program has switched it to\n" \
    "application mode. The view scrolls to the bottom first.\n" \
    "\n" \
    "The action has no text form, so a `keybind` entry cannot name it. A\n" \
    "`command-palette-entry` can, with the action quoted as a whole, as in\n" \
    "`action:\"cursor_key:normal:a,application:b\"`.") \
  X(reset, Nothing, no_default, \
    "Reset the terminal.\n" \
    "\n" \
    "This is a full reset: the screen and the scrollback are cleared, the\n" \
    "cursor goes to the top-left corner, and every mode, style and setting\n" \
    "that the program changed returns to its default.") \
  X(copy_to_clipboard, CopyFormat, CopyFormat::mixed, \
    "Copy the selected text to the clipboard.\n" \
    "\n" \
    "Valid values:\n" \
    "\n" \
    "  - `plain`\n" \
    "\n" \
    "    Copy the selection as plain text only.\n" \
    "\n" \
    "  - `vt`\n" \
    "\n" \
    "    Copy the selection as plain text, preserving terminal escape\n" \
    "    sequences (such as colors and styles).\n" \
    "\n" \
    "  - `html`\n" \
    "\n" \
    "    Copy the selection as HTML, preserving colors and styles as\n" \
    "    HTML markup.\n" \
    "\n" \
    "  - `mixed` (default)\n" \
    "\n" \
    "    Place multiple representations on the clipboard at once\n" \
    "    (e.g. plain text and HTML), each tagged with its content type\n" \
    "    so the receiving OS or application can pick the most appropriate\n" \
    "    representation when pasting.") \
  X(paste_from_clipboard, Nothing, no_default, \
    "Paste the contents of the system clipboard.\n" \
    "\n" \
    "The text reaches the program as a paste: framed as a bracketed paste when\n" \
    "the program asked for that, and after a confirmation when it looks unsafe\n" \
    "(see `clipboard-paste-protection`).") \
  X(paste_from_selection, Nothing, no_default, \
    "Paste the contents of the selection clipboard.\n" \
    "\n" \
    "The selection clipboard holds the text selected last, in Nimbrel or in\n" \
    "another application. It is pasted like `paste_from_clipboard` pastes.") \
  X(copy_url_to_clipboard, Nothing, no_default, \
    "Copy the URL under the mouse pointer to the clipboard.\n" \
    "\n" \
    "This works on a hyperlink that a program wrote and on text that matches\n" \
    "a `link` pattern of the configuration. Over no link nothing is copied.") \
  X(copy_title_to_clipboard, Nothing, no_default, \
    "Copy the terminal's title to the clipboard; nothing when it is empty.") \
  X(increase_font_size, float, no_default, \
    "Increase the font size by the given number of points.\n" \
    "\n" \
    "The value may have a fraction, as in `increase_font_size:1.5`. At most\n" \
    "`255` points are added at once, a negative value adds nothing, and the\n" \
    "size never grows beyond `255` points. The new size is kept when the\n" \
    "configuration is reloaded.") \
  X(decrease_font_size, float, no_default, \
    "Decrease the font size by the given number of points.\n" \
    "\n" \
    "The value may have a fraction, as in `decrease_font_size:1.5`. At most\n" \
    "`255` points are taken away at once, a negative value takes nothing, and\n" \
    "the size never drops below `1` point. The new size is kept when the\n" \
    "configuration is reloaded.") \
  X(reset_font_size, Nothing, no_default, \
    "Reset the font size to the configured `font-size`.\n" \
    "\n" \
    "A size set with the other font size actions is forgotten.") \
  X(set_font_size, float, no_default, \
    "Set the font size to the given number of points.\n" \
    "\n" \
    "The value may have a fraction, as in `set_font_size:14.5`, and is kept\n" \
    "between `1` and `255`. The new size is kept when the configuration is\n" \
    "reloaded.") \
  X(search, Text, no_default, \
    "Search for the given text in the screen and the scrollback.\n" \
    "\n" \
    "The first search starts it; a later one changes the text searched for.\n" \
    "The text is taken as written, without escapes. An empty text, as in\n" \
    "`search:`, ends a running search.") \
  X(search_selection, Nothing, no_default, \
    "Search for the selected text; nothing happens without a selection.") \
  X(navigate_search, Navigate, no_default, \
    "Go to the previous or the next match of the running search.\n" \
    "\n" \
    "Valid values:\n" \
    "\n" \
    "  - `previous`\n" \
    "\n" \
    "    Select the match before the current one.\n" \
    "\n" \
    "  - `next`\n" \
    "\n" \
    "    Select the match after the current one.\n" \
    "\n" \
    "Without a running search nothing happens.") \
  X(start_search, Nothing, no_default, \
    "Open the search field, empty, to type the text to search for.") \
  X(end_search, Nothing, no_default, \
    "End the running search and hide the search field.") \
  X(clear_screen, Nothing, no_default, \
    "Clear the screen and the scrollback.\n" \
    "\n" \
    "Nothing happens while a full-screen program, one that uses the alternate\n" \
    "screen (such as an editor), is running.") \
  X(select_all, Nothing, no_default, \
    "Select all text of the screen and the scrollback.\n" \
    "\n" \
    "The selection runs from the first cell that holds a character to the\n" \
    "last one; blanks before and after it are left out.") \
  X(scroll_to_top, Nothing, no_default, \
    "Scroll to the top of the scrollback.") \
  X(scroll_to_bottom, Nothing, no_default, \
    "Scroll to the bottom, where new output appears.") \
  X(scroll_to_selection, Nothing, no_default, \
    "Scroll so that the first row of the selection is the top row of the view.\n" \
    "\n" \
    "Without a selection nothing happens.") \
  X(scroll_to_row, std::uint64_t, no_default, \
    "Scroll to the given row.\n" \
    "\n" \
    "Rows are counted from `0`, the first row of the scrollback, so\n" \
    "`scroll_to_row:0` shows the oldest output. The value is a whole number.") \
  X(scroll_page_up, Nothing, no_default, \
    "Scroll up by one page, the height of the screen.") \
  X(scroll_page_down, Nothing, no_default, \
    "Scroll down by one page, the height of the screen.") \
  X(scroll_page_fractional, float, no_default, \
    "Scroll by a fraction of a page.\n" \
    "\n" \
    "The value is a number of pages: positive values scroll down and negative\n" \
    "ones up, so `scroll_page_fractional:-0.5` scrolls up by half a page. The\n" \
    "rows scrolled are the page's rows times the value, rounded toward zero.") \
  X(scroll_page_lines, std::int16_t, no_default, \
    "Scroll by the given number of lines.\n" \
    "\n" \
    "Positive values scroll down and negative ones up, as in\n" \
    "`scroll_page_lines:-3`. The value is a whole number from `-32768` to\n" \
    "`32767`.") \
  X(adjust_selection, AdjustSelection, no_default, \
    "Move the moving end of the selection, then scroll it into view.\n" \
    "\n" \
    "Without a selection nothing happens. Valid values:\n" \
    "\n" \
    "  - `left`, `right`\n" \
    "\n" \
    "    Move it to the previous or the next cell that holds a character.\n" \
    "\n" \
    "  - `up`, `down`\n" \
    "\n" \
    "    Move it one row up, or down to the next row that holds text.\n" \
    "\n" \
    "  - `page_up`, `page_down`\n" \
    "\n" \
    "    Move it up or down by the height of the screen.\n" \
    "\n" \
    "  - `home`, `end`\n" \
    "\n" \
    "    Move it to the top-left cell of the scrollback, or to the end of\n" \
    "    the last row that holds text.\n" \
    "\n" \
    "  - `beginning_of_line`, `end_of_line`\n" \
    "\n" \
    "    Move it to the first or the last column of its row.\n") \
  X(jump_to_prompt, std::int16_t, no_default, \
    "Scroll by the given number of shell prompts.\n" \
    "\n" \
    "Negative values go back to earlier prompts and positive ones forward, as\n" \
    "in `jump_to_prompt:-1`; the value is a whole number from `-32768` to\n" \
    "`32767`. This needs shell integration, which marks the prompts.") \
  X(write_scrollback_file, WriteFile, no_default, \
    "Write the scrollback to a temporary file and use its path.\n" \
    "\n" \
    "The file is created in a new folder inside `TMPDIR` (else `TMP`, else\n" \
    "`/tmp`) and stays there. The value is what to do with the path, then\n" \
    "optionally a comma and the file's format, as in\n" \
    "`write_scrollback_file:open,html`:\n" \
    "\n" \
    "  - `copy`\n" \
    "\n" \
    "    Copy the path to the clipboard.\n" \
    "\n" \
    "  - `paste`\n" \
    "\n" \
    "    Type the path into the terminal, as it is, with no newline.\n" \
    "\n" \
    "  - `open`\n" \
    "\n" \
    "    Open the file with the desktop's default application.\n" \
    "\n" \
    "  - `plain` (default)\n" \
    "\n" \
    "    Plain text, in a file named `history.txt`.\n" \
    "\n" \
    "  - `vt`\n" \
    "\n" \
    "    Text with the escape sequences of its colors and styles, in\n" \
    "    `history.txt`.\n" \
    "\n" \
    "  - `html`\n" \
    "\n" \
    "    HTML keeping colors and styles, in `history.html`.\n" \
    "\n" \
    "Without scrollback, or while the alternate screen is active, no file is\n" \
    "written.\n") \
  X(write_screen_file, WriteFile, no_default, \
    "Write the screen to a temporary file and use its path.\n" \
    "\n" \
    "The screen is written with its scrollback, like `write_scrollback_file`\n" \
    "writes the scrollback alone: the same values (`copy`, `paste`, `open`,\n" \
    "then `plain`, `vt` or `html`) and the same folder, in a file named\n" \
    "`screen.txt` or `screen.html`, as in `write_screen_file:copy,vt`.") \
  X(write_selection_file, WriteFile, no_default, \
    "Write the selection to a temporary file and use its path.\n" \
    "\n" \
    "It takes the same values as `write_scrollback_file` (`copy`, `paste`,\n" \
    "`open`, then `plain`, `vt` or `html`), in a file named `selection.txt`\n" \
    "or `selection.html`. Without a selection no file is written.") \
  X(new_window, Nothing, no_default, \
    "Open a new window.\n" \
    "\n" \
    "It starts in the working directory of the focused terminal when\n" \
    "`window-inherit-working-directory` is set.") \
  X(new_tab, Nothing, no_default, \
    "Open a new tab in the focused window.") \
  X(previous_tab, Nothing, no_default, \
    "Go to the previous tab.") \
  X(next_tab, Nothing, no_default, \
    "Go to the next tab.") \
  X(last_tab, Nothing, no_default, \
    "Go to the last tab.") \
  X(goto_tab, std::uint64_t, no_default, \
    "Go to the tab of the given number.\n" \
    "\n" \
    "Tabs are counted from `1`, as in `goto_tab:1`; a number past the last tab\n" \
    "goes to the last one.") \
  X(move_tab, std::int64_t, no_default, \
    "Move the focused tab by the given number of places.\n" \
    "\n" \
    "Negative values move it to the left and positive ones to the right, as in\n" \
    "`move_tab:-1`; a move past either end wraps around to the other.") \
  X(toggle_tab_overview, Nothing, no_default, \
    "Show or hide the overview of all tabs, where the platform has one.") \
  X(prompt_surface_title, Nothing, no_default, \
    "Ask for a new title of the focused terminal.") \
  X(prompt_tab_title, Nothing, no_default, \
    "Ask for a new title of the focused tab.") \
  X(set_surface_title, Text, no_default, \
    "Set the title of the focused terminal to the given text.\n" \
    "\n" \
    "An empty text, as in `set_surface_title:`, gives the terminal back the\n" \
    "title its program sets.") \
  X(set_tab_title, Text, no_default, \
    "Set the title of the focused tab to the given text.\n" \
    "\n" \
    "The tab then keeps it, whatever its terminals' titles are; an empty text,\n" \
    "as in `set_tab_title:`, removes it again.") \
  X(new_split, SplitDirection, SplitDirection::auto_, \
    "Create a new split in the specified direction.\n" \
    "\n" \
    "Valid arguments:\n" \
    "\n" \
    "  - `right`, `down`, `left`, `up`\n" \
    "\n" \
    "    Creates a new split in the corresponding direction.\n" \
    "\n" \
    "  - `auto`\n" \
    "\n" \
    "    Creates a new split along the larger direction.\n" \
    "    For example, if the parent split is currently wider than it is tall,\n" \
    "    then a left-right split would be created, and vice versa.\n") \
  X(goto_split, SplitFocusDirection, no_default, \
    "Focus a neighbouring split.\n" \
    "\n" \
    "Valid values:\n" \
    "\n" \
    "  - `previous`, `next`\n" \
    "\n" \
    "    Focus the split before or after this one, in the order of the splits.\n" \
    "\n" \
    "  - `up`, `left`, `down`, `right`\n" \
    "\n" \
    "    Focus the nearest split in that direction; `top` may be written for\n" \
    "    `up` and `bottom` for `down`.") \
  X(goto_window, Navigate, no_default, \
    "Focus another window.\n" \
    "\n" \
    "Valid values:\n" \
    "\n" \
    "  - `previous`\n" \
    "\n" \
    "    Focus the window before this one.\n" \
    "\n" \
    "  - `next`\n" \
    "\n" \
    "    Focus the window after this one.") \
  X(toggle_split_zoom, Nothing, no_default, \
    "Zoom the focused split to fill its tab, or give it back its place.") \
  X(toggle_readonly, Nothing, no_default, \
    "Switch the focused terminal's read-only mode on or off.\n" \
    "\n" \
    "While it is on, no keys, pastes or mouse reports reach the program, but\n" \
    "its output is still shown and text can still be selected and copied.") \
  X(resize_split, SplitResize, no_default, \
    "Resize the focused split by moving its divider.\n" \
    "\n" \
    "The value is a direction, a comma and a number of pixels, as in\n" \
    "`resize_split:up,10`:\n" \
    "\n" \
    "  - `up`, `down`\n" \
    "\n" \
    "    Move the divider up or down.\n" \
    "\n" \
    "  - `left`, `right`\n" \
    "\n" \
    "    Move the divider to the left or the right.\n" \
    "\n" \
    "The number is a whole number from `0` to `65535`.") \
  X(equalize_splits, Nothing, no_default, \
    "Give all splits of the focused tab the same size.") \
  X(reset_window_size, Nothing, no_default, \
    "Give the window back the size a new window gets.") \
  X(inspector, InspectorMode, no_default, \
    "Show or hide the terminal inspector of the focused terminal.\n" \
    "\n" \
    "Valid values:\n" \
    "\n" \
    "  - `toggle`\n" \
    "\n" \
    "    Show the inspector when it is hidden, else hide it.\n" \
    "\n" \
    "  - `show`\n" \
    "\n" \
    "    Show the inspector.\n" \
    "\n" \
    "  - `hide`\n" \
    "\n" \
    "    Hide the inspector.") \
  X(show_gtk_inspector, Nothing, no_default, \
    "Show the GTK inspector; this has no effect here.") \
  X(show_on_screen_keyboard, Nothing, no_default, \
    "Show the on-screen keyboard, where the system has one.") \
  X(open_config, Nothing, no_default, \
    "Open the configuration file in the default text editor.\n" \
    "\n" \
    "The file is created first when it does not exist yet.") \
  X(reload_config, Nothing, no_default, \
    "Read the configuration files again and apply them.") \
  X(close_surface, Nothing, no_default, \
    "Close the focused terminal, with its split, tab or window.\n" \
    "\n" \
    "Nimbrel may ask first, as `confirm-close-surface` says.") \
  X(close_tab, CloseTabMode, CloseTabMode::this_, \
    "Close tabs of the focused window.\n" \
    "\n" \
    "Valid values:\n" \
    "\n" \
    "  - `this` (default)\n" \
    "\n" \
    "    Close the focused tab.\n" \
    "\n" \
    "  - `other`\n" \
    "\n" \
    "    Close every tab of the window but the focused one.\n" \
    "\n" \
    "  - `right`\n" \
    "\n" \
    "    Close every tab to the right of the focused one.") \
  X(close_window, Nothing, no_default, \
    "Close the focused window with all its tabs and splits.") \
  X(close_all_windows, Nothing, no_default, \
    "Do nothing: this action is kept so that older configurations still load.") \
  X(toggle_maximize, Nothing, no_default, \
    "Maximize the window or give it back its size, where windows can be\n" \
    "maximized.") \
  X(toggle_fullscreen, Nothing, no_default, \
    "Enter or leave full screen with the focused window.") \
  X(toggle_window_decorations, Nothing, no_default, \
    "Show or hide the window's title bar and borders, where that is possible.") \
  X(toggle_window_float_on_top, Nothing, no_default, \
    "Keep the window above all other windows, or stop doing so.") \
  X(toggle_secure_input, Nothing, no_default, \
    "Switch secure keyboard entry on or off for the whole of Nimbrel.\n" \
    "\n" \
    "While it is on, other applications cannot read the keys typed in\n" \
    "Nimbrel, which helps when typing passwords. Not every system has it.") \
  X(toggle_mouse_reporting, Nothing, no_default, \
    "Stop or resume sending mouse events to the terminal's program.\n" \
    "\n" \
    "While it is off, clicks and drags select text even when the program asked\n" \
    "for mouse events. A configuration reload turns it back to\n" \
    "`mouse-reporting`.") \
  X(toggle_command_palette, Nothing, no_default, \
    "Show or hide the command palette.\n" \
    "\n" \
    "The palette lists the commands of `command-palette-entry` to search and\n" \
    "run.") \
  X(toggle_quick_terminal, Nothing, no_default, \
    "Show or hide the quick terminal.\n" \
    "\n" \
    "The quick terminal is a terminal window that slides in from an edge of\n" \
    "the screen when it is shown and slides out again when it is hidden. The\n" \
    "same terminal comes back each time, with what it was showing. Its edge\n" \
    "is set with `quick-terminal-position`, its size with\n" \
    "`quick-terminal-size` and its screen with `quick-terminal-screen`.\n" \
    "\n" \
    "The quick terminal is hidden again when it loses the focus, unless\n" \
    "`quick-terminal-autohide` is `false`, and `quick-terminal-animation-duration`\n" \
    "sets how long it takes to slide.\n" \
    "\n" \
    "To reach it from anywhere, bind the action with the `global:` prefix,\n" \
    "which works also while another application has the focus, where the\n" \
    "desktop allows it:\n" \
    "\n" \
    "```ini\n" \
    "keybind = global:ctrl+grave_accent=toggle_quick_terminal\n" \
    "```\n" \
    "\n" \
    "On Wayland, the quick terminal needs a compositor with layer shells;\n" \
    "`gtk-quick-terminal-layer` and `gtk-quick-terminal-namespace` set how it\n" \
    "is placed there.") \
  X(toggle_visibility, Nothing, no_default, \
    "Hide all windows of Nimbrel, or show them again.") \
  X(toggle_background_opacity, Nothing, no_default, \
    "Switch the window's background between its set opacity and opaque.\n" \
    "\n" \
    "It changes nothing when `background-opacity` is `1`.") \
  X(check_for_updates, Nothing, no_default, \
    "Check whether a newer version of Nimbrel is available.") \
  X(undo, Nothing, no_default, \
    "Undo the last change to windows, tabs or splits.\n" \
    "\n" \
    "A closed window, tab or split comes back, as long as `undo-timeout` has\n" \
    "not passed since it was closed.") \
  X(redo, Nothing, no_default, \
    "Redo what the last `undo` undid.") \
  X(end_key_sequence, Nothing, no_default, \
    "End the key sequence in progress.\n" \
    "\n" \
    "The keys typed so far in the sequence are sent to the program as they\n" \
    "were typed, and the sequence starts anew.") \
  X(activate_key_table, Text, no_default, \
    "Make the key table of the given name active.\n" \
    "\n" \
    "A key table is a set of bindings named in `keybind` entries, as in\n" \
    "`keybind = resize/h=resize_split:left,10`. While it is active its\n" \
    "bindings come first; it stays active until `deactivate_key_table` or\n" \
    "`deactivate_all_key_tables`. A name that no table has does nothing, and\n" \
    "at most `8` tables are active at once.") \
  X(activate_key_table_once, Text, no_default, \
    "Make the key table of the given name active for one key.\n" \
    "\n" \
    "It works like `activate_key_table`, but the table is deactivated again\n" \
    "as soon as one of its bindings is used.") \
  X(deactivate_key_table, Nothing, no_default, \
    "Deactivate the key table activated last.\n" \
    "\n" \
    "The table activated before it, if any, becomes the active one again.") \
  X(deactivate_all_key_tables, Nothing, no_default, \
    "Deactivate all active key tables.") \
  X(quit, Nothing, no_default, \
    "Quit Nimbrel.") \
  X(crash, CrashThread, no_default, \
    "Crash Nimbrel in the desired thread for the focused surface.\n" \
    "\n" \
    "WARNING: This is a hard crash (panic) and data can be lost.\n" \
    "\n" \
    "The purpose of this action is to test crash handling. For some\n" \
    "users, it may be useful to test crash reporting functionality in\n" \
    "order to determine if it all works as expected.\n" \
    "\n" \
    "The value determines the crash location:\n" \
    "\n" \
    "  - `main`\n" \
    "\n" \
    "    Crash on the main (GUI) thread.\n" \
    "\n" \
    "  - `io`\n" \
    "\n" \
    "    Crash on the IO thread for the focused surface.\n" \
    "\n" \
    "  - `render`\n" \
    "\n" \
    "    Crash on the render thread for the focused surface.\n")
// clang-format on
