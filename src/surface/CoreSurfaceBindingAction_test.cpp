/*
 * Runs binding actions through performBindingAction on a test surface and checks what they leave
 * behind. A table pairs an action with its expected result, and one looping test performs each row
 * on a new surface twice, with an application that accepts actions and with one that declines
 * them. The loop compares the recorded application actions, then the messages in the io and
 * renderer mailboxes, and last the surface's own state. The remaining tests cover limits and
 * sequences of actions that a single table row cannot express. The fixture empties mailboxes and
 * recordings after preparing a surface, so what is found later comes from the action.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "config/Config.h"
#include "font/SharedGridSet.h"
#include "support/FontFixtures.h"
#include "support/LogCapture.h"
#include "renderer/TestMailbox.h"
#include "surface/TestSurface.h"
#include "surface/TestWrites.h"
#include "terminal/TestStream.h"

namespace nimbrel::surface {
namespace {

using input::Binding::Action;
using T = input::Binding::ActionTag;
using IoTag = termio::IoMessage::Tag;
using RendererTag = renderer::Message::Tag;
namespace B = input::Binding;
namespace scroll = terminal::scroll;

// The expected return value. With answer it equals what the application said, so undo gives true
// when accepted and false when declined. With yes or no it stays the same for both answers, even
// where an action is raised: new_window returns true although the application declines it.
enum class Performed { yes, no, answer };

// The value takes the member's type: enumeration constants fill int32_t members.
template <class M>
nimbrel_action_u payload(M nimbrel_action_u::*member, std::type_identity_t<M> value) {
  // The parameter's type is not deduced from the argument, so M comes from the member pointer
  // alone. That is what lets a caller pass a braced value such as {.soft = false} or a plain
  // enumeration constant.
  nimbrel_action_u out;
  // Payloads are compared with memcmp over the whole union, so the bytes outside the chosen member
  // must have a known value. Without the memset they would be indeterminate and the comparison
  // could fail at random.
  std::memset(&out, 0, sizeof out);
  out.*member = value;
  return out;
}

// One action and what must follow it on a 20 × 5 surface of 200 × 100
// pixels drawn at 13 points, whose application answers actions as told.
struct Row {
  // Text parameters are only viewed by an action. The rows pass string literals, which live as
  // long as the program, so the views stay valid while the table exists.
  Action action;
  Performed performed;
  std::optional<nimbrel_action_tag_e> raised = std::nullopt;  // none: nothing raised
  // Compared only when raised is set. For a surface target the loop also requires the recorded
  // surface to be the one that performed the action.
  nimbrel_target_tag_e target = NIMBREL_TARGET_SURFACE;
  // A row that leaves it out makes no claim about the payload; it does not mean that the payload
  // is empty.
  std::optional<nimbrel_action_u> payload = std::nullopt;  // compared byte for byte
  // Left empty, the texts are not compared at all. To expect one empty text a row must say {""},
  // as start_search does.
  std::vector<std::string> texts = {};
  // The tags in the order sent. They are compared for every row, so the empty default claims that
  // the action sends nothing to the io side.
  std::vector<IoTag> io = {};
  std::string written = {};  // the bytes of the io writes
  // Compared with every scroll_viewport message that arrives, but it does not demand one; the io
  // field does that. The expected deltas follow from the 5 rows of the grid: a page up is -5, and
  // a fraction of -0.5 gives -2.5, cut towards zero to -2.
  std::optional<termio::ViewportScroll> scrolled = std::nullopt;
  // Compared for every row like io, so the empty default means that the renderer is sent nothing.
  std::vector<RendererTag> renderer = {};
  // Runs before the mailboxes and recordings are emptied, so it may itself perform actions without
  // disturbing the expectations of the row. Being a plain function pointer, it takes only lambdas
  // without captures.
  void (*setup)(TestSurface&) = nullptr;
  // Runs last, after the messages have been taken and disposed of, so it can look only at the
  // state of the surface and at the runtime's recordings.
  void (*check)(TestSurface&) = nullptr;
};

template <T tag>
Action act() {
  return Action::make<tag>();
}
// The parameter's type follows from the tag, so callers can write a braced value or a literal and
// have it converted, as in act<T::move_tab>(-7).
template <T tag>
Action act(Action::ParamOf<tag> param) {
  return Action::make<tag>(param);
}

// Both ends belong to the selection: columns 0 to 4 of "hello world" are "hello". A failing ASSERT
// returns from this helper only; the test that called it goes on.
void selectHello(TestSurface& s) {
  s.feed("hello world");
  ASSERT_TRUE(s.surface->setSelection(terminal::Selection::untracked(s.at(0, 0), s.at(4, 0), false)));
}

// Twelve lines, each ended by a line break, leave the cursor on a thirteenth row. The grid shows 5
// of the 13, rows 8 to 12 counted from 0, so rows 0 to 7 are scrollback and screen row n holds
// "line n".
void withScrollback(TestSurface& s) {
  for (int i = 0; i < 12; ++i) s.feed("line " + std::to_string(i) + "\r\n");
}

// A pin names a place in the page list, not a position on the display. Two equal results therefore
// mean that the viewport still starts at the same row of content.
terminal::Pin viewportTop(TestSurface& s) {
  return *s.screen().pages.pin({terminal::point::Tag::viewport, 0, 0});
}

// The loop adds this up over all messages of a row, and rows that send only a resize or a scroll
// expect an empty string from it.
std::string written(const termio::IoMessage& message) { return testing::writtenBy(message); }

// The terminal's cursor key mode picks between the two encodings; feeding ESC [ ? 1 h switches to
// the application one. It is defined above rows because objects in one file are initialised in
// order of definition and the table reads it while being built.
const B::CursorKey up_key{.normal = "\x1b[A", .application = "\x1bOA"};

// The one clipboard read the application was asked for; its request is
// left open, for the surface to free.
void expectOneRead(TestSurface& s, Clipboard clipboard) {
  // Asserted before the element is read, since indexing an empty vector is undefined.
  ASSERT_EQ(s.runtime.reads.size(), 1u);
  EXPECT_EQ(s.runtime.reads[0].clipboard, clipboard);
}

// clang-format off
const std::vector<Row> rows = {
  // Actions of the whole application.
  {.action = act<T::ignore>(), .performed = Performed::yes},
  {.action = act<T::unbind>(), .performed = Performed::yes},
  {.action = act<T::new_window>(), .performed = Performed::yes, .raised = NIMBREL_ACTION_NEW_WINDOW},
  {.action = act<T::show_gtk_inspector>(), .performed = Performed::yes, .raised = NIMBREL_ACTION_SHOW_GTK_INSPECTOR, .target = NIMBREL_TARGET_APP},
  {.action = act<T::open_config>(), .performed = Performed::yes, .raised = NIMBREL_ACTION_OPEN_CONFIG, .target = NIMBREL_TARGET_APP},
  {.action = act<T::reload_config>(), .performed = Performed::yes, .raised = NIMBREL_ACTION_RELOAD_CONFIG, .target = NIMBREL_TARGET_APP,
   .payload = payload(&nimbrel_action_u::reload_config, {.soft = false})},
  {.action = act<T::close_all_windows>(), .performed = Performed::yes, .raised = NIMBREL_ACTION_CLOSE_ALL_WINDOWS, .target = NIMBREL_TARGET_APP},
  {.action = act<T::toggle_quick_terminal>(), .performed = Performed::yes, .raised = NIMBREL_ACTION_TOGGLE_QUICK_TERMINAL, .target = NIMBREL_TARGET_APP},
  {.action = act<T::toggle_visibility>(), .performed = Performed::yes, .raised = NIMBREL_ACTION_TOGGLE_VISIBILITY, .target = NIMBREL_TARGET_APP},
  {.action = act<T::check_for_updates>(), .performed = Performed::yes, .raised = NIMBREL_ACTION_CHECK_FOR_UPDATES, .target = NIMBREL_TARGET_APP},
  {.action = act<T::undo>(), .performed = Performed::answer, .raised = NIMBREL_ACTION_UNDO},
  {.action = act<T::redo>(), .performed = Performed::answer, .raised = NIMBREL_ACTION_REDO},
  {.action = act<T::quit>(), .performed = Performed::yes, .raised = NIMBREL_ACTION_QUIT, .target = NIMBREL_TARGET_APP},

  // Writing to the child.
  {.action = act<T::csi>("1;2H"), .performed = Performed::yes, .io = {IoTag::write_small}, .written = "\x1b[1;2H"},
  {.action = act<T::esc>("c"), .performed = Performed::yes, .io = {IoTag::write_small}, .written = "\x1b" "c"},
  {.action = act<T::text>("a\\tb\\x41\\u{e9}"), .performed = Performed::yes, .io = {IoTag::write_small}, .written = "a\tbA\xc3\xa9"},
  {.action = act<T::text>("broken\\x4"), .performed = Performed::yes},
  {.action = act<T::cursor_key>(up_key), .performed = Performed::yes, .io = {IoTag::write_stable}, .written = "\x1b[A"},
  {.action = act<T::cursor_key>(up_key), .performed = Performed::yes, .io = {IoTag::write_stable}, .written = "\x1bOA",
   .setup = [](TestSurface& s) { s.feed("\x1b[?1h"); }},

  // Clipboard.
  {.action = act<T::copy_to_clipboard>(B::CopyFormat::plain), .performed = Performed::no},
  {.action = act<T::copy_to_clipboard>(B::CopyFormat::plain), .performed = Performed::yes, .setup = selectHello,
   .check = [](TestSurface& s) {
     // An entry is a pair of MIME type and text. A whole-list comparison also shows that no second
     // format was offered for plain.
     EXPECT_EQ(s.runtime.clipboards[Clipboard::standard],
               (std::vector<std::pair<std::string, std::string>>{{"text/plain", "hello"}}));
     // Copying leaves the selection in place.
     EXPECT_TRUE(s.screen().selection());
   }},
  {.action = act<T::paste_from_clipboard>(), .performed = Performed::yes,
   .check = [](TestSurface& s) { expectOneRead(s, Clipboard::standard); }},
  {.action = act<T::paste_from_selection>(), .performed = Performed::yes,
   .check = [](TestSurface& s) { expectOneRead(s, Clipboard::selection); }},
  {.action = act<T::copy_url_to_clipboard>(), .performed = Performed::no},
  {.action = act<T::copy_title_to_clipboard>(), .performed = Performed::answer, .raised = NIMBREL_ACTION_COPY_TITLE_TO_CLIPBOARD},

  // Font size, from 13 points: a new grid, cell size and grid size.
  {.action = act<T::increase_font_size>(2), .performed = Performed::yes, .raised = NIMBREL_ACTION_CELL_SIZE, .io = {IoTag::resize},
   .renderer = {RendererTag::font_grid}, .check = [](TestSurface& s) {
     // 13 + 2 = 15, and likewise 13 - 2 = 11 in the next row, while set_font_size takes its
     // argument as the new size itself. The flag marks a size that was changed by an action; the
     // reset row expects it to be cleared again.
     EXPECT_EQ(s.surface->font_size, 15); EXPECT_TRUE(s.surface->font_size_adjusted); }},
  {.action = act<T::decrease_font_size>(2), .performed = Performed::yes, .raised = NIMBREL_ACTION_CELL_SIZE, .io = {IoTag::resize},
   .renderer = {RendererTag::font_grid}, .check = [](TestSurface& s) {
     EXPECT_EQ(s.surface->font_size, 11); EXPECT_TRUE(s.surface->font_size_adjusted); }},
  {.action = act<T::set_font_size>(20), .performed = Performed::yes, .raised = NIMBREL_ACTION_CELL_SIZE, .io = {IoTag::resize},
   .renderer = {RendererTag::font_grid}, .check = [](TestSurface& s) {
     EXPECT_EQ(s.surface->font_size, 20); EXPECT_TRUE(s.surface->font_size_adjusted); }},
  {.action = act<T::reset_font_size>(), .performed = Performed::yes, .raised = NIMBREL_ACTION_CELL_SIZE, .io = {IoTag::resize},
   .renderer = {RendererTag::font_grid},
   .setup = [](TestSurface& s) { ASSERT_TRUE(s.surface->performBindingAction(act<T::set_font_size>(30))); },
   .check = [](TestSurface& s) { EXPECT_EQ(s.surface->font_size, 13); EXPECT_FALSE(s.surface->font_size_adjusted); }},

  // Search.
  {.action = act<T::search>("line"), .performed = Performed::yes, .check = [](TestSurface& s) {
     // The search runs on a thread of its own. The check stops it here, so that it is no longer
     // running when the surface of this row is destroyed.
     EXPECT_TRUE(s.surface->search_thread); s.surface->stopSearchThread(); }},
  {.action = act<T::search>(""), .performed = Performed::no},
  {.action = act<T::search_selection>(), .performed = Performed::no},
  {.action = act<T::search_selection>(), .performed = Performed::answer, .raised = NIMBREL_ACTION_START_SEARCH, .texts = {"hello"}, .setup = selectHello},
  {.action = act<T::navigate_search>(B::Navigate::next), .performed = Performed::no},
  {.action = act<T::start_search>(), .performed = Performed::answer, .raised = NIMBREL_ACTION_START_SEARCH, .texts = {""}},
  {.action = act<T::end_search>(), .performed = Performed::no, .raised = NIMBREL_ACTION_END_SEARCH},

  // Viewport, screen and selection; the grid has 5 rows.
  {.action = act<T::clear_screen>(), .performed = Performed::yes, .io = {IoTag::clear_screen}},
  {.action = act<T::select_all>(), .performed = Performed::yes, .setup = [](TestSurface& s) { s.feed(" ab"); },
   .check = [](TestSurface& s) {
     // Asserted first because the next lines dereference the optional selection.
     ASSERT_TRUE(s.screen().selection());
     // The text is " ab". The blank in column 0 is left out, so the selection runs from column 1
     // to column 2, both included.
     EXPECT_EQ(s.screen().selection()->start(), s.at(1, 0));
     EXPECT_EQ(s.screen().selection()->end(), s.at(2, 0)); }},
  {.action = act<T::scroll_to_top>(), .performed = Performed::yes, .io = {IoTag::scroll_viewport}, .scrolled = scroll::Top{}},
  {.action = act<T::scroll_to_bottom>(), .performed = Performed::yes, .io = {IoTag::scroll_viewport}, .scrolled = scroll::Active{}},
  {.action = act<T::scroll_to_selection>(), .performed = Performed::no},
  {.action = act<T::scroll_to_selection>(), .performed = Performed::yes,
   .setup = [](TestSurface& s) {
     withScrollback(s);
     // The selection begins on screen row 2, above the visible rows 8 to 12, so the viewport has
     // to move. The check expects exactly that first selected row at the top.
     ASSERT_TRUE(s.surface->setSelection(terminal::Selection::untracked(
         *s.screen().pages.pin({terminal::point::Tag::screen, 0, 2}), s.at(1, 0), false))); },
   .check = [](TestSurface& s) { EXPECT_EQ(viewportTop(s), *s.screen().pages.pin({terminal::point::Tag::screen, 0, 2})); }},
  {.action = act<T::scroll_to_row>(3), .performed = Performed::yes, .setup = withScrollback,
   .check = [](TestSurface& s) { EXPECT_EQ(viewportTop(s), *s.screen().pages.pin({terminal::point::Tag::screen, 0, 3})); }},
  {.action = act<T::scroll_page_up>(), .performed = Performed::yes, .io = {IoTag::scroll_viewport}, .scrolled = scroll::DeltaRow{-5}},
  {.action = act<T::scroll_page_down>(), .performed = Performed::yes, .io = {IoTag::scroll_viewport}, .scrolled = scroll::DeltaRow{5}},
  {.action = act<T::scroll_page_fractional>(-0.5f), .performed = Performed::yes, .io = {IoTag::scroll_viewport}, .scrolled = scroll::DeltaRow{-2}},
  {.action = act<T::scroll_page_lines>(-3), .performed = Performed::yes, .io = {IoTag::scroll_viewport}, .scrolled = scroll::DeltaRow{-3}},
  {.action = act<T::adjust_selection>(B::AdjustSelection::right), .performed = Performed::no},
  {.action = act<T::adjust_selection>(B::AdjustSelection::right), .performed = Performed::yes, .setup = selectHello,
   .check = [](TestSurface& s) { EXPECT_EQ(s.screen().selection()->end(), s.at(5, 0)); }},
  {.action = act<T::jump_to_prompt>(-2), .performed = Performed::yes, .io = {IoTag::jump_to_prompt}},
  {.action = act<T::reset>(), .performed = Performed::yes, .setup = [](TestSurface& s) { s.feed("abc"); },
   .check = [](TestSurface& s) { EXPECT_EQ(terminal::rowText(s.screen(), 0), U""); }},

  // Files: nothing to write leaves nothing behind.
  {.action = act<T::write_scrollback_file>({.action = B::WriteFileAction::paste}), .performed = Performed::yes},
  {.action = act<T::write_selection_file>({.action = B::WriteFileAction::paste}), .performed = Performed::yes},
  {.action = act<T::write_screen_file>({.action = B::WriteFileAction::copy}), .performed = Performed::yes,
   .setup = [](TestSurface& s) { s.feed("on screen"); },
   .check = [](TestSurface& s) {
     // The clipboard holds the path of the written file and not its contents. With at, a missing
     // entry throws and fails the test instead of reading past the end.
     const std::string path = s.runtime.clipboards[Clipboard::standard].at(0).second;
     EXPECT_TRUE(path.ends_with("screen.txt")) << path;
     // The directory holding the file is removed with it, so that repeated runs leave nothing in
     // the file system.
     std::filesystem::remove_all(std::filesystem::path(path).parent_path()); }},

  // Raised to the application for this surface.
  {.action = act<T::new_tab>(), .performed = Performed::answer, .raised = NIMBREL_ACTION_NEW_TAB},
  {.action = act<T::previous_tab>(), .performed = Performed::answer, .raised = NIMBREL_ACTION_GOTO_TAB, .payload = payload(&nimbrel_action_u::goto_tab, -1)},
  {.action = act<T::next_tab>(), .performed = Performed::answer, .raised = NIMBREL_ACTION_GOTO_TAB, .payload = payload(&nimbrel_action_u::goto_tab, -2)},
  {.action = act<T::last_tab>(), .performed = Performed::answer, .raised = NIMBREL_ACTION_GOTO_TAB, .payload = payload(&nimbrel_action_u::goto_tab, -3)},
  {.action = act<T::goto_tab>(4), .performed = Performed::answer, .raised = NIMBREL_ACTION_GOTO_TAB, .payload = payload(&nimbrel_action_u::goto_tab, 4)},
  // A number the application cannot read is its last tab, never previous.
  {.action = act<T::goto_tab>(0xFFFF'FFFF), .performed = Performed::answer, .raised = NIMBREL_ACTION_GOTO_TAB,
   .payload = payload(&nimbrel_action_u::goto_tab, std::numeric_limits<std::int32_t>::max())},
  {.action = act<T::move_tab>(-7), .performed = Performed::answer, .raised = NIMBREL_ACTION_MOVE_TAB,
   .payload = payload(&nimbrel_action_u::move_tab, {.amount = -7})},
  {.action = act<T::toggle_tab_overview>(), .performed = Performed::answer, .raised = NIMBREL_ACTION_TOGGLE_TAB_OVERVIEW},
  {.action = act<T::prompt_surface_title>(), .performed = Performed::answer, .raised = NIMBREL_ACTION_PROMPT_TITLE,
   .payload = payload(&nimbrel_action_u::prompt_title, NIMBREL_PROMPT_TITLE_SURFACE)},
  {.action = act<T::prompt_tab_title>(), .performed = Performed::answer, .raised = NIMBREL_ACTION_PROMPT_TITLE,
   .payload = payload(&nimbrel_action_u::prompt_title, NIMBREL_PROMPT_TITLE_TAB)},
  {.action = act<T::set_surface_title>("build"), .performed = Performed::answer, .raised = NIMBREL_ACTION_SET_TITLE, .texts = {"build"}},
  {.action = act<T::set_tab_title>("logs"), .performed = Performed::answer, .raised = NIMBREL_ACTION_SET_TAB_TITLE, .texts = {"logs"}},
  {.action = act<T::new_split>(B::SplitDirection::left), .performed = Performed::answer, .raised = NIMBREL_ACTION_NEW_SPLIT,
   .payload = payload(&nimbrel_action_u::new_split, NIMBREL_SPLIT_LEFT)},
  {.action = act<T::new_split>(B::SplitDirection::auto_), .performed = Performed::answer, .raised = NIMBREL_ACTION_NEW_SPLIT,
   .payload = payload(&nimbrel_action_u::new_split, NIMBREL_SPLIT_RIGHT)},
  {.action = act<T::goto_split>(B::SplitFocusDirection::left), .performed = Performed::answer, .raised = NIMBREL_ACTION_GOTO_SPLIT,
   .payload = payload(&nimbrel_action_u::goto_split, NIMBREL_GOTO_SPLIT_LEFT)},
  {.action = act<T::goto_window>(B::Navigate::next), .performed = Performed::answer, .raised = NIMBREL_ACTION_GOTO_WINDOW,
   .payload = payload(&nimbrel_action_u::goto_window, NIMBREL_GOTO_WINDOW_NEXT)},
  {.action = act<T::toggle_split_zoom>(), .performed = Performed::answer, .raised = NIMBREL_ACTION_TOGGLE_SPLIT_ZOOM},
  {.action = act<T::resize_split>({.direction = B::SplitResizeDirection::left, .amount = 10}), .performed = Performed::answer,
   .raised = NIMBREL_ACTION_RESIZE_SPLIT, .check = [](TestSurface& s) {
     // Compared member by member instead of through payload, so bytes that belong to neither
     // member do not matter.
     const nimbrel_action_resize_split_s resize = s.runtime.actions.at(0).action.action.resize_split;
     EXPECT_EQ(resize.amount, 10);
     EXPECT_EQ(resize.direction, NIMBREL_RESIZE_SPLIT_LEFT); }},
  {.action = act<T::equalize_splits>(), .performed = Performed::answer, .raised = NIMBREL_ACTION_EQUALIZE_SPLITS},
  {.action = act<T::reset_window_size>(), .performed = Performed::answer, .raised = NIMBREL_ACTION_RESET_WINDOW_SIZE},
  {.action = act<T::inspector>(B::InspectorMode::hide), .performed = Performed::answer, .raised = NIMBREL_ACTION_INSPECTOR,
   .payload = payload(&nimbrel_action_u::inspector, NIMBREL_INSPECTOR_HIDE)},
  {.action = act<T::show_on_screen_keyboard>(), .performed = Performed::answer, .raised = NIMBREL_ACTION_SHOW_ON_SCREEN_KEYBOARD},
  {.action = act<T::close_tab>(B::CloseTabMode::right), .performed = Performed::answer, .raised = NIMBREL_ACTION_CLOSE_TAB,
   .payload = payload(&nimbrel_action_u::close_tab, NIMBREL_CLOSE_TAB_RIGHT)},
  {.action = act<T::close_window>(), .performed = Performed::answer, .raised = NIMBREL_ACTION_CLOSE_WINDOW},
  {.action = act<T::toggle_maximize>(), .performed = Performed::answer, .raised = NIMBREL_ACTION_TOGGLE_MAXIMIZE},
  {.action = act<T::toggle_fullscreen>(), .performed = Performed::answer, .raised = NIMBREL_ACTION_TOGGLE_FULLSCREEN,
   .payload = payload(&nimbrel_action_u::toggle_fullscreen, NIMBREL_FULLSCREEN_NATIVE)},
  {.action = act<T::toggle_window_decorations>(), .performed = Performed::answer, .raised = NIMBREL_ACTION_TOGGLE_WINDOW_DECORATIONS},
  {.action = act<T::toggle_window_float_on_top>(), .performed = Performed::answer, .raised = NIMBREL_ACTION_FLOAT_WINDOW,
   .payload = payload(&nimbrel_action_u::float_window, NIMBREL_FLOAT_WINDOW_TOGGLE)},
  {.action = act<T::toggle_secure_input>(), .performed = Performed::answer, .raised = NIMBREL_ACTION_SECURE_INPUT,
   .payload = payload(&nimbrel_action_u::secure_input, NIMBREL_SECURE_INPUT_TOGGLE)},
  {.action = act<T::toggle_command_palette>(), .performed = Performed::answer, .raised = NIMBREL_ACTION_TOGGLE_COMMAND_PALETTE},
  {.action = act<T::toggle_background_opacity>(), .performed = Performed::answer, .raised = NIMBREL_ACTION_TOGGLE_BACKGROUND_OPACITY},

  // The surface's own switches.
  {.action = act<T::toggle_readonly>(), .performed = Performed::yes, .raised = NIMBREL_ACTION_READONLY,
   .payload = payload(&nimbrel_action_u::readonly, NIMBREL_READONLY_ON),
   .check = [](TestSurface& s) { EXPECT_TRUE(s.surface->readonly); }},
  {.action = act<T::toggle_mouse_reporting>(), .performed = Performed::yes,
   .check = [](TestSurface& s) { EXPECT_FALSE(s.surface->mouse_reporting); }},
  {.action = act<T::close_surface>(), .performed = Performed::yes,
   .check = [](TestSurface& s) { EXPECT_EQ(s.runtime.close_requests.size(), 1u); }},

  // Key tables and sequences.
  {.action = act<T::end_key_sequence>(), .performed = Performed::yes, .raised = NIMBREL_ACTION_KEY_SEQUENCE},
  {.action = act<T::activate_key_table>("vim"), .performed = Performed::yes, .raised = NIMBREL_ACTION_KEY_TABLE, .texts = {"vim"},
   .check = [](TestSurface& s) {
     ASSERT_EQ(s.surface->key_tables.entries().size(), 1u);
     // This flag is what tells the two ways of activating a table apart: it stays false here and
     // is true for activate_key_table_once. The raised action and its text are the same in both
     // rows.
     EXPECT_FALSE(s.surface->key_tables.entries()[0].once); }},
  {.action = act<T::activate_key_table_once>("vim"), .performed = Performed::yes, .raised = NIMBREL_ACTION_KEY_TABLE, .texts = {"vim"},
   .check = [](TestSurface& s) {
     ASSERT_EQ(s.surface->key_tables.entries().size(), 1u);
     EXPECT_TRUE(s.surface->key_tables.entries()[0].once); }},
  {.action = act<T::activate_key_table>("nano"), .performed = Performed::no},
  {.action = act<T::deactivate_key_table>(), .performed = Performed::no},
  {.action = act<T::deactivate_key_table>(), .performed = Performed::yes, .raised = NIMBREL_ACTION_KEY_TABLE,
   .setup = [](TestSurface& s) {
     // Two tables are activated so that one remains after the action. With a single table,
     // removing the top one could not be told from removing all of them.
     ASSERT_TRUE(s.surface->performBindingAction(act<T::activate_key_table>("vim")));
     ASSERT_TRUE(s.surface->performBindingAction(act<T::activate_key_table>("less")));
     s.runtime.actions.clear(); },
   .check = [](TestSurface& s) {
     EXPECT_EQ(s.runtime.actions.at(0).action.action.key_table.kind, NIMBREL_KEY_TABLE_DEACTIVATE);
     EXPECT_EQ(s.surface->key_tables.entries().size(), 1u); }},
  {.action = act<T::deactivate_all_key_tables>(), .performed = Performed::no},
  {.action = act<T::deactivate_all_key_tables>(), .performed = Performed::yes, .raised = NIMBREL_ACTION_KEY_TABLE,
   .setup = [](TestSurface& s) {
     // Again two tables, so that an empty stack proves that more than the top one was removed.
     ASSERT_TRUE(s.surface->performBindingAction(act<T::activate_key_table>("vim")));
     ASSERT_TRUE(s.surface->performBindingAction(act<T::activate_key_table>("less")));
     s.runtime.actions.clear(); },
   .check = [](TestSurface& s) {
     // The loop has already required exactly one recorded action, so removing both tables is
     // reported once and not table by table.
     EXPECT_EQ(s.runtime.actions.at(0).action.action.key_table.kind, NIMBREL_KEY_TABLE_DEACTIVATE_ALL);
     EXPECT_TRUE(s.surface->key_tables.empty()); }},

  // Crashes of the other threads are requests to them.
  {.action = act<T::crash>(B::CrashThread::io), .performed = Performed::yes, .io = {IoTag::crash}},
  {.action = act<T::crash>(B::CrashThread::render), .performed = Performed::yes, .renderer = {RendererTag::crash}},
};
// clang-format on

class BindingActionTest : public ::testing::Test {
 protected:
  // A surface at 13 points with the key tables vim and less, its setup done
  // and its mailboxes and recordings emptied.
  std::unique_ptr<TestSurface> surface(void (*setup)(TestSurface&) = nullptr,
                                       std::vector<std::string_view> arguments = {}) {
    // These bindings are what define the tables vim and less. No binding names nano, which is why
    // the row that activates it expects a refusal. The arguments are views, so a caller's strings
    // must still be alive when the surface is constructed below.
    arguments.push_back("--keybind=vim/j=scroll_page_down");
    arguments.push_back("--keybind=less/q=deactivate_key_table");
    auto s = std::make_unique<TestSurface>(20, 5, arguments);
    // The surface gets plain pointers to members of the fixture, so it must not outlive the test
    // body. Both are set before setFontSize, because a new font size takes a grid from the set and
    // posts a font_grid message to the renderer.
    s->surface->font_grid_set = &grids;
    s->surface->renderer_mailbox = &renderer;
    // An EXPECT and not an ASSERT, because gtest's ASSERT macros return without a value and this
    // function returns a pointer.
    EXPECT_TRUE(s->surface->setFontSize(13));
    // Set after the font size, since a change of font also brings a new cell size. The fixed
    // values make the arithmetic of the tests independent of the font: 200 / 10 = 20 columns and
    // 100 / 20 = 5 rows.
    s->surface->size = {.screen_width = 200, .screen_height = 100, .cell_width = 10, .cell_height = 20};
    if (setup != nullptr) setup(*s);
    // Comes after setup, so that neither the change to 13 points nor anything setup sent is
    // counted as an effect of the action under test. The recorded actions are cleared for the same
    // reason.
    drain(*s);
    s->runtime.actions.clear();
    return s;
  }

  // Pops until the mailbox is empty, keeping the order of sending. The messages then belong to the
  // caller, and termio::dispose releases what they carry.
  std::vector<termio::IoMessage> ioMessages(TestSurface& s) {
    std::vector<termio::IoMessage> messages;
    while (const std::optional<termio::IoMessage> message = s.surface->io_mailbox.pop()) messages.push_back(*message);
    return messages;
  }
  // Returns the tags in order and leaves the mailbox empty. All surfaces of one test share that
  // mailbox, so a message left in it would show up in the expectations of the next surface.
  std::vector<RendererTag> rendererTags() { return renderer::testing::drainTags(renderer); }
  // The renderer's tags are dropped here; the call is made only for its effect of emptying the
  // mailbox.
  void drain(TestSurface& s) {
    for (const termio::IoMessage& message : ioMessages(s)) termio::dispose(message);
    rendererTags();
  }

  // The order of these members matters. The catalog is made from the font system and the grid set
  // from the catalog, and since members are destroyed in reverse order, each is gone before what
  // it was built from.
  std::unique_ptr<platform::fonts::FontSystem> system_ = nimbrel::testing::makeFontSystem();
  std::unique_ptr<platform::fonts::FontCatalog> catalog_ = nimbrel::testing::makeFontCatalog(*system_);
  font::SharedGridSet grids{heapAllocator(), *catalog_};
  renderer::Mailbox renderer;
};

// Walks the table, then makes sure that the table was complete. A failure names the action, the
// answer and the index of its row.
TEST_F(BindingActionTest, EveryActionHasItsEffectWhateverTheApplicationAnswers) {
  std::vector<bool> covered(input::enum_count<T>);
  for (const Row& row : rows) {
    // Indexed by the tag's numeric value, which must therefore lie below enum_count.
    covered[std::to_underlying(row.action.tag())] = true;
    // Both answers are tried for every row, so that an action whose result should not depend on
    // the application is caught if it does.
    for (const bool answer : {true, false}) {
      std::string name = std::string(input::Binding::tagName(row.action.tag()));
      SCOPED_TRACE(name + (answer ? ", answered" : ", declined") + ", row " + std::to_string(&row - rows.data()));
      // A new surface for each answer, since the first run changes state: a second toggle_readonly
      // on the same surface would report off where the row expects on.
      const std::unique_ptr<TestSurface> s = surface(row.setup);
      // Set only now, after setup has run, so the answer applies to the action under test and not
      // to the actions that prepare it.
      s->runtime.handles_actions = answer;

      const Result<bool> performed = s->surface->performBindingAction(row.action);
      // An error and a false result are different things: false means that the action was not
      // performed, an error that it failed on the way. No row expects an error, so the test stops
      // here and prints its name.
      ASSERT_TRUE(performed) << errorName(performed.error());
      EXPECT_EQ(*performed, row.performed == Performed::answer ? answer : row.performed == Performed::yes);

      if (row.raised) {
        // Exactly one action, so raising it twice fails too. The assertion also guards the element
        // access that follows.
        ASSERT_EQ(s->runtime.actions.size(), 1u);
        const nimbrel::testing::RecordedAction& raised = s->runtime.actions[0];
        EXPECT_EQ(raised.action.tag, *row.raised);
        EXPECT_EQ(raised.target, row.target);
        if (row.target == NIMBREL_TARGET_SURFACE) {
          EXPECT_EQ(raised.surface, s->handle());
        }
        if (row.payload) {
          // The byte comparison covers the whole union, so the raised payload must also be zero
          // outside its active member.
          EXPECT_EQ(std::memcmp(&raised.action.action, &*row.payload, sizeof *row.payload), 0);
        }
        if (!row.texts.empty()) {
          EXPECT_EQ(raised.texts, row.texts);
        }
      } else {
        // Rows without an expected action are strict: raising anything at all is a failure.
        EXPECT_TRUE(s->runtime.actions.empty());
      }

      std::vector<IoTag> io;
      std::string bytes;
      for (const termio::IoMessage& message : ioMessages(*s)) {
        io.push_back(message.tag());
        bytes += written(message);
        if (row.scrolled && message.tag() == IoTag::scroll_viewport) {
          EXPECT_EQ(message.scroll_viewport.request, *row.scrolled);
        }
        // Disposed of only after its tag, bytes and scroll request have been read.
        termio::dispose(message);
      }
      EXPECT_EQ(io, row.io);
      EXPECT_EQ(bytes, row.written);
      // Also empties the mailbox that the next surface will share, so it has to run for every row,
      // including those that expect nothing.
      EXPECT_EQ(rendererTags(), row.renderer);
      if (row.check != nullptr) row.check(*s);
    }
  }
  // A tag added to the enumeration without a row in the table fails here by name. One row is
  // enough to count as covered, whatever parameters the action takes.
  for (const T tag : input::enumValues<T>()) {
    EXPECT_TRUE(covered[std::to_underlying(tag)]) << input::Binding::tagName(tag);
  }
}

// The prefix and the parameter share a buffer of 128 bytes. The test takes the longest parameters
// that fit and then those one byte longer.
TEST_F(BindingActionTest, EscapeSequencesFillTheirBufferAndNoMore) {
  // The actions only view their parameters.
  const std::string longest_csi(126, 'x');
  // One byte longer than for CSI, whose prefix has two bytes: 2 + 126 = 128, and 1 + 127 = 128 for
  // a plain escape.
  const std::string longest_esc(127, 'x');
  const struct {
    Action action;
    std::size_t length;  // of the whole sequence
  } cases[] = {
      {act<T::csi>(std::string_view(longest_csi)), 128},
      {act<T::esc>(std::string_view(longest_esc)), 128},
  };
  for (const auto& c : cases) {
    const std::unique_ptr<TestSurface> s = surface();
    EXPECT_TRUE(*s->surface->performBindingAction(c.action));
    const std::vector<termio::IoMessage> messages = ioMessages(*s);
    ASSERT_EQ(messages.size(), 1u);
    // The length of the bytes sent shows that nothing was cut off at the limit.
    EXPECT_EQ(written(messages[0]).size(), c.length);
    termio::dispose(messages[0]);
  }
  // One byte too many in both cases: 2 + 127 = 129 for CSI, and 1 + 128 = 129 for the escape,
  // which gets a further x.
  const std::string long_text(127, 'x');
  for (const Action& action : {act<T::csi>(long_text), act<T::esc>(std::string_view(long_text + "x"))}) {
    const std::unique_ptr<TestSurface> s = surface();
    const Result<bool> performed = s->surface->performBindingAction(action);
    ASSERT_FALSE(performed);
    // An overlong sequence is an error and not a false result, and no shortened sequence reaches
    // the child.
    EXPECT_EQ(performed.error(), Error::NoSpaceLeft);
    EXPECT_TRUE(ioMessages(*s).empty());
  }
}

TEST_F(BindingActionTest, ATextThatDoesNotDecodeIsLoggedAndSendsNothing) {
  const std::unique_ptr<TestSurface> s = surface();
  // Created after the surface, so that it captures the output of the action and not that of the
  // construction.
  const nimbrel::testing::LogCapture captured;
  // The text is a\q, and \q is no escape it knows. The action still counts as performed, as with
  // the unfinished \x4 in the table; only the log tells that nothing was sent.
  EXPECT_TRUE(*s->surface->performBindingAction(act<T::text>("a\\q")));
  EXPECT_TRUE(ioMessages(*s).empty());
  EXPECT_NE(captured.standardError().find("warning(surface): error parsing text binding text=a\\q err=error.InvalidString"),
            std::string::npos)
      << captured.standardError();
}

// Results out of range are moved to the nearest limit: 13 + 300 = 313 becomes 255, and 13 - 12.5 =
// 0.5 becomes 1. Arguments that are not finite are not clamped but ignored, so even set_font_size
// with minus infinity leaves 13. An increase by -5 also leaves 13 and does not shrink the font to
// 8.
TEST_F(BindingActionTest, FontSizesStayWithinOneTo255PointsAndIgnoreWhatIsNoNumber) {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  constexpr float infinity = std::numeric_limits<float>::infinity();
  const struct {
    float start;
    Action action;
    float size;
  } cases[] = {
      {13, act<T::increase_font_size>(300), 255},   {100, act<T::increase_font_size>(300), 255},
      {13, act<T::increase_font_size>(-5), 13},     {13, act<T::decrease_font_size>(300), 1},
      {13, act<T::decrease_font_size>(12.5f), 1},   {13, act<T::set_font_size>(0.5f), 1},
      {13, act<T::set_font_size>(1000), 255},       {13, act<T::increase_font_size>(nan), 13},
      {13, act<T::decrease_font_size>(infinity), 13}, {13, act<T::set_font_size>(nan), 13},
      {13, act<T::set_font_size>(-infinity), 13},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(input::Binding::tagName(c.action.tag())) + " from " + std::to_string(c.start));
    const std::unique_ptr<TestSurface> s = surface();
    // Replaces the 13 points the fixture has set, so that one case can start from 100.
    ASSERT_TRUE(s->surface->setFontSize(c.start));
    EXPECT_TRUE(*s->surface->performBindingAction(c.action));
    // Exact comparison of floats is fine here, because the expected sizes are whole numbers that a
    // float holds exactly.
    EXPECT_EQ(s->surface->font_size, c.size);
    // Empties the renderer mailbox shared with the surface of the next case and releases the
    // resize messages of this one.
    drain(*s);
  }
}

// Converting such a value to an integer is undefined in C++, so it has to be caught before the row
// count is computed. The action still counts as performed and still sends its message, with a
// delta of 0.
TEST_F(BindingActionTest, AFractionOfAPageThatIsNoNumberScrollsNothing) {
  for (const float fraction : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    const std::unique_ptr<TestSurface> s = surface();
    EXPECT_TRUE(*s->surface->performBindingAction(act<T::scroll_page_fractional>(fraction)));
    const std::vector<termio::IoMessage> messages = ioMessages(*s);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].scroll_viewport.request, termio::ViewportScroll(scroll::DeltaRow{0}));
  }
}

// The tables form a stack of at most 8. The test fills it with t0 to t7, tries a ninth, and then
// shows that a table may appear twice as long as it is not already on top.
TEST_F(BindingActionTest, KeyTablesRefuseTheTopTableAgainAndANinthTable) {
  std::vector<std::string_view> arguments;
  std::vector<std::string> names;
  for (int i = 0; i < 9; ++i) names.push_back("t" + std::to_string(i));
  std::vector<std::string> bindings;
  for (const std::string& name : names) bindings.push_back("--keybind=" + name + "/a=ignore");
  // The views are taken in a loop of their own, once bindings is complete. A growing vector moves
  // its strings, and views taken earlier would point at their old places.
  for (const std::string& binding : bindings) arguments.push_back(binding);
  const std::unique_ptr<TestSurface> s = surface(nullptr, arguments);
  CoreSurface& surface = *s->surface;

  EXPECT_TRUE(*surface.performBindingAction(act<T::activate_key_table>("t0")));
  // The refusal goes by name: asking for the table once does not make it a different table.
  EXPECT_FALSE(*surface.performBindingAction(act<T::activate_key_table_once>("t0")));
  // Adds t1 to t7 to t0, which makes 8.
  for (int i = 1; i < 8; ++i) EXPECT_TRUE(*surface.performBindingAction(act<T::activate_key_table>(names[i])));
  // Starts capturing just before the refused activation, so the message found belongs to it.
  const nimbrel::testing::LogCapture captured;
  EXPECT_FALSE(*surface.performBindingAction(act<T::activate_key_table>("t8")));
  EXPECT_NE(captured.standardError().find("info(surface): ignoring activate table, max depth reached: t8"), std::string::npos)
      << captured.standardError();
  EXPECT_EQ(surface.key_tables.entries().size(), 8u);
  // One for each accepted activation; the two refusals raise nothing.
  EXPECT_EQ(s->runtime.actionsTagged(NIMBREL_ACTION_KEY_TABLE).size(), 8u);

  // Only the top table is refused again, not one below it.
  EXPECT_TRUE(*surface.performBindingAction(act<T::deactivate_key_table>()));
  // With t7 removed the top is t6. t5 lies below it and is accepted a second time, which brings
  // the stack back to 8.
  EXPECT_TRUE(*surface.performBindingAction(act<T::activate_key_table>("t5")));
  EXPECT_EQ(surface.key_tables.entries().size(), 8u);
}

// The split goes to the right only when the surface is strictly wider than high, so a square of
// 100 × 100 splits downwards and 201 × 200 just tips over to the right.
TEST_F(BindingActionTest, AnAutomaticSplitGoesAlongTheLongerSide) {
  const struct {
    std::uint32_t width, height;
    nimbrel_action_split_direction_e direction;
  } cases[] = {{100, 100, NIMBREL_SPLIT_DOWN}, {100, 200, NIMBREL_SPLIT_DOWN}, {201, 200, NIMBREL_SPLIT_RIGHT}};
  for (const auto& c : cases) {
    const std::unique_ptr<TestSurface> s = surface();
    // Only the screen size is replaced. Cells and grid stay as the fixture made them, so the
    // outcome shows that the choice goes by pixels.
    s->surface->size.screen_width = c.width;
    s->surface->size.screen_height = c.height;
    (void)*s->surface->performBindingAction(act<T::new_split>(B::SplitDirection::auto_));
    EXPECT_EQ(s->runtime.actions.at(0).action.action.new_split, c.direction) << c.width << "x" << c.height;
  }
}

// On the primary screen the same action returns true and sends clear_screen, as its table row
// shows.
TEST_F(BindingActionTest, ClearingTheAlternateScreenDoesNothing) {
  // ESC [ ? 1049 h switches to the alternate screen, so the word after it is written there.
  const std::unique_ptr<TestSurface> s = surface([](TestSurface& s) { s.feed("\x1b[?1049hkept"); });
  EXPECT_FALSE(*s->surface->performBindingAction(act<T::clear_screen>()));
  EXPECT_TRUE(ioMessages(*s).empty());
  EXPECT_EQ(terminal::rowText(s->screen(), 0), U"kept");
}

// Written spaces are trimmed like cells never written to, so nothing remains to select. The action
// still returns true, unlike adjust_selection, which returns false when there is no selection.
TEST_F(BindingActionTest, SelectingAllOfBlankCellsSelectsNothing) {
  const std::unique_ptr<TestSurface> s = surface([](TestSurface& s) { s.feed("     \r\n   "); });
  EXPECT_TRUE(*s->surface->performBindingAction(act<T::select_all>()));
  EXPECT_FALSE(s->screen().selection());
}

TEST_F(BindingActionTest, AdjustingWithoutASelectionScrollsNothing) {
  const std::unique_ptr<TestSurface> s = surface([](TestSurface& s) {
    withScrollback(s);
    // Moves the viewport to the top first, so that a page down would have room to move it. At the
    // bottom a wrong scroll could not be seen.
    s.screen().pages.scroll(scroll::Top{});
  });
  const terminal::Pin top = viewportTop(*s);
  // Returns false, as adjusting to the right without a selection does in the table.
  EXPECT_FALSE(*s->surface->performBindingAction(act<T::adjust_selection>(B::AdjustSelection::page_down)));
  EXPECT_EQ(viewportTop(*s), top);
}

// The results depend on whether a search is running: navigate_search, an empty search and
// end_search return true here, while the table expects false from them on a surface without one.
TEST_F(BindingActionTest, AnEmptySearchStopsTheRunningSearch) {
  const std::unique_ptr<TestSurface> s = surface();
  EXPECT_TRUE(*s->surface->performBindingAction(act<T::search>("x")));
  EXPECT_TRUE(*s->surface->performBindingAction(act<T::navigate_search>(B::Navigate::previous)));
  // A second search text is accepted while the first search is still running, without an
  // end_search in between.
  EXPECT_TRUE(*s->surface->performBindingAction(act<T::search>("y")));
  EXPECT_TRUE(*s->surface->performBindingAction(act<T::search>("")));
  EXPECT_FALSE(s->surface->search_thread);
  // Searching works again after a stop, so stopping leaves the surface able to start a new thread.
  EXPECT_TRUE(*s->surface->performBindingAction(act<T::search>("x")));
  EXPECT_TRUE(*s->surface->performBindingAction(act<T::end_search>()));
  EXPECT_FALSE(s->surface->search_thread);
  // The one recorded action comes from end_search. Stopping through an empty text raises none.
  EXPECT_EQ(s->runtime.actionsTagged(NIMBREL_ACTION_END_SEARCH).size(), 1u);
}

TEST_F(BindingActionTest, AReadOnlySurfaceDropsWritesUntilToggledBack) {
  const std::unique_ptr<TestSurface> s = surface();
  // The application declines, which must not keep the surface from switching: the mode is its own
  // state.
  s->runtime.handles_actions = false;
  EXPECT_TRUE(*s->surface->performBindingAction(act<T::toggle_readonly>()));
  for (const Action& action : {act<T::text>("ls"), act<T::csi>("A"), act<T::cursor_key>(up_key)}) {
    // The actions return true although their bytes are dropped, so the result does not tell
    // whether anything was written. The three cover the different ways of writing: text, an escape
    // sequence and a stable key encoding.
    EXPECT_TRUE(*s->surface->performBindingAction(action));
  }
  EXPECT_TRUE(ioMessages(*s).empty());
  EXPECT_TRUE(*s->surface->performBindingAction(act<T::toggle_readonly>()));
  EXPECT_TRUE(*s->surface->performBindingAction(act<T::text>("ls")));
  // Only the text sent after switching back arrives. The writes dropped before were not held back
  // for later.
  EXPECT_EQ(ioMessages(*s).size(), 1u);
  const auto readonly = s->runtime.actionsTagged(NIMBREL_ACTION_READONLY);
  ASSERT_EQ(readonly.size(), 2u);
  // The second report follows the new state, so the application sees on and then off.
  EXPECT_EQ(readonly[1].action.action.readonly, NIMBREL_READONLY_OFF);
}

TEST_F(BindingActionTest, TheLinkUnderThePointerIsCopiedOnlyWhileThePointerIsOverALink) {
  const std::unique_ptr<TestSurface> s = surface([](TestSurface& s) {
    // An OSC 8 hyperlink: the address comes first, then the visible word link, and the empty
    // address ends it.
    s.feed("\x1b]8;;https://osc.example/x\x1b\\link\x1b]8;;\x1b\\");
    // With cells of 10 × 20 pixels, 15 / 10 gives column 1 and 5 / 20 gives row 0, which is a cell
    // of the word link.
    s.surface->mouse.position = {.x = 15, .y = 5};  // column 1, row 0
    s.surface->mouse.mods = input::Mods{input::Mods::super};
  });
  // The pointer already rests on a linked cell with super held, yet nothing is copied. The
  // position alone is not enough; the surface goes by mouse_over_link, the one thing changed
  // below.
  EXPECT_FALSE(*s->surface->performBindingAction(act<T::copy_url_to_clipboard>()));
  EXPECT_TRUE(s->runtime.writes.empty());

  s->surface->mouse_over_link = true;
  EXPECT_TRUE(*s->surface->performBindingAction(act<T::copy_url_to_clipboard>()));
  // What is copied is the link's address and not the visible word under the pointer.
  EXPECT_EQ(s->runtime.clipboards[Clipboard::standard],
            (std::vector<std::pair<std::string, std::string>>{{"text/plain", "https://osc.example/x"}}));
}

// The io and render crashes are messages and have rows in the table. Crashing the main thread
// happens in the call itself, so it would end the test program if performed there.
TEST(BindingActionDeathTest, CrashingTheMainThreadEndsTheProcessWithItsMessage) {
  TestSurface s(20, 5);
  // gtest runs the statement in a child process and matches the text against what that child
  // writes to standard error, so this process goes on. The cast discards a result that is never
  // returned.
  EXPECT_DEATH((void)s.surface->performBindingAction(act<T::crash>(B::CrashThread::main)),
               "crash binding action, crashing intentionally");
}

}  // namespace
}  // namespace nimbrel::surface
