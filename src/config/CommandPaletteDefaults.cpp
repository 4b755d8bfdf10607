/*
 * Builds the command table as constant data. Each row names an action tag, a title, a description
 * and, where the action takes one, a parameter; the helper turns these into a command that holds
 * the finished action beside its two texts. Several rows share a tag and differ only in the
 * parameter: goto_split has six directions, and three file actions times three formats give nine
 * rows each for the screen and for the selection. A tag alone therefore does not identify a row,
 * and a change to one format or direction usually has sister rows to keep in step.
 */
#include "config/CommandPaletteDefaults.h"

namespace nimbrel::config {

namespace {

using namespace input::Binding;
using Tag = ActionTag;

// Each row spells out the tag, while the parameter types are deduced from the arguments. The pack
// is empty for an action such as quit and holds one value for one such as close_tab. Deduction
// takes the type exactly as written, which is why the table says 1.0f and std::int64_t{-1}: a
// plain 1.0 would arrive as a double and a plain -1 as an int. The title and description are
// views, so what is passed must outlive the table; string literals do, as they last for the whole
// program.
template <Tag tag, class... Parameter>
constexpr input::Command command(std::string_view title, std::string_view description, Parameter... parameter) {
  // The tag selects the kind of action at compile time and the pack becomes the arguments of make.
  // The row "Close Tab" thus calls it for close_tab with CloseTabMode::this_, and the row "Quit"
  // calls it for quit with no argument at all. The order inside the braces matters: the action,
  // then the title, then the description. The last two have the same type here, so swapping them
  // would still compile and only show up as wrong text.
  return {Action::make<tag>(parameter...), title, description};
}

// The mascot, a rain cloud (U+1F327), for the command titled "Nimbrel".
constexpr std::string_view mascot = "\xf0\x9f\x8c\xa7";

}  // namespace

// A constexpr variable at namespace scope would be private to this source file; the extern
// declaration in the included header is what lets other files link to it. The size stands in both
// places and must change in both. Too many rows fail to compile, but too few do not have to: the
// rest of an array is then filled with empty elements. A new row goes where its title sorts
// without regard to case: "Copy to Clipboard" stands before "Copy URL to Clipboard", though by
// byte value a lower-case "t" comes after "U".
constexpr std::array<input::Command, 88> default_commands = {{
    command<Tag::prompt_tab_title>("Change Tab Title…", "Prompt for a new title for the current tab."),
    command<Tag::prompt_surface_title>("Change Terminal Title…", "Prompt for a new title for the current terminal."),
    command<Tag::check_for_updates>("Check for Updates", "Check for updates to the application."),
    command<Tag::clear_screen>("Clear Screen", "Clear the screen and scrollback."),
    command<Tag::close_all_windows>("Close All Windows", "Close all windows."),
    command<Tag::close_tab>("Close Other Tabs", "Close all tabs in this window except the current one.",
                            CloseTabMode::other),
    command<Tag::close_tab>("Close Tab", "Close the current tab.", CloseTabMode::this_),
    command<Tag::close_tab>("Close Tabs to the Right", "Close all tabs to the right of the current one.",
                            CloseTabMode::right),
    command<Tag::close_surface>("Close Terminal", "Close the current terminal."),
    command<Tag::close_window>("Close Window", "Close the current window."),
    command<Tag::write_screen_file>(
        "Copy Screen as ANSI Sequences to Temporary File and Copy Path",
        "Copy the screen contents as ANSI escape sequences to a temporary file and copy the path to the clipboard.",
        WriteFile{WriteFileAction::copy, WriteFileFormat::vt}),
    command<Tag::write_screen_file>(
        "Copy Screen as ANSI Sequences to Temporary File and Open",
        "Copy the screen contents as ANSI escape sequences to a temporary file and open it.",
        WriteFile{WriteFileAction::open, WriteFileFormat::vt}),
    command<Tag::write_screen_file>(
        "Copy Screen as ANSI Sequences to Temporary File and Paste Path",
        "Copy the screen contents as ANSI escape sequences to a temporary file and paste the path to the file.",
        WriteFile{WriteFileAction::paste, WriteFileFormat::vt}),
    command<Tag::write_screen_file>(
        "Copy Screen as HTML to Temporary File and Copy Path",
        "Copy the screen contents as HTML to a temporary file and copy the path to the clipboard.",
        WriteFile{WriteFileAction::copy, WriteFileFormat::html}),
    command<Tag::write_screen_file>("Copy Screen as HTML to Temporary File and Open",
                                    "Copy the screen contents as HTML to a temporary file and open it.",
                                    WriteFile{WriteFileAction::open, WriteFileFormat::html}),
    command<Tag::write_screen_file>(
        "Copy Screen as HTML to Temporary File and Paste Path",
        "Copy the screen contents as HTML to a temporary file and paste the path to the file.",
        WriteFile{WriteFileAction::paste, WriteFileFormat::html}),
    command<Tag::write_screen_file>("Copy Screen to Temporary File and Copy Path",
                                    "Copy the screen contents to a temporary file and copy the path to the clipboard.",
                                    WriteFile{WriteFileAction::copy, WriteFileFormat::plain}),
    command<Tag::write_screen_file>("Copy Screen to Temporary File and Open",
                                    "Copy the screen contents to a temporary file and open it.",
                                    WriteFile{WriteFileAction::open, WriteFileFormat::plain}),
    command<Tag::write_screen_file>("Copy Screen to Temporary File and Paste Path",
                                    "Copy the screen contents to a temporary file and paste the path to the file.",
                                    WriteFile{WriteFileAction::paste, WriteFileFormat::plain}),
    command<Tag::copy_to_clipboard>("Copy Selection as ANSI Sequences to Clipboard",
                                    "Copy the selected text as ANSI escape sequences to the clipboard.",
                                    CopyFormat::vt),
    command<Tag::write_selection_file>(
        "Copy Selection as ANSI Sequences to Temporary File and Copy Path",
        "Copy the selection contents as ANSI escape sequences to a temporary file and copy the path to the clipboard.",
        WriteFile{WriteFileAction::copy, WriteFileFormat::vt}),
    command<Tag::write_selection_file>(
        "Copy Selection as ANSI Sequences to Temporary File and Open",
        "Copy the selection contents as ANSI escape sequences to a temporary file and open it.",
        WriteFile{WriteFileAction::open, WriteFileFormat::vt}),
    command<Tag::write_selection_file>(
        "Copy Selection as ANSI Sequences to Temporary File and Paste Path",
        "Copy the selection contents as ANSI escape sequences to a temporary file and paste the path to the file.",
        WriteFile{WriteFileAction::paste, WriteFileFormat::vt}),
    command<Tag::copy_to_clipboard>("Copy Selection as HTML to Clipboard",
                                    "Copy the selected text as HTML to the clipboard.", CopyFormat::html),
    command<Tag::write_selection_file>(
        "Copy Selection as HTML to Temporary File and Copy Path",
        "Copy the selection contents as HTML to a temporary file and copy the path to the clipboard.",
        WriteFile{WriteFileAction::copy, WriteFileFormat::html}),
    command<Tag::write_selection_file>("Copy Selection as HTML to Temporary File and Open",
                                       "Copy the selection contents as HTML to a temporary file and open it.",
                                       WriteFile{WriteFileAction::open, WriteFileFormat::html}),
    command<Tag::write_selection_file>(
        "Copy Selection as HTML to Temporary File and Paste Path",
        "Copy the selection contents as HTML to a temporary file and paste the path to the file.",
        WriteFile{WriteFileAction::paste, WriteFileFormat::html}),
    command<Tag::copy_to_clipboard>("Copy Selection as Plain Text to Clipboard",
                                    "Copy the selected text as plain text to the clipboard.", CopyFormat::plain),
    command<Tag::write_selection_file>(
        "Copy Selection to Temporary File and Copy Path",
        "Copy the selection contents to a temporary file and copy the path to the clipboard.",
        WriteFile{WriteFileAction::copy, WriteFileFormat::plain}),
    command<Tag::write_selection_file>("Copy Selection to Temporary File and Open",
                                       "Copy the selection contents to a temporary file and open it.",
                                       WriteFile{WriteFileAction::open, WriteFileFormat::plain}),
    command<Tag::write_selection_file>(
        "Copy Selection to Temporary File and Paste Path",
        "Copy the selection contents to a temporary file and paste the path to the file.",
        WriteFile{WriteFileAction::paste, WriteFileFormat::plain}),
    command<Tag::copy_title_to_clipboard>(
        "Copy Terminal Title to Clipboard",
        "Copy the terminal title to the clipboard. If the terminal title is not set this has no effect."),
    command<Tag::copy_to_clipboard>("Copy to Clipboard",
                                    "Copy the selected text to the clipboard in both plain and styled formats.",
                                    CopyFormat::mixed),
    command<Tag::copy_url_to_clipboard>("Copy URL to Clipboard", "Copy the URL under the cursor to the clipboard."),
    command<Tag::decrease_font_size>("Decrease Font Size", "Decrease the font size by 1 point.", 1.0f),
    command<Tag::end_search>("End Search", "End the current search if any and hide any GUI elements."),
    command<Tag::equalize_splits>("Equalize Splits", "Equalize the size of all splits."),
    command<Tag::goto_split>("Focus Split: Down", "Focus the split below, if it exists.", SplitFocusDirection::down),
    command<Tag::goto_split>("Focus Split: Left", "Focus the split to the left, if it exists.",
                             SplitFocusDirection::left),
    command<Tag::goto_split>("Focus Split: Next", "Focus the next split, if any.", SplitFocusDirection::next),
    command<Tag::goto_split>("Focus Split: Previous", "Focus the previous split, if any.",
                             SplitFocusDirection::previous),
    command<Tag::goto_split>("Focus Split: Right", "Focus the split to the right, if it exists.",
                             SplitFocusDirection::right),
    command<Tag::goto_split>("Focus Split: Up", "Focus the split above, if it exists.", SplitFocusDirection::up),
    command<Tag::goto_window>("Focus Window: Next", "Focus the next window, if any.", Navigate::next),
    command<Tag::goto_window>("Focus Window: Previous", "Focus the previous window, if any.", Navigate::previous),
    command<Tag::increase_font_size>("Increase Font Size", "Increase the font size by 1 point.", 1.0f),
    command<Tag::move_tab>("Move Tab Left", "Move the current tab one position to the left.", std::int64_t{-1}),
    command<Tag::move_tab>("Move Tab Right", "Move the current tab one position to the right.", std::int64_t{1}),
    command<Tag::new_tab>("New Tab", "Open a new tab."),
    command<Tag::new_window>("New Window", "Open a new window."),
    command<Tag::navigate_search>("Next Search Result", "Navigate to the next search result, if any.", Navigate::next),
    command<Tag::text>("Nimbrel", "Put a little Nimbrel in your terminal.", mascot),
    command<Tag::open_config>("Open Config", "Open the config file."),
    command<Tag::paste_from_clipboard>("Paste from Clipboard", "Paste the contents of the main clipboard."),
    command<Tag::paste_from_selection>("Paste from Selection", "Paste the contents of the selection clipboard."),
    command<Tag::navigate_search>("Previous Search Result", "Navigate to the previous search result, if any.",
                                  Navigate::previous),
    command<Tag::quit>("Quit", "Quit the application."),
    command<Tag::redo>("Redo", "Redo the last undone action."),
    command<Tag::reload_config>("Reload Config", "Reload the config file."),
    command<Tag::reset_font_size>("Reset Font Size", "Reset the font size to the configured size."),
    command<Tag::reset>("Reset Terminal", "Reset the terminal to a clean state."),
    command<Tag::reset_window_size>("Reset Window Size", "Reset the window size to the size of a new window."),
    command<Tag::scroll_page_down>("Scroll Page Down", "Scroll the screen down by a page."),
    command<Tag::scroll_page_up>("Scroll Page Up", "Scroll the screen up by a page."),
    command<Tag::scroll_to_bottom>("Scroll to Bottom", "Scroll to the bottom of the screen."),
    command<Tag::scroll_to_selection>("Scroll to Selection", "Scroll to the selected text."),
    command<Tag::scroll_to_top>("Scroll to Top", "Scroll to the top of the scrollback."),
    command<Tag::search_selection>("Search Selection", "Search for the selected text."),
    command<Tag::select_all>("Select All", "Select all text on the screen."),
    command<Tag::show_on_screen_keyboard>("Show On-Screen Keyboard", "Show the on-screen keyboard if present."),
    command<Tag::show_gtk_inspector>("Show the GTK Inspector", "Show the GTK inspector."),
    command<Tag::new_split>("Split Down", "Split the terminal down.", SplitDirection::down),
    command<Tag::new_split>("Split Left", "Split the terminal to the left.", SplitDirection::left),
    command<Tag::new_split>("Split Right", "Split the terminal to the right.", SplitDirection::right),
    command<Tag::new_split>("Split Up", "Split the terminal up.", SplitDirection::up),
    command<Tag::start_search>("Start Search", "Start a search if one isn't already active."),
    command<Tag::toggle_background_opacity>("Toggle Background Opacity",
                                            "Toggle the background opacity of a window that started transparent."),
    command<Tag::toggle_window_float_on_top>("Toggle Float on Top",
                                             "Toggle whether the window stays above other windows."),
    command<Tag::toggle_fullscreen>("Toggle Fullscreen", "Toggle the fullscreen state of the current window."),
    command<Tag::inspector>("Toggle Inspector", "Toggle the terminal inspector.", InspectorMode::toggle),
    command<Tag::toggle_maximize>("Toggle Maximize", "Toggle the maximized state of the current window."),
    command<Tag::toggle_mouse_reporting>("Toggle Mouse Reporting",
                                         "Toggle whether mouse events are reported to terminal applications."),
    command<Tag::toggle_readonly>("Toggle Read-Only Mode", "Toggle read-only mode for the current surface."),
    command<Tag::toggle_secure_input>("Toggle Secure Input", "Toggle secure keyboard entry for the application."),
    command<Tag::toggle_split_zoom>("Toggle Split Zoom", "Toggle the zoom of the current split."),
    command<Tag::toggle_tab_overview>("Toggle Tab Overview", "Toggle the tab overview."),
    command<Tag::toggle_window_decorations>("Toggle Window Decorations", "Toggle the window decorations."),
    command<Tag::undo>("Undo", "Undo the last action."),
}};

}  // namespace nimbrel::config
